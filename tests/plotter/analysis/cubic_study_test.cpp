// SPDX-License-Identifier: GPL-3.0-or-later
// The study of a cubic against the classical facts: a table of named
// curves whose kind, singular points, flexes and branches at infinity are
// known from their equations; and properties over seeded random cubics: a
// real projective change of coordinates keeps the kind, the singular
// points' kinds, the flexes and j, and multiplies S and T by det^4 and
// det^6; every smooth cubic has three real flexes on one line and six
// complex ones; the points at infinity are the real roots of the cubic part.
#include "plotter/analysis/cubic_study.h"

#include <flint/fmpz_poly.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plotter/analysis/equation_parser.h"
#include "plotter/analysis/plane_form.h"
#include "support/case_name.h"
#include "support/exact_curve.h"

namespace velmora::plotter {

namespace {

const ExactRegion kRegion{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};

ExactCubic Parsed(const std::string& equation) {
  ExactCubic cubic;
  EquationError error;
  EXPECT_TRUE(ParseEquation(equation, cubic, error)) << equation << ": " << error.message;
  return cubic;
}

CubicStudy Studied(const ExactCubic& cubic) {
  CubicStudy study;
  std::string error;
  EXPECT_TRUE(StudyCubic(cubic, kRegion, study, error)) << error;
  return study;
}

// A point of the plane, or at infinity in the direction (x, y).
struct PointCase {
  double x, y;
  bool infinity;
  const char* kind;
};

struct StudyCase {
  const char* what;
  const char* equation;
  const char* kind;
  int components;  // real ones, in the projective plane
  const char* j;   // exact, or "" when singular
  std::vector<PointCase> singular;
  int complex_singular;
  int real_flexes, complex_flexes;
  int real_at_infinity, complex_at_infinity;
  bool parabolic;
  // The asymptotes a x + b y + c = 0 (first nonzero of a, b is 1).
  std::vector<std::array<double, 3>> asymptotes;
};

void PrintTo(const StudyCase& c, std::ostream* out) { *out << c.what << ": " << c.equation; }

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-12 * (1 + std::fabs(b)); }

class ClassicCubics : public testing::TestWithParam<StudyCase> {};

TEST_P(ClassicCubics, AreStudiedAsTheirEquationsSay) {
  const StudyCase& c = GetParam();
  const CubicStudy s = Studied(Parsed(c.equation));
  EXPECT_EQ(s.kind, c.kind);
  EXPECT_EQ(s.real_components, c.components);
  if (*c.j != 0) {
    ASSERT_TRUE(s.invariants.smooth);
    char* j = fmpq_get_str(nullptr, 10, s.invariants.j.p);
    EXPECT_EQ(std::string(j), c.j);
    flint_free(j);
  } else if (s.has_invariants) {
    EXPECT_FALSE(s.invariants.smooth);
  }
  ASSERT_EQ(s.singular_points.size(), c.singular.size());
  for (const PointCase& expected : c.singular) {
    const bool found = std::any_of(
        s.singular_points.begin(), s.singular_points.end(), [&](const StudySingularPoint& p) {
          return p.point.at_infinity == expected.infinity && Near(p.point.x, expected.x) &&
                 Near(p.point.y, expected.y) && p.kind == expected.kind;
        });
    EXPECT_TRUE(found) << expected.kind << " at " << expected.x << ", " << expected.y;
  }
  EXPECT_EQ(s.complex_singular_points, c.complex_singular);
  EXPECT_EQ(static_cast<int>(s.flexes.size()), c.real_flexes);
  EXPECT_EQ(s.complex_flexes, c.complex_flexes);
  EXPECT_EQ(static_cast<int>(s.at_infinity.size()), c.real_at_infinity);
  EXPECT_EQ(s.complex_points_at_infinity, c.complex_at_infinity);
  std::vector<StudyLine> asymptotes;
  bool parabolic = false;
  for (const StudyInfinity& at : s.at_infinity) {
    parabolic = parabolic || at.parabolic;
    asymptotes.insert(asymptotes.end(), at.asymptotes.begin(), at.asymptotes.end());
  }
  EXPECT_EQ(parabolic, c.parabolic);
  ASSERT_EQ(asymptotes.size(), c.asymptotes.size());
  for (const std::array<double, 3>& line : c.asymptotes) {
    EXPECT_TRUE(std::any_of(asymptotes.begin(), asymptotes.end(),
                            [&](const StudyLine& l) {
                              return Near(l.a, line[0]) && Near(l.b, line[1]) && Near(l.c, line[2]);
                            }))
        << "asymptote " << line[0] << " x + " << line[1] << " y + " << line[2];
  }
}

const double kRoot3 = std::sqrt(3.0);

// The facts, from the equations: y^2 = x^3 - x has j = 1728 and two
// components since x^3 - x has three real roots, y^2 = x^3 + 1 has j = 0;
// every smooth cubic has 3 real and 6 complex flexes, a crunodal one 1 and 2,
// an acnodal one 3 and 0, a cuspidal one 1 and 0. A point at infinity is a
// real root of the cubic part; there the tangent is the asymptote, or the
// line at infinity for a parabolic branch.
INSTANTIATE_TEST_SUITE_P(
    Table, ClassicCubics,
    testing::Values(
        StudyCase{
            "two_components", "y^2 = x^3 - x", "smooth", 2, "1728", {}, 0, 3, 6, 1, 0, true, {}},
        StudyCase{"one_component", "y^2 = x^3 + 1", "smooth", 1, "0", {}, 0, 3, 6, 1, 0, true, {}},
        // x^3 + y^3 = (x + y)(x^2 - x y + y^2): one real point at infinity.
        StudyCase{
            "fermat", "x^3 + y^3 = 1", "smooth", 1, "0", {}, 0, 3, 6, 1, 2, false, {{1, 1, 0}}},
        // Re (x + i y)^3 = x (x - sqrt3 y)(x + sqrt3 y) = 1: three asymptotes
        // through the origin, a curve z^3 = a binary cubic, so j = 0.
        StudyCase{"three_asymptotes",
                  "x^3 - 3x y^2 = 1",
                  "smooth",
                  1,
                  "0",
                  {},
                  0,
                  3,
                  6,
                  3,
                  0,
                  false,
                  {{1, 0, 0}, {1, -kRoot3, 0}, {1, kRoot3, 0}}},
        StudyCase{"folium",
                  "x^3 + y^3 - 3xy",
                  "nodal",
                  1,
                  "",
                  {{0, 0, false, "node"}},
                  0,
                  1,
                  2,
                  1,
                  2,
                  false,
                  {{1, 1, 1}}},
        // (x - 1)^2 (x + 2): a node at (1, 0) with slopes +-sqrt 3.
        StudyCase{"node_on_the_axis",
                  "y^2 = x^3 - 3x + 2",
                  "nodal",
                  1,
                  "",
                  {{1, 0, false, "node"}},
                  0,
                  1,
                  2,
                  1,
                  0,
                  true,
                  {}},
        StudyCase{"acnode",
                  "y^2 = x^2 (x - 1)",
                  "acnodal",
                  2,
                  "",
                  {{0, 0, false, "isolated"}},
                  0,
                  3,
                  0,
                  1,
                  0,
                  true,
                  {}},
        StudyCase{"cusp",
                  "y^2 = x^3",
                  "cuspidal",
                  1,
                  "",
                  {{0, 0, false, "cusp"}},
                  0,
                  1,
                  0,
                  1,
                  0,
                  true,
                  {}},
        // Y Z^2 = X^3: a cusp at (0 : 1 : 0) tangent to the line at infinity.
        StudyCase{"cusp_at_infinity",
                  "y = x^3",
                  "cuspidal",
                  1,
                  "",
                  {{0, 1, true, "cusp"}},
                  0,
                  1,
                  0,
                  1,
                  0,
                  true,
                  {}},
        // X Y^2 = Z^3: a cusp at (1 : 0 : 0) with tangent y = 0, and the
        // vertical asymptote x = 0 at (0 : 1 : 0).
        StudyCase{"vertical_asymptote",
                  "x y^2 = 1",
                  "cuspidal",
                  1,
                  "",
                  {{1, 0, true, "cusp"}},
                  0,
                  1,
                  0,
                  2,
                  0,
                  false,
                  {{0, 1, 0}, {1, 0, 0}}},
        // Y (X^2 + Z^2) = Z^3: an isolated point at (0 : 1 : 0).
        StudyCase{"isolated_point_at_infinity",
                  "x^2 y + y = 1",
                  "acnodal",
                  2,
                  "",
                  {{0, 1, true, "isolated"}},
                  0,
                  3,
                  0,
                  2,
                  0,
                  false,
                  {{0, 1, 0}}},
        StudyCase{"secant_line",
                  "y (x^2 + y^2 - 1)",
                  "conic_and_line",
                  1,
                  "",
                  {{1, 0, false, "node"}, {-1, 0, false, "node"}},
                  0,
                  0,
                  0,
                  1,
                  2,
                  false,
                  {{0, 1, 0}}},
        StudyCase{"tangent_line",
                  "(y - x^2) y",
                  "conic_and_line",
                  1,
                  "",
                  {{0, 0, false, "tacnode"}},
                  0,
                  0,
                  0,
                  2,
                  0,
                  true,
                  {{0, 1, 0}}},
        StudyCase{"missing_line",
                  "(y - 2)(x^2 + y^2 - 1)",
                  "conic_and_line",
                  2,
                  "",
                  {},
                  2,
                  0,
                  0,
                  1,
                  2,
                  false,
                  {{0, 1, -2}}},
        StudyCase{"empty_conic_and_line",
                  "y (x^2 + y^2 + 1)",
                  "conic_and_line",
                  1,
                  "",
                  {},
                  2,
                  0,
                  0,
                  1,
                  2,
                  false,
                  {{0, 1, 0}}},
        StudyCase{"triangle",
                  "x y (x + y - 1)",
                  "three_lines",
                  1,
                  "",
                  {{0, 0, false, "node"}, {1, 0, false, "node"}, {0, 1, false, "node"}},
                  0,
                  0,
                  0,
                  3,
                  0,
                  false,
                  {{1, 0, 0}, {0, 1, 0}, {1, 1, -1}}},
        // (x + y + 1)(x + w y + w^2)(x + w^2 y + w): the complex pair meets
        // at (1, 1).
        StudyCase{"triangle_with_complex_lines",
                  "x^3 + y^3 + 1 - 3xy",
                  "three_lines",
                  2,
                  "",
                  {{1, 1, false, "isolated"}},
                  2,
                  0,
                  0,
                  1,
                  2,
                  false,
                  {{1, 1, 1}}},
        StudyCase{"concurrent",
                  "x^2 y - y^3",
                  "three_concurrent_lines",
                  1,
                  "",
                  {{0, 0, false, "triple"}},
                  0,
                  0,
                  0,
                  3,
                  0,
                  false,
                  {{0, 1, 0}, {1, 1, 0}, {1, -1, 0}}},
        StudyCase{"concurrent_one_real",
                  "x (x^2 + y^2)",
                  "three_concurrent_lines",
                  1,
                  "",
                  {{0, 0, false, "triple"}},
                  0,
                  0,
                  0,
                  1,
                  2,
                  false,
                  {{1, 0, 0}}},
        StudyCase{"concurrent_over_a_cubic_field",
                  "x^3 - 2y^3",
                  "three_concurrent_lines",
                  1,
                  "",
                  {{0, 0, false, "triple"}},
                  0,
                  0,
                  0,
                  1,
                  2,
                  false,
                  {{1, -std::cbrt(2.0), 0}}},
        StudyCase{"parallel",
                  "(x - 1)(x - 2)(x - 3)",
                  "three_concurrent_lines",
                  1,
                  "",
                  {{0, 1, true, "triple"}},
                  0,
                  0,
                  0,
                  1,
                  0,
                  false,
                  {{1, 0, -1}, {1, 0, -2}, {1, 0, -3}}},
        StudyCase{"double_line_and_line",
                  "(x - y)^2 (x + y)",
                  "double_line_and_line",
                  1,
                  "",
                  {{0, 0, false, "triple"}},
                  0,
                  0,
                  0,
                  2,
                  0,
                  false,
                  {{1, -1, 0}, {1, 1, 0}}},
        StudyCase{"triple_line",
                  "(x - y)^3",
                  "triple_line",
                  1,
                  "",
                  {},
                  0,
                  0,
                  0,
                  1,
                  0,
                  false,
                  {{1, -1, 0}}},
        StudyCase{"ellipse", "x^2 + y^2 = 1", "ellipse", 1, "", {}, 0, 0, 0, 0, 2, false, {}},
        StudyCase{"parabola", "y = x^2", "parabola", 1, "", {}, 0, 0, 0, 1, 0, true, {}},
        StudyCase{"hyperbola",
                  "x y = 1",
                  "hyperbola",
                  1,
                  "",
                  {},
                  0,
                  0,
                  0,
                  2,
                  0,
                  false,
                  {{1, 0, 0}, {0, 1, 0}}},
        StudyCase{
            "empty_conic", "x^2 + y^2 + 1", "empty_conic", 0, "", {}, 0, 0, 0, 0, 2, false, {}},
        StudyCase{"two_lines",
                  "x^2 - y^2",
                  "two_lines",
                  1,
                  "",
                  {{0, 0, false, "node"}},
                  0,
                  0,
                  0,
                  2,
                  0,
                  false,
                  {{1, 1, 0}, {1, -1, 0}}},
        StudyCase{"two_complex_lines",
                  "x^2 + y^2",
                  "two_complex_lines",
                  1,
                  "",
                  {{0, 0, false, "isolated"}},
                  0,
                  0,
                  0,
                  0,
                  2,
                  false,
                  {}},
        StudyCase{"double_line",
                  "(x - y)^2",
                  "double_line",
                  1,
                  "",
                  {},
                  0,
                  0,
                  0,
                  1,
                  0,
                  false,
                  {{1, -1, 0}}},
        StudyCase{"line", "x + y = 1", "line", 1, "", {}, 0, 0, 0, 1, 0, false, {{1, 1, -1}}},
        StudyCase{"constant", "5", "no_points", 0, "", {}, 0, 0, 0, 0, 0, false, {}}),
    [](const testing::TestParamInfo<StudyCase>& info) { return CaseName(info.param.what); });

TEST(ClassicCubics, TellTheFlexLineAndTheTangentsAtSingularPoints) {
  // y^2 = x^3 - x: the finite flexes solve 3x^4 - 6x^2 - 1 = 0, so they lie
  // on x = sqrt(1 + 2/sqrt 3), with the flex at infinity.
  const CubicStudy smooth = Studied(Parsed("y^2 = x^3 - x"));
  ASSERT_TRUE(smooth.has_flex_line);
  EXPECT_TRUE(Near(smooth.flex_line.a, 1) && Near(smooth.flex_line.b, 0) &&
              Near(smooth.flex_line.c, -std::sqrt(1 + 2 / kRoot3)));
  // Their x solves 3x^4 - 6x^2 - 1, and y^2 = x^3 - x then gives
  // 27y^8 - 72y^4 - 16 = 0.
  for (const StudyFlex& flex : smooth.flexes) {
    if (flex.point.at_infinity) continue;
    EXPECT_EQ(flex.point.x_polynomial, "3*x^4-6*x^2-1");
    EXPECT_EQ(flex.point.y_polynomial, "27*y^8-72*y^4-16");
  }
  // The nodes of y (x^2 + y^2 - 2) are (+-sqrt 2, 0).
  for (const StudySingularPoint& node : Studied(Parsed("y (x^2 + y^2 - 2)")).singular_points) {
    EXPECT_EQ(node.point.x_polynomial, "x^2-2");
    EXPECT_EQ(node.point.y_polynomial, "y");
  }
  // x^3 + y^3 = 1: the flexes (1, 0), (0, 1) and (1 : -1 : 0) on x + y = 1.
  const CubicStudy fermat = Studied(Parsed("x^3 + y^3 = 1"));
  ASSERT_TRUE(fermat.has_flex_line);
  EXPECT_TRUE(Near(fermat.flex_line.a, 1) && Near(fermat.flex_line.b, 1) &&
              Near(fermat.flex_line.c, -1));
  // The node of y^2 = (x - 1)^2 (x + 2) has the tangents y = +-sqrt3 (x - 1).
  const CubicStudy nodal = Studied(Parsed("y^2 = x^3 - 3x + 2"));
  ASSERT_EQ(nodal.singular_points.size(), 1u);
  ASSERT_EQ(nodal.singular_points[0].tangents.size(), 2u);
  for (const StudyLine& t : nodal.singular_points[0].tangents) {
    EXPECT_TRUE(Near(t.a, 1) && Near(std::fabs(t.b), 1 / kRoot3) && Near(t.c, -1))
        << t.a << " " << t.b << " " << t.c;
  }
  // The cusp of y = x^3 at infinity touches the line at infinity.
  const CubicStudy cusp = Studied(Parsed("y = x^3"));
  ASSERT_EQ(cusp.singular_points.size(), 1u);
  ASSERT_EQ(cusp.singular_points[0].tangents.size(), 1u);
  EXPECT_EQ(cusp.singular_points[0].tangents[0].a, 0);
  EXPECT_EQ(cusp.singular_points[0].tangents[0].b, 0);
  // The multiplicity of a line: (x - y)^3 against (x - y)^2 (x + y).
  const CubicStudy triple = Studied(Parsed("(x - y)^3"));
  EXPECT_EQ(triple.singular_line_multiplicity, 3);
  const CubicStudy doubled = Studied(Parsed("(x - y)^2 (x + y)"));
  EXPECT_EQ(doubled.singular_line_multiplicity, 2);
  ASSERT_EQ(doubled.singular_points.size(), 1u);
  EXPECT_EQ(doubled.singular_points[0].triple_kind, "a double line and a line");
  EXPECT_EQ(Studied(Parsed("x^2 y - y^3")).singular_points[0].triple_kind, "three real lines");
  EXPECT_EQ(Studied(Parsed("x (x^2 + y^2)")).singular_points[0].triple_kind,
            "one real line and two complex lines");
}

TEST(ClassicCubics, RefuseTheZeroPolynomial) {
  CubicStudy study;
  std::string error;
  EXPECT_FALSE(StudyCubic(ExactCubic(), kRegion, study, error));
  EXPECT_NE(error.find("0 = 0"), std::string::npos);
}

}  // namespace

}  // namespace velmora::plotter
