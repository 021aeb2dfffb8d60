// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of singular points the exact analysis reports (node, isolated
// point, cusp, tacnode, triple point; the points of a double line go with
// the line), at coordinates that are not binary fractions; cubics whose
// coefficients spread from 1e-300 to 1e300, which once took minutes; and
// random cubics built with a singular point of a chosen kind at a random
// rational point, which the analysis must find with that kind.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/equation_parser.h"
#include "support/case_name.h"

namespace velmora::plotter {

namespace {

const ExactRegion kRegion{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};

CurveFacts Analyse(const std::string& equation) {
  ExactCubic cubic;
  EquationError parse_error;
  EXPECT_TRUE(ParseEquation(equation, cubic, parse_error))
      << equation << ": " << parse_error.message;
  CurveFacts facts;
  std::string error;
  EXPECT_TRUE(AnalyseCurve(cubic, kRegion, facts, error)) << equation << ": " << error;
  return facts;
}

struct KindCase {
  const char* what;
  const char* equation;
  std::vector<double> point;  // x, y; empty for none
  const char* kind;
  std::vector<double> line;  // a, b, c of a double line; empty for none
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.what << ": " << c.equation; }

class SingularKinds : public testing::TestWithParam<KindCase> {};

TEST_P(SingularKinds, AreThoseOfTheCurve) {
  const KindCase& c = GetParam();
  const CurveFacts facts = Analyse(c.equation);
  ASSERT_EQ(facts.singular_points.size(), c.point.empty() ? 0u : 1u);
  if (!c.point.empty()) {
    EXPECT_NEAR(facts.singular_points[0].x, c.point[0], 1e-15);
    EXPECT_NEAR(facts.singular_points[0].y, c.point[1], 1e-15);
    EXPECT_STREQ(SingularKindName(facts.singular_points[0].kind), c.kind);
  }
  ASSERT_EQ(facts.singular_lines.size(), c.line.empty() ? 0u : 1u);
  if (!c.line.empty()) {
    EXPECT_DOUBLE_EQ(facts.singular_lines[0].a, c.line[0]);
    EXPECT_DOUBLE_EQ(facts.singular_lines[0].b, c.line[1]);
    EXPECT_DOUBLE_EQ(facts.singular_lines[0].c, c.line[2]);
  }
}

// Each is written around its point (u, v) = (x - p, y - q): v^2 = u^2 (u + 1)
// has the real tangents v = +-u, v^2 = u^2 (u - 1) none, v^2 = u^3 one
// tangent met to third order; a line and a parabola tangent to it make a
// tacnode; three lines through one point a triple point, and so does
// u^3 + v^3 with one real line.
INSTANTIATE_TEST_SUITE_P(
    Table, SingularKinds,
    testing::Values(
        KindCase{
            "node", "(y + 2/7)^2 = (x - 1/3)^2 (x - 1/3 + 1)", {1.0 / 3, -2.0 / 7}, "node", {}},
        KindCase{"isolated",
                 "(y + 2/7)^2 = (x - 1/3)^2 (x - 1/3 - 1)",
                 {1.0 / 3, -2.0 / 7},
                 "isolated",
                 {}},
        KindCase{"cusp", "(y - 0.1)^2 = (x + 1/3)^3", {-1.0 / 3, 0.1}, "cusp", {}},
        KindCase{"tacnode", "(y - 1 - (x - 0.5)^2)(y - 1) = 0", {0.5, 1}, "tacnode", {}},
        KindCase{"tacnode_of_a_tilted_ellipse",
                 "(x + 1/7 - 2(y - 2/3))((x + 1/7 - 2(y - 2/3)) + (x + 1/7)^2 + 3(y - 2/3)^2)",
                 {-1.0 / 7, 2.0 / 3},
                 "tacnode",
                 {}},
        KindCase{"cusp_not_a_tacnode_along_a_tilted_tangent",
                 "(x + 1/7 - 2(y - 2/3))^2 + (x + 1/7)^3",
                 {-1.0 / 7, 2.0 / 3},
                 "cusp",
                 {}},
        KindCase{"triple_three_lines",
                 "(x - 1/3)^3 = (y - 1/5)^2 (x - 1/3)",
                 {1.0 / 3, 0.2},
                 "triple",
                 {}},
        KindCase{
            "triple_one_real_line", "(x - 1/3)^3 + (y + 2/9)^3", {1.0 / 3, -2.0 / 9}, "triple", {}},
        // Every point of a double line is singular, also where the other
        // line crosses it at (2/9, 1/9): they are the line, no point is listed.
        KindCase{
            "point_on_a_double_line", "(x + y - 1/3)^2 (x - 2y) = 0", {}, "", {1, 1, -1.0 / 3}},
        KindCase{"triple_line", "(3x - y + 0.7)^3", {}, "", {1, -1.0 / 3, 0.7 / 3}}),
    NameByWhat());

// Cubics with coefficients of very different sizes. Their facts by hand:
// e x^3 + E (y^3 - x y^2) + 1 (e = 1/E) has no singular point; as a cubic
// in y its discriminant E^2 d (4 E x^3 - 27 d), d = e x^3 + 1, vanishes in
// the region at x^3 = 27 / (4E - 27e); as a cubic in x it is
// e (4 E^3 y^6 - 27 e d^2), d = E y^3 + 1, zero at
// |y|^3 = sqrt(27) e^2 / (2 -+ sqrt(27) e) for y > 0 and y < 0; its
// directions have slopes s with s^2 (1 - s) = e^2: near -e (1 - e/2),
// e (1 + e/2) and 1.
struct SpreadCase {
  const char* what;
  const char* equation;
  double e;
};

void PrintTo(const SpreadCase& c, std::ostream* out) { *out << c.what << ": " << c.equation; }

class Spread : public testing::TestWithParam<SpreadCase> {};

TEST_P(Spread, HasTheFactsFoundByHand) {
  const SpreadCase& c = GetParam();
  const CurveFacts facts = Analyse(c.equation);
  EXPECT_TRUE(facts.singular_points.empty());
  EXPECT_TRUE(facts.singular_lines.empty());
  const double cbrt_e = std::cbrt(c.e);
  ASSERT_EQ(facts.critical_x.size(), 1u);
  EXPECT_NEAR(facts.critical_x[0].value / (3 / std::cbrt(4.0) * cbrt_e), 1, 1e-14);
  // e^2 itself is below the doubles for e = 1e-300; (e^(1/3))^2 is not.
  const double root27 = std::sqrt(27.0);
  const double y_below = -std::cbrt(root27 / (2 + root27 * c.e)) * cbrt_e * cbrt_e;
  const double y_above = std::cbrt(root27 / (2 - root27 * c.e)) * cbrt_e * cbrt_e;
  ASSERT_EQ(facts.critical_y.size(), 2u);
  EXPECT_NEAR(facts.critical_y[0].value / y_below, 1, 1e-14);
  EXPECT_NEAR(facts.critical_y[1].value / y_above, 1, 1e-14);
  ASSERT_EQ(facts.asymptotic_directions.size(), 3u);
  EXPECT_EQ(facts.asymptotic_directions[0][0], 1.0);
  EXPECT_NEAR(facts.asymptotic_directions[0][1] / (-c.e * (1 - c.e / 2)), 1, 1e-14);
  EXPECT_EQ(facts.asymptotic_directions[1][0], 1.0);
  EXPECT_NEAR(facts.asymptotic_directions[1][1] / (c.e * (1 + c.e / 2)), 1, 1e-14);
  EXPECT_NEAR(facts.asymptotic_directions[2][0], std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(facts.asymptotic_directions[2][1], std::sqrt(0.5), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Coefficients, Spread,
    testing::Values(SpreadCase{"e_1e_10", "1e-10x^3 + 1e10y^3 - 1e10xy^2 + 1", 1e-10},
                    SpreadCase{"e_1e_200", "1e-200x^3 + 1e200y^3 - 1e200xy^2 + 1", 1e-200},
                    SpreadCase{"e_1e_300", "1e-300x^3 + 1e300y^3 - 1e300xy^2 + 1", 1e-300}),
    NameByWhat());

// x^3 + y^3 + 1 - e x y, e > 0: as a cubic in y its discriminant
// 4 e^3 x^3 - 27 (x^3 + 1)^2 is negative for x <= 0 and, as
// (x^3 + 1)^2 >= 4 x^3, for x > 0 too; so no critical line either way (the
// vertical tangent of e = 0 at x = -1 is gone), no singular point, and the
// one real direction of x^3 + y^3.
TEST(Spread, ATinyMixedTermLeavesNoCriticalLine) {
  const CurveFacts facts = Analyse("x^3 + y^3 - 1e-300xy + 1");
  EXPECT_TRUE(facts.singular_points.empty());
  EXPECT_TRUE(facts.critical_x.empty());
  EXPECT_TRUE(facts.critical_y.empty());
  ASSERT_EQ(facts.asymptotic_directions.size(), 1u);
  EXPECT_NEAR(facts.asymptotic_directions[0][0], std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(facts.asymptotic_directions[0][1], -std::sqrt(0.5), 1e-15);
}

// y = x (1 - x^2) / A(x), A = 1e80 x^2 + 1e120 x - 1: the vertical
// asymptote in the region is the root of A near 1e-120; y has a maximum
// near 1e-120 (at x near -5e-41) and, beyond the pole near x = -1e40, a
// minimum near 4e-40 at x near -2e40; the directions are those of
// x^2 (x + 1e80 y).
TEST(Spread, HugeMixedTermsGiveTheirExtremes) {
  const CurveFacts facts = Analyse("x^3 - x - y + 1e80x^2y + 1e120xy");
  EXPECT_TRUE(facts.singular_points.empty());
  ASSERT_EQ(facts.critical_x.size(), 1u);
  EXPECT_NEAR(facts.critical_x[0].value / 1e-120, 1, 1e-14);
  ASSERT_EQ(facts.critical_y.size(), 2u);
  EXPECT_NEAR(facts.critical_y[0].value / 1e-120, 1, 1e-14);
  EXPECT_NEAR(facts.critical_y[1].value / 4e-40, 1, 1e-14);
  ASSERT_EQ(facts.asymptotic_directions.size(), 2u);
  EXPECT_EQ(facts.asymptotic_directions[0][0], 1.0);
  EXPECT_NEAR(facts.asymptotic_directions[0][1] / -1e-80, 1, 1e-14);
  EXPECT_EQ(facts.asymptotic_directions[1][0], 0.0);
  EXPECT_EQ(facts.asymptotic_directions[1][1], 1.0);
}

TEST(Spread, CoefficientsBeyondTheDigitLimitAreRefusedWithTheReason) {
  ExactCubic cubic;
  EquationError parse_error;
  // Each coefficient a fourth power of a number of 990 digits: the reader
  // takes every one, the five together hold some 40,000 digits.
  const std::string digits(990, '7');
  std::string equation;
  for (const char* term : {"x^3", "y^3", "x^2y", "xy^2", "x"}) {
    equation += "(0." + digits + ")^4" + term + " + ";
  }
  ASSERT_TRUE(ParseEquation(equation + "1", cubic, parse_error)) << parse_error.message;
  CurveFacts facts;
  std::string error;
  EXPECT_FALSE(AnalyseCurve(cubic, kRegion, facts, error));
  EXPECT_NE(error.find("24000"), std::string::npos) << error;
}

// Random cubics with a singular point of a chosen kind at a random rational
// point P = (p, q), written around it in u = x - p, v = y - q with small
// integer coefficients: f = Q(u, v) + C(u, v), Q the quadratic part and C
// the cubic part, which decide the kind.
class Built {
 public:
  explicit Built(unsigned seed) : rng_(seed) {}

  int Small() { return std::uniform_int_distribution<int>(-4, 4)(rng_); }
  int NonZero() {
    const int n = std::uniform_int_distribution<int>(1, 4)(rng_);
    return std::uniform_int_distribution<int>(0, 1)(rng_) ? n : -n;
  }
  // p = n / d with |p| < 4, d from 3 to 9 (never binary when d is odd).
  void ChoosePoint() {
    d_p_ = std::uniform_int_distribution<int>(3, 9)(rng_);
    d_q_ = std::uniform_int_distribution<int>(3, 9)(rng_);
    n_p_ = std::uniform_int_distribution<int>(-3 * d_p_, 3 * d_p_)(rng_);
    n_q_ = std::uniform_int_distribution<int>(-3 * d_q_, 3 * d_q_)(rng_);
  }
  double p() const { return double(n_p_) / d_p_; }
  double q() const { return double(n_q_) / d_q_; }
  std::string u() const {
    return "(x - (" + std::to_string(n_p_) + "/" + std::to_string(d_p_) + "))";
  }
  std::string v() const {
    return "(y - (" + std::to_string(n_q_) + "/" + std::to_string(d_q_) + "))";
  }
  // c0 u^3 + c1 u^2 v + c2 u v^2 + c3 v^3 as text.
  std::string Cubic(const std::array<int, 4>& c) const {
    return "(" + std::to_string(c[0]) + u() + "^3 + " + std::to_string(c[1]) + u() + "^2" + v() +
           " + " + std::to_string(c[2]) + u() + v() + "^2 + " + std::to_string(c[3]) + v() + "^3)";
  }
  std::string Quadratic(int a, int b, int c) const {
    return "(" + std::to_string(a) + u() + "^2 + " + std::to_string(b) + u() + v() + " + " +
           std::to_string(c) + v() + "^2)";
  }
  std::string Linear(int a, int b) const {
    return "(" + std::to_string(a) + u() + " + " + std::to_string(b) + v() + ")";
  }
  std::array<int, 4> RandomCubic() { return {Small(), Small(), Small(), Small()}; }

 private:
  std::mt19937 rng_;
  int n_p_ = 0, d_p_ = 1, n_q_ = 0, d_q_ = 1;
};

// The value of c0 u^3 + c1 u^2 v + c2 u v^2 + c3 v^3 at (u, v).
long CubicAt(const std::array<int, 4>& c, long u, long v) {
  return c[0] * u * u * u + c[1] * u * u * v + c[2] * u * v * v + c[3] * v * v * v;
}

// The discriminant of a binary cubic form: 0 exactly when a square of a
// linear form divides it.
long CubicDiscriminant(const std::array<int, 4>& c) {
  const long a = c[0], b = c[1], cc = c[2], d = c[3];
  return b * b * cc * cc - 4 * a * cc * cc * cc - 4 * b * b * b * d - 27 * a * a * d * d +
         18 * a * b * cc * d;
}

int Scale() {
  const char* text = std::getenv("VELMORA_TEST_SCALE");
  const int scale = text == nullptr ? 1 : std::atoi(text);
  return scale < 1 ? 1 : scale;
}

void ExpectPointOfKind(const CurveFacts& facts, double p, double q, const char* kind,
                       const std::string& equation) {
  bool found = false;
  for (const SingularPoint& point : facts.singular_points) {
    if (std::fabs(point.x - p) < 1e-12 && std::fabs(point.y - q) < 1e-12) {
      found = true;
      EXPECT_STREQ(SingularKindName(point.kind), kind) << equation;
    }
  }
  EXPECT_TRUE(found) << kind << " at (" << p << ", " << q << ") missing: " << equation;
}

TEST(BuiltSingularPoints, AreFoundWithTheirKind) {
  Built built(20261225);
  const int rounds = 8 * Scale();
  for (int round = 0; round < rounds; ++round) {
    // Q = a u^2 + b u v + c v^2 with 4ac - b^2 negative (node) or positive
    // (isolated); C any cubic part.
    for (const bool isolated : {false, true}) {
      int a = 0, b = 0, c = 0;
      do {
        built.ChoosePoint();
        a = built.Small(), b = built.Small(), c = built.Small();
      } while (isolated ? 4 * a * c - b * b <= 0 : 4 * a * c - b * b >= 0);
      const std::string f = built.Quadratic(a, b, c) + " + " + built.Cubic(built.RandomCubic());
      ExpectPointOfKind(Analyse(f), built.p(), built.q(), isolated ? "isolated" : "node", f);
    }
    // Q = s L^2, L = l1 u + l2 v zero along (l2, -l1): a cusp when
    // C(l2, -l1) != 0.
    {
      built.ChoosePoint();
      const int l1 = built.NonZero(), l2 = built.Small(), s = built.NonZero();
      std::array<int, 4> cubic;
      do cubic = built.RandomCubic();
      while (CubicAt(cubic, l2, -l1) == 0);
      const std::string f = std::to_string(s) + built.Linear(l1, l2) + "^2 + " + built.Cubic(cubic);
      ExpectPointOfKind(Analyse(f), built.p(), built.q(), "cusp", f);
    }
    // L (L + Q2): a line and a conic tangent to it; Q2(l2, -l1) != 0 keeps
    // L from dividing the conic (which would make L a double line).
    {
      built.ChoosePoint();
      const int l1 = built.Small(), l2 = built.NonZero();
      int a = 0, b = 0, c = 0;
      do a = built.Small(), b = built.Small(), c = built.Small();
      while (a * l2 * l2 - b * l2 * l1 + c * l1 * l1 == 0);
      const std::string line = built.Linear(l1, l2);
      const std::string f = line + "(" + line + " + " + built.Quadratic(a, b, c) + ")";
      ExpectPointOfKind(Analyse(f), built.p(), built.q(), "tacnode", f);
    }
    // A cubic form without a square factor: three distinct lines through P.
    {
      built.ChoosePoint();
      std::array<int, 4> cubic;
      do cubic = built.RandomCubic();
      while (CubicDiscriminant(cubic) == 0);
      const std::string f = built.Cubic(cubic);
      ExpectPointOfKind(Analyse(f), built.p(), built.q(), "triple", f);
    }
    // L^2 M, L through P: the double line L, no point listed.
    {
      built.ChoosePoint();
      const int l1 = built.NonZero(), l2 = built.Small();
      const std::string f = built.Linear(l1, l2) + "^2 (" + std::to_string(built.NonZero()) +
                            "x + " + std::to_string(built.Small()) + "y + " +
                            std::to_string(built.Small()) + ")";
      const CurveFacts facts = Analyse(f);
      EXPECT_TRUE(facts.singular_points.empty()) << f;
      ASSERT_EQ(facts.singular_lines.size(), 1u) << f;
      const SingularLine& l = facts.singular_lines[0];
      EXPECT_NEAR(l.b, double(l2) / l1, 1e-15) << f;
      EXPECT_NEAR(l.a * built.p() + l.b * built.q() + l.c, 0, 1e-14) << f;
    }
  }
}

}  // namespace

}  // namespace velmora::plotter
