// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the root slots that SetCubic + SolveCubic fill, case by case:
// every slot's real and imaginary part, the order of the slots, which count
// as real; the zero threshold on coefficients and on root parts; and
// coefficients so large that the solve cannot be carried out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/poly.h"
#include "support/numeric_checks.h"

namespace velmora {

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
// x^3 + q with q^2/4 = 8e-11, inside the closed middle class of Delta.
const double kSmallQ = Real(1.789e-5).ToDouble();
const double kSmallW = std::cbrt(-kSmallQ / 2);
// x^3 + p x with ((p p) p) / 27 rounding to exactly -1e-10: Delta sits on
// the closed edge of the double-root class (and -kEdgeP on the other edge).
const double kEdgeP = -0.001392476650083907;
// 2^-12 x^2 -+ 2^10 eps: D = 0 - (4 * 2^-12) * (-+2^10 eps) is exactly +-1e-10,
// on the open upper edge and the closed lower edge of the double-root class.
const double kEdgeA2 = 0x1p-12;
const double kEdgeA0 = Epsilon.ToDouble() * 0x1p10;
const double kEdgeRoot = std::sqrt(Epsilon.ToDouble()) / (2 * kEdgeA2);
// Values computed in several rounded steps (square roots, cube roots,
// cosines) are allowed this many six-byte steps; an expected 0 is exact.
constexpr double kSteps = 16;

struct Slot {
  double re, im;
};

struct SlotCase {
  const char* what;
  Real a3, a2, a1, a0;
  Slot roots[3];
};

class PolySlots : public testing::Test {
 protected:
  void SetUp() override { InitNumericConstants(); }

  static void ExpectSlots(const SlotCase& c, const CubicPoly& poly) {
    SCOPED_TRACE(c.what);
    const Complex* slots[3] = {&poly.Root1, &poly.Root2, &poly.Root3};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "Root" << i + 1);
      EXPECT_TRUE(NearInSteps(slots[i]->Re, c.roots[i].re, kSteps));
      EXPECT_TRUE(NearInSteps(slots[i]->Im, c.roots[i].im, kSteps));
      EXPECT_EQ(IsReal(*slots[i]), c.roots[i].im == 0.0);
    }
  }

  // A record whose slots hold values no solve produces, so that a slot the
  // solver forgets to write shows.
  static CubicPoly Garbage() {
    CubicPoly poly;
    poly.Root1 = {Real(777), Real(0)};
    poly.Root2 = {Real(-555), Real(3)};
    poly.Root3 = {Real::OutOfRange(), Real(0)};
    return poly;
  }

  static void Solve(const SlotCase& c) {
    CubicPoly poly = Garbage();
    SetCubic(c.a3, c.a2, c.a1, c.a0, poly);
    SolveCubic(poly);
    ExpectSlots(c, poly);
    SolveCubic(poly);
    ExpectSlots(c, poly);  // solving again gives the same slots
  }
};

TEST_F(PolySlots, EveryCaseFillsItsSlotsInOrder) {
  const std::vector<SlotCase> cases = {
      {"no equation at all", 0, 0, 0, 0, {{0, 0}, {0, 0}, {0, 0}}},
      {"no root: 5 = 0", 0, 0, 0, 5, {{0, 0}, {0, 0}, {0, 0}}},
      {"linear 2x - 4", 0, 0, 2, -4, {{2, 0}, {2, 0}, {2, 0}}},
      {"x^2 + 1: negative imaginary part first", 0, 1, 0, 1, {{0, -1}, {0, 1}, {0, 1}}},
      {"-x^2 - 1: negative A2 puts the positive imaginary part first",
       0,
       -1,
       0,
       -1,
       {{0, 1}, {0, -1}, {0, -1}}},
      {"-x^2 + 1: negative A2 puts the larger root first", 0, -1, 0, 1, {{1, 0}, {-1, 0}, {-1, 0}}},
      {"x^2 - 5x + 6: smaller root first", 0, 1, -5, 6, {{2, 0}, {3, 0}, {3, 0}}},
      {"(x - 1)^2: D = 0", 0, 1, -2, 1, {{1, 0}, {1, 0}, {1, 0}}},
      {"D = -4e-11, within the threshold: double root",
       0,
       1,
       2e-4,
       1.001e-8,
       {{-1e-4, 0}, {-1e-4, 0}, {-1e-4, 0}}},
      {"D = 4e-11, within the threshold: double root",
       0,
       1,
       2e-4,
       0.999e-8,
       {{-1e-4, 0}, {-1e-4, 0}, {-1e-4, 0}}},
      {"D exactly 1e-10: two distinct real roots",
       0,
       kEdgeA2,
       0,
       -kEdgeA0,
       {{-kEdgeRoot, 0}, {kEdgeRoot, 0}, {kEdgeRoot, 0}}},
      {"D exactly -1e-10: still a double root", 0, kEdgeA2, 0, kEdgeA0, {{0, 0}, {0, 0}, {0, 0}}},
      {"Delta = q^2/4 within the threshold: the double-root formula",
       1,
       0,
       0,
       kSmallQ,
       {{2 * kSmallW, 0}, {-kSmallW, 0}, {-kSmallW, 0}}},
      {"Delta exactly -1e-10: still the double-root formula",
       1,
       0,
       kEdgeP,
       0,
       {{0, 0}, {0, 0}, {0, 0}}},
      {"Delta exactly 1e-10: still the double-root formula",
       1,
       0,
       -kEdgeP,
       0,
       {{0, 0}, {0, 0}, {0, 0}}},
      {"a3 just below the threshold: x^2 - 1",
       JustBelow(Epsilon),
       1,
       0,
       -1,
       {{-1, 0}, {1, 0}, {1, 0}}},
      {"x^3: triple root", 1, 0, 0, 0, {{0, 0}, {0, 0}, {0, 0}}},
      {"(x - 1)^2 (x + 2): double root", 1, 0, -3, 2, {{-2, 0}, {1, 0}, {1, 0}}},
      {"x^3 - 8: Cardano", 1, 0, 0, -8, {{2, 0}, {-1, kSqrt3}, {-1, -kSqrt3}}},
      {"-x^3 + 8: negative A3", -1, 0, 0, 8, {{2, 0}, {-1, kSqrt3}, {-1, -kSqrt3}}},
      {"x^3 - x: K = 0, largest, smallest, middle", 1, 0, -1, 0, {{1, 0}, {-1, 0}, {0, 0}}},
      {"(x - 1)(x - 2)(x - 3): reduction to t^3 - t", 1, -6, 11, -6, {{3, 0}, {1, 0}, {2, 0}}},
      {"(x - 3)(x^2 + 1): reduction, Cardano", 1, -3, 1, -3, {{3, 0}, {0, 1}, {0, -1}}},
      {"(x - 1)^2 (x - 4): reduction, double root", 1, -6, 9, -4, {{4, 0}, {1, 0}, {1, 0}}},
      {"2x^3 + 6x^2: reduction, double root at 0", 2, 6, 0, 0, {{-3, 0}, {0, 0}, {0, 0}}},
      {"x^3 - 7x - 6 = (x + 1)(x + 2)(x - 3): K < 0", 1, 0, -7, -6, {{3, 0}, {-2, 0}, {-1, 0}}},
  };
  ASSERT_EQ(((Real(kEdgeP) * Real(kEdgeP)) * Real(kEdgeP)) / Real(27), -Epsilon);
  ASSERT_EQ(((Real(-kEdgeP) * Real(-kEdgeP)) * Real(-kEdgeP)) / Real(27), Epsilon);
  ASSERT_EQ(Real(0) - (Real(4) * Real(kEdgeA2)) * Real(-kEdgeA0), Epsilon);
  ASSERT_EQ(Real(0) - (Real(4) * Real(kEdgeA2)) * Real(kEdgeA0), -Epsilon);
  for (const SlotCase& c : cases) Solve(c);
}

// x^3 - 3x + q has R = 1 and S = 1, so K = -q / 2 exactly. Within the
// threshold (K = +-1e-10 included) the angle is taken as pi/2 whatever q
// is: the slots are exactly those of x^3 - 3x. Just beyond it they are not.
TEST_F(PolySlots, CosineArgumentWithinTheThresholdTakesAQuarterTurn) {
  const Real two_eps = Real(2) * Epsilon;
  struct Row {
    const char* what;
    Real a0;
    bool as_for_zero;
  };
  const Row rows[] = {
      {"K exactly 1e-10", -two_eps, true},
      {"K exactly -1e-10", two_eps, true},
      {"K = 5e-11", -Epsilon, true},
      {"K = 1.5e-10", -(Real(2) * Epsilon * Real(1.5)), false},
      {"K = -1.5e-10", Real(2) * Epsilon * Real(1.5), false},
  };
  CubicPoly zero;
  SetCubic(Real(1), Real(0), Real(-3), Real(0), zero);
  SolveCubic(zero);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CubicPoly poly = Garbage();
    SetCubic(Real(1), Real(0), Real(-3), row.a0, poly);
    SolveCubic(poly);
    const bool same = poly.Root1.Re == zero.Root1.Re && poly.Root2.Re == zero.Root2.Re &&
                      poly.Root3.Re == zero.Root3.Re;
    EXPECT_EQ(same, row.as_for_zero);
    // Largest, smallest, middle: sqrt(3), -sqrt(3) and 0, moved by at most q / 3.
    const double roots[3] = {kSqrt3, -kSqrt3, 0};
    const Complex* slots[3] = {&poly.Root1, &poly.Root2, &poly.Root3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(IsReal(*slots[i]));
      EXPECT_NEAR(slots[i]->Re.ToDouble(), roots[i], 1e-9);
    }
  }
}

TEST_F(PolySlots, SettersFlushCoefficientsBelowTheThreshold) {
  const Real below = JustBelow(Epsilon);
  CubicPoly cubic;
  SetCubic(Epsilon, -Epsilon, below, -below, cubic);
  EXPECT_EQ(cubic.A3, Epsilon);
  EXPECT_EQ(cubic.A2, -Epsilon);
  EXPECT_EQ(cubic.A1, Real(0));
  EXPECT_EQ(cubic.A0, Real(0));
  SetCubic(-below, below, -Epsilon, Epsilon, cubic);
  EXPECT_EQ(cubic.A3, Real(0));
  EXPECT_EQ(cubic.A2, Real(0));
  EXPECT_EQ(cubic.A1, -Epsilon);
  EXPECT_EQ(cubic.A0, Epsilon);

  QuadraticPoly quadratic;
  SetQuadratic(below, Epsilon, Real(1e-11), quadratic);
  EXPECT_EQ(quadratic.A2, Real(0));
  EXPECT_EQ(quadratic.A1, Epsilon);
  EXPECT_EQ(quadratic.A0, Real(0));

  LinearPoly linear;
  SetLinear(Real(-1e-11), Real(-2.5), linear);
  EXPECT_EQ(linear.A1, Real(0));
  EXPECT_EQ(linear.A0, Real(-2.5));
}

TEST_F(PolySlots, RootPartsBelowTheThresholdAreFlushed) {
  const double eps = Epsilon.ToDouble();
  const double below = JustBelow(Epsilon).ToDouble();
  // x^2 * 2^78 + m^2 with m = e * 2^39 has the roots 0 -+ e*i exactly: the
  // imaginary part is Sqrt(m*m) / 2^39 and Sqrt gives m back.
  const Real m_eps = Real(eps * 0x1p39);
  const Real m_below = Real(below * 0x1p39);
  const std::vector<SlotCase> cases = {
      {"real root exactly at the threshold", 0, 0, 2, -2 * eps, {{eps, 0}, {eps, 0}, {eps, 0}}},
      {"negative real root at the threshold",
       0,
       0,
       -2,
       -2 * eps,
       {{-eps, 0}, {-eps, 0}, {-eps, 0}}},
      {"real root just below the threshold", 0, 0, 2, -2 * below, {{0, 0}, {0, 0}, {0, 0}}},
      {"real root far below the threshold", 0, 0, 1e5, -1e-6, {{0, 0}, {0, 0}, {0, 0}}},
      {"imaginary parts at the threshold",
       0,
       0x1p78,
       0,
       m_eps * m_eps,
       {{0, -eps}, {0, eps}, {0, eps}}},
      {"imaginary parts just below: the pair becomes a real double root",
       0,
       0x1p78,
       0,
       m_below * m_below,
       {{0, 0}, {0, 0}, {0, 0}}},
  };
  for (const SlotCase& c : cases) Solve(c);
}

// Coefficients whose solve needs an intermediate beyond the Real range: the
// solve returns, every slot is written, and a slot that could not be
// computed is out of range in both parts.
struct RangeCase {
  const char* what;
  Real a3, a2, a1, a0;
  bool out_of_range[3];
  double re[3];  // the value of each slot that is not out of range
};

TEST_F(PolySlots, IntermediatesBeyondTheRangeGiveMarkedSlots) {
  const Real marker = Real::OutOfRange();
  const std::vector<RangeCase> cases = {
      {"p^3 overflows (three real roots)", 1, 0, -1e25, 0, {true, true, true}, {}},
      {"p^3 overflows (one real root)", 1, 0, 1e38, 0, {true, true, true}, {}},
      {"q^2 overflows", 1, 0, 0, -1e36, {true, true, true}, {}},
      {"A3 tiny against A1: p overflows", 1e-10, 0, 1e30, 1e30, {true, true, true}, {}},
      {"A2^2 overflows in the reduction", 1, 1e20, 0, 0, {true, true, true}, {}},
      {"Q / (3 A3) overflows in the reduction", 1e-10, 1e29, 0, 0, {true, true, true}, {}},
      {"largest coefficients", 1.7e38, 1.7e38, 1.7e38, 1.7e38, {true, true, true}, {}},
      {"D overflows", 0, 1e20, 1e20, 1e20, {true, true, true}, {}},
      {"linear root beyond the range", 0, 0, 1e-10, 1e38, {true, true, true}, {}},
      {"huge but computable linear", 0, 0, 1e38, -1e38, {false, false, false}, {1, 1, 1}},
      {"huge but computable cubic", 1e38, 0, -1e38, 0, {false, false, false}, {1, -1, 0}},
      {"out-of-range constant term", 0, 0, 0, marker, {true, true, true}, {}},
      {"out-of-range leading coefficient", marker, 1, 1, 1, {true, true, true}, {}},
      {"out-of-range x^2 coefficient", 0, marker, 1, 1, {true, true, true}, {}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    CubicPoly poly = Garbage();
    SetCubic(c.a3, c.a2, c.a1, c.a0, poly);
    SolveCubic(poly);
    const Complex* slots[3] = {&poly.Root1, &poly.Root2, &poly.Root3};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "Root" << i + 1);
      if (c.out_of_range[i]) {
        EXPECT_FALSE(IsReal(*slots[i]));
        EXPECT_TRUE(RealPart(*slots[i]).IsOutOfRange());
        EXPECT_TRUE(slots[i]->Im.IsOutOfRange());
      } else {
        EXPECT_TRUE(IsReal(*slots[i]));
        EXPECT_TRUE(NearInSteps(RealPart(*slots[i]), c.re[i], kSteps));
      }
    }
  }
}

}  // namespace

}  // namespace velmora
