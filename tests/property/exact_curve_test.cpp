// SPDX-License-Identifier: GPL-3.0-or-later
// The exact curve reference itself, on pictures checked by hand: a line, a
// line on a pixel boundary, a line along a sub-line, a circle, an isolated
// point and an oval smaller than a pixel that no sub-line crosses, a node;
// and against the older bisection reference on ordinary curves, where both
// must find the same pixels to within one. Then the comparison's reach, its
// border and the red ring's offset, and the random cubics of the property
// tests: each has its point of the kind asked, and its unexpanded equation
// reads as the same cubic.
#include "support/exact_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "plotter/analysis/equation_parser.h"
#include "program/plot/plot_frame.h"
#include "program/state/cubic_equation.h"
#include "support/reference_curve.h"

namespace velmora::program {

using namespace velmora::plotter;

namespace {

using exact_test::Cubic;
using exact_test::ExactCurvePixels;
using exact_test::PixelMapping;
using exact_test::PixelSet;
using exact_test::Rational;

// Cubic order: X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
Cubic Coefficients(std::initializer_list<Rational> c) {
  Cubic cubic;
  std::copy(c.begin(), c.end(), cubic.begin());
  return cubic;
}

const Rational kHalf(1, 2);

TEST(ExactCurve, DiagonalLineHasOnePixelPerColumn) {
  // y = x; column k is x = k, row r is y = 9 - r.
  const Cubic line = Coefficients({0, 0, 0, 0, 0, 0, 0, 1, -1, 0});
  PixelSet expected;
  for (int k = 0; k < 10; ++k) expected.insert({k, 9 - k});
  EXPECT_EQ(ExactCurvePixels(line, {0, 1, 9, 1, 10, 10}), expected);
}

TEST(ExactCurve, RootOnAPixelBoundaryRoundsUp) {
  // y = 1/2 lies half-way between rows 0 (y = 1) and 1 (y = 0).
  const Cubic line = Coefficients({0, 0, 0, 0, 0, 0, 0, 0, 1, -kHalf});
  PixelSet expected;
  for (int k = 0; k < 5; ++k) expected.insert({k, 1});
  EXPECT_EQ(ExactCurvePixels(line, {0, 1, 1, 1, 5, 4}), expected);
}

TEST(ExactCurve, LineAlongASubLineGivesAllItsPixels) {
  // x = 3 is column 3's centre line, on which f vanishes identically.
  const Cubic line = Coefficients({0, 0, 0, 0, 0, 0, 0, 1, 0, -3});
  PixelSet expected;
  for (int r = 0; r < 6; ++r) expected.insert({3, r});
  EXPECT_EQ(ExactCurvePixels(line, {0, 1, 5, 1, 7, 6}), expected);
}

TEST(ExactCurve, CircleIsARingOfRadiusFourPixels) {
  // x^2 + y^2 = 1 on [-2, 2]^2 in steps of 1/4: centre (8, 8), radius 4 px.
  const Cubic circle = Coefficients({0, 0, 0, 0, 1, 0, 1, 0, 0, -1});
  const PixelSet pixels = ExactCurvePixels(circle, {-2, Rational(1, 4), 2, Rational(1, 4), 17, 17});
  for (const auto& p : {std::pair{12, 8}, {4, 8}, {8, 4}, {8, 12}}) {
    EXPECT_TRUE(pixels.count(p)) << p.first << ", " << p.second;
  }
  for (const auto& [k, r] : pixels) {
    // The circle passes through the pixel's square (half side 1/2), so its
    // centre lies within 1/2 sqrt(2) of the circle; and the ring is symmetric.
    EXPECT_LE(std::fabs(std::hypot(k - 8.0, r - 8.0) - 4), std::sqrt(0.5) + 1e-9) << k << ", " << r;
    EXPECT_TRUE(pixels.count({16 - k, r}) && pixels.count({k, 16 - r}) && pixels.count({r, k}));
  }
  EXPECT_GE(pixels.size(), 24u);  // at least one pixel per column and row crossed twice
}

TEST(ExactCurve, IsolatedPointGetsItsPixel) {
  // y^2 = x^2 (x - 1): the point (0, 0) is column 1.2, row 1.4, between the
  // sub-lines at 1 - 1/3, 1, 1 + 1/3; the branch x >= 1 starts at column 5.2.
  const Cubic acnode = Coefficients({-1, 0, 0, 0, 1, 0, 1, 0, 0, 0});
  const PixelSet pixels = ExactCurvePixels(
      acnode, {Rational(-3, 10), Rational(1, 4), Rational(35, 100), Rational(1, 4), 20, 20});
  EXPECT_TRUE(pixels.count({1, 1}));
  for (const auto& [k, r] : pixels) {
    if (k < 4) {
      EXPECT_EQ(std::pair(k, r), std::pair(1, 1));
    }
  }
  // A point alone, away from every sub-line: (x - 1/7)^2 + (y - 1/11)^2 = 0
  // at column 14.29, row 10.91.
  const Cubic point = Coefficients(
      {0, 0, 0, 0, 1, 0, 1, Rational(-2, 7), Rational(-2, 11), Rational(1, 49) + Rational(1, 121)});
  EXPECT_EQ(
      ExactCurvePixels(point, {0, Rational(1, 100), Rational(1, 5), Rational(1, 100), 30, 30}),
      (PixelSet{{14, 11}}));
}

TEST(ExactCurve, OvalSmallerThanAPixelGetsItsPixel) {
  // y^2 = x (x - 1/1000)(x - 10): the oval over [0, 1/1000] spans columns
  // 10.123 to 10.133 and rows 10.44 to 10.47, between all sub-lines.
  Cubic oval = Coefficients({-1, 0, 0, 0, Rational(10001, 1000), 0, 1, Rational(-1, 100), 0, 0});
  const PixelMapping m{
      Rational(-10123, 10000), Rational(1, 10), Rational(10456, 10000), Rational(1, 10), 40, 21};
  EXPECT_EQ(ExactCurvePixels(oval, m), (PixelSet{{10, 10}}));
}

TEST(ExactCurve, NodeHasItsPixelAndBothBranches) {
  // y^2 = x^2 (x + 1) on [-2, 2]^2 in steps of 1/8: the node at (16, 16).
  const Cubic node = Coefficients({-1, 0, 0, 0, -1, 0, 1, 0, 0, 0});
  const PixelSet pixels = ExactCurvePixels(node, {-2, Rational(1, 8), 2, Rational(1, 8), 33, 33});
  EXPECT_TRUE(pixels.count({16, 16}));
  // The branches y = +-x sqrt(x + 1) at x = 1/2 (column 20): y = +-0.612,
  // rows 16 -+ 4.9.
  EXPECT_TRUE(pixels.count({20, 11}) && pixels.count({20, 21}));
  // The loop over [-1, 0] closes at (-1, 0): column 8.
  EXPECT_TRUE(pixels.count({8, 16}));
  for (const auto& [k, r] : pixels) {
    EXPECT_GE(k, 8);
    EXPECT_TRUE(pixels.count({k, 32 - r})) << k << ", " << r;
  }
}

TEST(ExactCurve, DeepZoomCostsNothingExtra) {
  // The line y = x around (1/3, 1/3) at 1e-30 per pixel: the diagonal.
  const Rational step(1, boost::multiprecision::pow(boost::multiprecision::cpp_int(10), 30));
  const Cubic line = Coefficients({0, 0, 0, 0, 0, 0, 0, 1, -1, 0});
  PixelSet expected;
  for (int k = 0; k < 8; ++k) expected.insert({k, 7 - k});
  EXPECT_EQ(ExactCurvePixels(line, {Rational(1, 3), step, Rational(1, 3) + 7 * step, step, 8, 8}),
            expected);
}

TEST(ExactCurve, DecimalTextsAreExact) {
  EXPECT_EQ(exact_test::DecimalRational("-12.5e-3"), Rational(-1, 80));
  EXPECT_EQ(exact_test::DecimalRational(".5"), kHalf);
  EXPECT_EQ(exact_test::DecimalRational("3"), 3);
  EXPECT_EQ(exact_test::DecimalRational("1E2"), 100);
  EXPECT_EQ(exact_test::RationalOfDouble(0.1),
            Rational(3602879701896397LL, 36028797018963968LL));  // 0.1 is that over 2^55
  EXPECT_EQ(exact_test::RationalOfDouble(-0.375), Rational(-3, 8));
  EXPECT_EQ(exact_test::DecimalText(Rational(1, 3), 5), "33333e-5");
  EXPECT_EQ(exact_test::DecimalText(Rational(-2, 3), 3), "-667e-3");
  EXPECT_EQ(exact_test::DecimalRational(exact_test::DecimalText(Rational(7, 8), 3)),
            Rational(7, 8));
}

// Random integer cubics on [-5, 5] in the program's own plot mapping: the
// older reference (bisection in MPFR on the same sub-line count) and this
// one agree to within one pixel both ways.
TEST(ExactCurve, AgreesWithTheBisectionReferenceOnOrdinaryCurves) {
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> coefficient(-5, 5);
  for (int n = 0; n < exact_test::CaseCount(4); ++n) {
    CubicEquation e{};
    Cubic cubic;
    double c[10];
    for (int k = 0; k < 10; ++k) {
      c[k] = coefficient(random);
      cubic[k] = Rational(int(c[k]));
    }
    e = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
    // 120 x 100 viewport pixels over [-5, 5] x [-5, 5], viewport row r at
    // y = -5 + (100 - r) 10/99.
    const plot_test::PlotGeometry g{-5, -5, 10.0 / 119, 10.0 / 99, 119, 99, 100};
    const PixelSet reference = plot_test::ExactCurvePixels(e, g, 3);
    const PixelMapping m{-5,
                         exact_test::RationalOfDouble(g.x_per_pixel),
                         -5 + 100 * exact_test::RationalOfDouble(g.y_per_pixel),
                         exact_test::RationalOfDouble(g.y_per_pixel),
                         120,
                         100};
    const PixelSet exact = ExactCurvePixels(cubic, m);
    const exact_test::Agreement a = exact_test::Compare(reference, exact);
    EXPECT_EQ(a.recall, 1.0) << "case " << n << ": " << a.Describe();
    EXPECT_EQ(a.precision, 1.0) << "case " << n << ": " << a.Describe();
  }
}

TEST(ExactCurve, CompareReachesTwoPixelsAndLeavesOutTheBorderOnlyWhenAsked) {
  const PixelSet drawn = {{5, 5}}, exact = {{7, 5}, {0, 3}};
  const exact_test::Agreement one = exact_test::Compare(drawn, exact);
  EXPECT_EQ(one.missed.size(), 2u);
  EXPECT_EQ(one.stray.size(), 1u);
  const exact_test::Agreement two = exact_test::Compare(drawn, exact, {}, {2, 0, 0});
  EXPECT_EQ(two.missed, (std::vector<std::pair<int, int>>{{0, 3}}));
  EXPECT_TRUE(two.stray.empty());
  const exact_test::Agreement inner = exact_test::Compare(drawn, exact, {}, {2, 10, 10});
  EXPECT_TRUE(inner.missed.empty());
  EXPECT_EQ(inner.exact_pixels, 1u);
}

TEST(ExactCurve, RingOffsetIsTheDistanceOfTheRingsCentre) {
  // Column k at x = k, row r at y = 9 - r: the point (3, 5) is pixel (3, 4).
  const PixelMapping mapping{0, 1, 9, 1, 10, 10};
  const PixelSet ring = {{1, 4}, {5, 4}, {3, 2}, {3, 6}};
  EXPECT_EQ(exact_test::RingOffset(ring, mapping, 3, 5), 0);
  EXPECT_EQ(exact_test::RingOffset(ring, mapping, 3, 3), 2);
  EXPECT_FALSE(exact_test::RingOffset({}, mapping, 3, 5) <= 1);
}

TEST(ExactCurve, RandomCubicsHaveThePointOfTheirKind) {
  using exact_test::PointKind;
  std::mt19937 random(7);
  for (int n = 0; n < 20; ++n) {
    for (const PointKind kind : exact_test::kPointKinds) {
      SCOPED_TRACE(exact_test::PointKindName(kind));
      const Cubic g = exact_test::CubicWithPointAtOrigin(kind, random);
      // The constant, the gradient (X1, Y1) and the quadratic form (X2, XY, Y2).
      EXPECT_EQ(g[9], 0);
      const bool singular = g[7] == 0 && g[8] == 0;
      EXPECT_EQ(singular, kind != PointKind::kOrdinary);
      const Rational discriminant = g[5] * g[5] - 4 * g[4] * g[6];
      const bool quadratic = g[4] != 0 || g[5] != 0 || g[6] != 0;
      if (kind == PointKind::kNode) {
        EXPECT_GT(discriminant, 0);
      }
      if (kind == PointKind::kCusp || kind == PointKind::kTacnode) {
        EXPECT_TRUE(quadratic);
        EXPECT_EQ(discriminant, 0);
      }
      if (kind == PointKind::kIsolated) {
        EXPECT_LT(discriminant, 0);
      }
      if (kind == PointKind::kTriple) {
        EXPECT_FALSE(quadratic);
      }
      const Rational a = exact_test::RandomNonBinaryPoint(random);
      const Rational b = exact_test::RandomNonBinaryPoint(random);
      const std::string text = exact_test::MovedEquationText(g, a, b, "1e-100");
      ExactCubic parsed;
      EquationError error;
      ASSERT_TRUE(ParseEquation(text, parsed, error)) << text << ": " << error.message;
      const Cubic moved = exact_test::MovedTo(g, a, b);
      for (int k = 0; k < 10; ++k) {
        const Fraction& c = parsed.coefficients[k];
        EXPECT_EQ(Rational(boost::multiprecision::cpp_int(DecimalText(fmpq_numref(c.p))),
                           boost::multiprecision::cpp_int(DecimalText(fmpq_denref(c.p)))),
                  moved[k] * exact_test::PowerOfTen(-100))
            << text;
      }
    }
  }
}

}  // namespace

}  // namespace velmora::program
