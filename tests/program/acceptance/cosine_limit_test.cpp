// SPDX-License-Identifier: GPL-3.0-or-later
// The three-real-roots class next to a double root: rounding makes the
// computed K = -q / (2 S) fall just outside [-1, 1]. K is then limited to the
// interval, so the angle is 0 or pi and every slot holds a real root instead
// of the result of a square root of a negative number.
#include <gtest/gtest.h>

#include <vector>

#include "numeric/complex.h"
#include "numeric/poly.h"
#include "support/numeric_checks.h"

namespace velmora::program {

namespace {

struct LimitCase {
  const char* what;
  double p, q;  // the depressed cubic t^3 + p t + q (A3 = 1, A2 = 0)
  // Each slot as a multiple of sqrt(R), R = -p / 3: K limited to 1 gives the
  // angle 0 (slots 2, -1, -1); K limited to -1 the angle pi (1, -2, 1).
  double in_sqrt_r[3];
};

// sqrt(R) = 11.4933 here; q rounded to 40 bits makes K exceed 1 in magnitude
// by about 2e-12 while Delta stays below -1e-10.
const std::vector<LimitCase> kCases = {
    {"K just above 1: angle 0", -396.28783467039466, -3036.4366468116641, {2, -1, -1}},
    {"K just below -1: angle pi", -396.28783467039466, 3036.4366468116641, {1, -2, 1}},
};

TEST(CosineLimit, KBeyondTheIntervalGivesTheRootsOfItsEnd) {
  InitNumericConstants();
  for (const LimitCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const Real p(c.p), q(c.q);
    // The case really lies in the three-real-roots class with |K| > 1.
    const Real delta = (q * q) / Real(4) + ((p * p) * p) / Real(27);
    ASSERT_LT(delta, -Epsilon);
    const Real r = (-p) / Real(3);
    const Real k = (-q) / (Real(2) * Sqrt((r * r) * r));
    ASSERT_GT(Abs(k), Real(1));

    CubicPoly poly;
    SetCubic(1, 0, p, q, poly);
    SolveCubic(poly);
    const Complex* slots[3] = {&poly.Root1, &poly.Root2, &poly.Root3};
    const double sqrt_r = Sqrt(r).ToDouble();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "Root" << i + 1);
      EXPECT_FALSE(slots[i]->Re.IsOutOfRange());
      EXPECT_TRUE(IsReal(*slots[i]));
      // The double root is ill-conditioned: allow the few steps the rounded
      // coefficients move it by.
      EXPECT_TRUE(NearInSteps(RealPart(*slots[i]), c.in_sqrt_r[i] * sqrt_r, 16));
    }
  }
}

}  // namespace

}  // namespace velmora::program
