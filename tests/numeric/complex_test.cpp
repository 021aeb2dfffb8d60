// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of complex values with the zero threshold, the cube root and the
// start-up constants.
#include "numeric/complex.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/numeric_checks.h"

namespace velmora {

namespace {

// SetUp runs before each test body, so InitNumericConstants has been called before a body reads
// Epsilon, Pi, HalfPi or HalfSqrt3.
class ComplexTest : public testing::Test {
 protected:
  void SetUp() override { InitNumericConstants(); }
};

// The cut is strict and works on magnitude, separately for each part: a part equal to Epsilon or
// -Epsilon is stored unchanged, one just nearer to zero is stored as 0, and the other part keeps
// its value.
TEST_F(ComplexTest, MakeComplexFlushesEachPartBelowTheThreshold) {
  struct Row {
    const char* what;
    Real re, im;
    Real stored_re, stored_im;
  };
  const Real below = JustBelow(Epsilon);
  const Row rows[] = {
      {"threshold itself is kept", Epsilon, -Epsilon, Epsilon, -Epsilon},
      {"just below, positive real part", below, Real(2), Real(0), Real(2)},
      {"just below, negative real part", -below, Real(2), Real(0), Real(2)},
      {"just below, positive imaginary part", Real(-3), below, Real(-3), Real(0)},
      {"just below, negative imaginary part", Real(-3), -below, Real(-3), Real(0)},
      {"both parts flushed", Real(1e-20), Real(-1e-11), Real(0), Real(0)},
      {"ordinary value", Real(3), Real(0), Real(3), Real(0)},
  };
  for (const Row& row : rows) {
    // Starts from 99 in both parts, which no row expects, so a part that MakeComplex left
    // unwritten would fail the comparison.
    Complex z = {Real(99), Real(99)};
    MakeComplex(row.re, row.im, z);
    EXPECT_EQ(z.Re, row.stored_re) << row.what;
    EXPECT_EQ(z.Im, row.stored_im) << row.what;
  }
  ASSERT_LT(below, Epsilon);
  EXPECT_EQ(Epsilon, Real(1e-10));
}

// Because MakeComplex has already turned tiny imaginary parts into 0, IsReal needs no tolerance of
// its own: an imaginary part of exactly Epsilon, of either sign, still counts as not real.
TEST_F(ComplexTest, RealnessIsAnExactTestOfTheImaginaryPart) {
  Complex z;
  MakeComplex(Real(3), Real(0), z);
  EXPECT_TRUE(IsReal(z));
  EXPECT_EQ(RealPart(z), Real(3));
  MakeComplex(Real(3), Epsilon, z);
  EXPECT_FALSE(IsReal(z));
  MakeComplex(Real(3), -Epsilon, z);
  EXPECT_FALSE(IsReal(z));
  EXPECT_TRUE(IsReal(ComplexZero));
  EXPECT_EQ(RealPart(ComplexZero), Real(0));
  EXPECT_EQ(ComplexZero.Im, Real(0));
}

TEST_F(ComplexTest, AddToComplexShiftsAndFlushesTheSum) {
  struct Row {
    const char* what;
    Complex start;
    Real re, im;
    Complex sum;
    bool real;
  };
  // The threshold applies to the sum, not to the addends. In the third row 1 - (1 - 2^-39) leaves
  // 2^-39, about 1.8e-12, and 0.25 - 0.25 + 2^-37 leaves about 7.3e-12; both are under 1e-10 and
  // become 0, so the value turns real.
  const Row rows[] = {
      {"real part cancels, imaginary part stays",
       {Real(2), Real(0.5)},
       Real(-2),
       Real(0),
       {Real(0), Real(0.5)},
       false},
      {"real value cancels to zero",
       {Real(2), Real(0)},
       Real(-2),
       Real(0),
       {Real(0), Real(0)},
       true},
      {"sum below the threshold is flushed",
       {Real(1), Real(0.25)},
       Real(-(1 - 0x1p-39)),
       Real(-0.25 + 0x1p-37),
       {Real(0), Real(0)},
       true},
      {"both parts added from the old value",
       {Real(1), Real(2)},
       Real(3),
       Real(4),
       {Real(4), Real(6)},
       false},
  };
  for (const Row& row : rows) {
    Complex z = row.start;
    AddToComplex(row.re, row.im, z);
    EXPECT_EQ(z.Re, row.sum.Re) << row.what;
    EXPECT_EQ(z.Im, row.sum.Im) << row.what;
    EXPECT_EQ(IsReal(z), row.real) << row.what;
  }
}

// One bad part spoils both, whichever it is, so a value whose imaginary part was given as 0 no
// longer passes for real.
TEST_F(ComplexTest, AnOutOfRangePartMakesTheWholeValueOutOfRange) {
  const Real huge = Real(1e38) * Real(10);
  Complex a, b;
  MakeComplex(huge, Real(0), a);
  MakeComplex(Real(1), huge, b);
  for (const Complex& z : {a, b}) {
    EXPECT_FALSE(IsReal(z));
    EXPECT_TRUE(RealPart(z).IsOutOfRange());
    EXPECT_TRUE(z.Im.IsOutOfRange());
  }
  // Each operand is in range here; only the sum, 3.4e38, is not.
  Complex c = {Real(1.7e38), Real(0)};
  AddToComplex(Real(1.7e38), Real(0), c);
  EXPECT_FALSE(IsReal(c));
  EXPECT_TRUE(RealPart(c).IsOutOfRange());
}

TEST_F(ComplexTest, CubeRootKeepsTheSign) {
  struct Row {
    double x;
    double root;
  };
  const Row rows[] = {{-8, -2},
                      {27, 3},
                      {0.001, 0.1},
                      {-1e30, -1e10},
                      {1.7e38, std::cbrt(1.7e38)},
                      {3e-39, std::cbrt(3e-39)},
                      {1, 1}};
  for (const Row& row : rows) {
    // exp(ln|x| / 3): the rounding of ln|x| grows with its magnitude and
    // passes into the result as a relative error.
    const double steps = 2 + std::fabs(std::log(std::fabs(row.x)));
    // The allowance grows from 2 steps at x = 1, where the logarithm is 0, to about 90 at 1.7e38,
    // where it is about 88.
    EXPECT_TRUE(NearInSteps(CubeRoot(Real(row.x)), row.root, steps)) << "cube root of " << row.x;
  }
  // Zero has no logarithm, so it cannot take the exp(ln|x| / 3) route.
  EXPECT_EQ(CubeRoot(Real(0)).ToDouble(), 0.0);
  // The equality above would also accept -0.0, so the sign is checked separately.
  EXPECT_FALSE(std::signbit(CubeRoot(Real(0)).ToDouble()));
  EXPECT_TRUE(CubeRoot(Real::OutOfRange()).IsOutOfRange());
}

TEST_F(ComplexTest, StartUpConstants) {
  EXPECT_EQ(Pi, Real(M_PI));
  EXPECT_EQ(HalfPi + HalfPi, Pi);  // doubling is exact
  EXPECT_EQ(HalfPi * Real(2), Pi);
  const Real sqrt3 = Real(2) * HalfSqrt3;
  // Squaring doubles the relative error, hence 2 steps here against 1 for the constant itself.
  EXPECT_TRUE(NearInSteps(sqrt3 * sqrt3, 3.0, 2));
  EXPECT_TRUE(NearInSteps(HalfSqrt3, std::sqrt(3.0) / 2, 1));
}

}  // namespace

}  // namespace velmora
