// SPDX-License-Identifier: GPL-3.0-or-later
// The exact analysis of a cubic: singular points and their kinds (also
// irrational ones, and two above the same x, which need a shear), a double
// line instead of its points, the critical lines with the points where the
// curve touches them or the whole line, the region's bounds included, and
// the asymptotic directions.
#include "plotter/analysis/curve_facts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "plotter/analysis/equation_parser.h"
#include "support/case_name.h"

namespace velmora::plotter {

namespace {

// Absolute tolerance for the coordinates, critical values, touching points and directions. The
// expected values come from square roots rounded to double, so they can't be compared for
// equality.
constexpr double kClose = 1e-12;
// sqrt(1/2) serves twice: x = 1 on x^2 = 2y^2 gives y = +-sqrt(1/2), and it is also the size of
// both components of the unit direction along x + y = 0.
const double kRoot2 = std::sqrt(2.0), kHalfRoot2 = std::sqrt(0.5);

// An expected singular point. The test compares by position, so the table lists points by
// ascending x, then y: the triangle has (0, 0), (0, 1), (1, 0).
struct Point {
  double x, y;
  const char* kind;
};

// A critical line x = value or y = value. With whole set the line is part of the curve and
// touching stays empty; with whole unset an empty touching means the curve meets the line only at
// infinity, as y(x^2 - 1) = 1 does at x = 1.
struct Line {
  double value;
  bool whole;
  // The other coordinate of the contact: y on a critical x, x on a critical y.
  std::vector<double> touching;
};

struct FactsCase {
  const char* what;
  const char* equation;
  // Integers, so the bounds convert to rationals without rounding.
  std::vector<int> region;  // XMIN, XMAX, YMIN, YMAX; empty for -5, 5, -5, 5
  std::vector<Point> points;
  // Empty when no double line is expected. Scaled so that a is 1: 2x + 3y - 1 becomes 1, 1.5,
  // -0.5.
  std::vector<double> line;  // a, b, c of a double line
  std::vector<Line> critical_x, critical_y;
  // Unit vectors, one for each distinct direction even if the factor is repeated, ordered by slope
  // with the vertical (0, 1) last. The region does not filter them: double_line_outside still
  // expects both.
  std::vector<std::array<double, 2>> directions;
};

// GoogleTest picks this overload by argument lookup when it prints the parameter, in place of a
// dump of the struct's bytes.
void PrintTo(const FactsCase& c, std::ostream* out) {
  *out << c.what << ": " << Quoted(c.equation) << ", singular points " << c.points.size()
       << ", critical x " << c.critical_x.size() << ", critical y " << c.critical_y.size()
       << ", asymptotic directions " << c.directions.size();
}

// Uses EXPECT because ASSERT needs a function returning void. After a failed parse or analysis the
// facts are still returned, and the caller's size checks stop it from indexing into them.
CurveFacts Analyse(const FactsCase& c) {
  ExactCubic cubic;
  EquationError parse_error;
  EXPECT_TRUE(ParseEquation(c.equation, cubic, parse_error)) << parse_error.message;
  const std::vector<int> r = c.region.empty() ? std::vector<int>{-5, 5, -5, 5} : c.region;
  const ExactRegion region{RationalOf(r[0]), RationalOf(r[1]), RationalOf(r[2]), RationalOf(r[3])};
  CurveFacts facts;
  std::string error;
  EXPECT_TRUE(AnalyseCurve(cubic, region, facts, error)) << error;
  return facts;
}

// Compares by position, so both lists must be in ascending order of value. A failed ASSERT leaves
// only this helper; the caller goes on, and critical y is still checked after critical x fails.
void ExpectLines(const std::vector<CriticalLine>& actual, const std::vector<Line>& expected,
                 const char* which) {
  ASSERT_EQ(actual.size(), expected.size()) << which;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].value, expected[i].value, kClose) << which << " " << i;
    EXPECT_EQ(actual[i].whole_line, expected[i].whole) << which << " " << i;
    // Must come before the inner loop, which indexes the actual list by the expected size.
    ASSERT_EQ(actual[i].touching.size(), expected[i].touching.size()) << which << " " << i;
    for (size_t j = 0; j < expected[i].touching.size(); ++j) {
      EXPECT_NEAR(actual[i].touching[j], expected[i].touching[j], kClose) << which << " " << i;
    }
  }
}

class Facts : public testing::TestWithParam<FactsCase> {};

TEST_P(Facts, AreExactlyThoseOfTheCurve) {
  const FactsCase& c = GetParam();
  const CurveFacts facts = Analyse(c);
  ASSERT_EQ(facts.singular_points.size(), c.points.size());
  for (size_t i = 0; i < c.points.size(); ++i) {
    EXPECT_NEAR(facts.singular_points[i].x, c.points[i].x, kClose) << i;
    EXPECT_NEAR(facts.singular_points[i].y, c.points[i].y, kClose) << i;
    // Compares the characters; plain equality on two C strings would compare their addresses.
    EXPECT_STREQ(SingularKindName(facts.singular_points[i].kind), c.points[i].kind) << i;
  }
  // A case can name at most one double line. Stopping here on a mismatch keeps the access to
  // element 0 valid.
  ASSERT_EQ(facts.singular_lines.size(), c.line.empty() ? 0u : 1u);
  if (!c.line.empty()) {
    EXPECT_DOUBLE_EQ(facts.singular_lines[0].a, c.line[0]);
    EXPECT_DOUBLE_EQ(facts.singular_lines[0].b, c.line[1]);
    EXPECT_DOUBLE_EQ(facts.singular_lines[0].c, c.line[2]);
  }
  ExpectLines(facts.critical_x, c.critical_x, "critical x");
  ExpectLines(facts.critical_y, c.critical_y, "critical y");
  ASSERT_EQ(facts.asymptotic_directions.size(), c.directions.size());
  for (size_t i = 0; i < c.directions.size(); ++i) {
    EXPECT_NEAR(facts.asymptotic_directions[i][0], c.directions[i][0], kClose) << i;
    EXPECT_NEAR(facts.asymptotic_directions[i][1], c.directions[i][1], kClose) << i;
  }
}

// On y^2 = x^3 + x^2 the right side is stationary where 3x^2 + 2x = 0. At x = -2/3 it is 4/9 * 1/3
// = 4/27, so y = +-2/(3 sqrt 3), about 0.385.
const double kLoopY = 2 / (3 * std::sqrt(3.0));  // where y^2 = x^2 (x + 1) turns

// The bounds count as inside: with region 0..1 by 0..1 the node at the corner (0, 0) stays, while
// y = -kLoopY drops out. A critical y is filtered by its own value, not by where it touches: with
// x in 1..2 the lines y = +-kLoopY remain although they touch at x = -2/3.
INSTANTIATE_TEST_SUITE_P(
    Curves, Facts,
    testing::Values(
        FactsCase{"acnode_of_a_conic",
                  "x^2 + y^2 = 0",
                  {},
                  {{0, 0, "isolated"}},
                  {},
                  {{0, false, {0}}},
                  {{0, false, {0}}},
                  {}},
        FactsCase{"two_points_above_one_x",
                  "x(y - 1)(y + 1) = 0",
                  {},
                  {{0, -1, "node"}, {0, 1, "node"}},
                  {},
                  {{0, true, {}}},
                  {{-1, true, {}}, {1, true, {}}},
                  {{1, 0}, {0, 1}}},
        FactsCase{"irrational_nodes",
                  "(x^2 - 2y^2)(x - 1) = 0",
                  {},
                  {{0, 0, "node"}, {1, -kHalfRoot2, "node"}, {1, kHalfRoot2, "node"}},
                  {},
                  {{0, false, {0}}, {1, true, {}}},
                  {{-kHalfRoot2, false, {1}}, {0, false, {0}}, {kHalfRoot2, false, {1}}},
                  {{std::sqrt(2.0 / 3), -std::sqrt(1.0 / 3)},
                   {std::sqrt(2.0 / 3), std::sqrt(1.0 / 3)},
                   {0, 1}}},
        FactsCase{"irrational_vertical_lines",
                  "(x^2 - 2)(y - 1) = 0",
                  {},
                  {{-kRoot2, 1, "node"}, {kRoot2, 1, "node"}},
                  {},
                  {{-kRoot2, true, {}}, {kRoot2, true, {}}},
                  {{1, true, {}}},
                  {{1, 0}, {0, 1}}},
        FactsCase{"triangle",
                  "xy(x + y - 1) = 0",
                  {},
                  {{0, 0, "node"}, {0, 1, "node"}, {1, 0, "node"}},
                  {},
                  {{0, true, {}}, {1, false, {0}}},
                  {{0, true, {}}, {1, false, {0}}},
                  {{kHalfRoot2, -kHalfRoot2}, {1, 0}, {0, 1}}},
        FactsCase{"tangent_line_and_parabola_meet_in_a_tacnode",
                  "(y - x^2) y = 0",
                  {},
                  {{0, 0, "tacnode"}},
                  {},
                  {{0, false, {0}}},
                  {{0, true, {}}},
                  {{1, 0}, {0, 1}}},
        FactsCase{"singular_point_on_the_region_corner",
                  "y^2 = x^2(x + 1)",
                  {0, 1, 0, 1},
                  {{0, 0, "node"}},
                  {},
                  {{0, false, {0}}},
                  {{0, false, {0}}, {kLoopY, false, {-2.0 / 3}}},
                  {{0, 1}}},
        FactsCase{"singular_point_outside",
                  "y^2 = x^2(x + 1)",
                  {1, 2, -1, 1},
                  {},
                  {},
                  {},
                  {{-kLoopY, false, {-2.0 / 3}}, {0, false, {0}}, {kLoopY, false, {-2.0 / 3}}},
                  {{0, 1}}},
        FactsCase{"double_line",
                  "(x + y - 1)^2 x = 0",
                  {},
                  {},
                  {1, 1, -1},
                  {{0, true, {}}},
                  {{1, false, {0}}},
                  {{kHalfRoot2, -kHalfRoot2}, {0, 1}}},
        FactsCase{"triple_line",
                  "(2x + 3y - 1)^3 = 0",
                  {},
                  {},
                  {1, 1.5, -0.5},
                  {},
                  {},
                  {{std::sqrt(9.0 / 13), -std::sqrt(4.0 / 13)}}},
        FactsCase{"double_line_outside",
                  "(x - 2)y^2 = 0",
                  {3, 4, 1, 2},
                  {},
                  {},
                  {},
                  {},
                  {{1, 0}, {0, 1}}},
        FactsCase{"vertical_asymptotes_and_a_top",
                  "y(x^2 - 1) = 1",
                  {},
                  {},
                  {},
                  {{-1, false, {}}, {1, false, {}}},
                  {{-1, false, {0}}, {0, false, {}}},
                  {{1, 0}, {0, 1}}},
        FactsCase{"three_vertical_lines",
                  "x^3 = x",
                  {},
                  {},
                  {},
                  {{-1, true, {}}, {0, true, {}}, {1, true, {}}},
                  {},
                  {{0, 1}}}),
    NameByWhat());

}  // namespace

}  // namespace velmora::plotter
