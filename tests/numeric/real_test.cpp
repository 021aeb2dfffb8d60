// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the six-byte Real: rounding to 40 significant bits, the range
// limits, the out-of-range marker, and the conversions to integers.
#include "numeric/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "support/numeric_checks.h"

namespace velmora {

namespace {

constexpr double kLargest = 0x1.fffffffffep126;  // (2 - 2^-39) * 2^126
// Rounding to 40 bits comes before the comparison with this limit: 2^-128 * (1 - 2^-42) rounds up
// to it and is kept, while 2^-128 * (1 - 2^-40) already fits 40 bits, stays below it and becomes
// 0.
constexpr double kSmallest = 0x1p-128;

std::string Fixed14(Real x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14f", x.ToDouble());
  return text;
}

struct StoredCase {
  const char* what;
  double input;
  double stored;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.what; }

class RealStored : public testing::TestWithParam<StoredCase> {};

TEST_P(RealStored, HoldsTheNearestSixByteValue) {
  const StoredCase& c = GetParam();
  const Real r(c.input);
  ASSERT_FALSE(r.IsOutOfRange()) << c.what;
  EXPECT_EQ(r.ToDouble(), c.stored) << c.what;
  // -0.0 == 0.0 holds, so the comparison above cannot tell the two zeros apart; the sign bit needs
  // its own check.
  EXPECT_FALSE(std::signbit(r.ToDouble()) && r.ToDouble() == 0.0) << c.what << ": zero must be +0";
}

// Near 1 the step is 2^-39, so 1 + 2^-40 is a tie between 1 (even) and 1 + 2^-39 (odd) and goes
// down. The large integer lies in [2^43, 2^44), where the step is 16: 9999999999900 / 16 =
// 624999999993.75 rounds to 624999999994, giving 9999999999904. At the top the step is 2^87, so an
// excess of 2^85 is a quarter step and falls back to kLargest.
INSTANTIATE_TEST_SUITE_P(
    Rounding, RealStored,
    testing::Values(StoredCase{"large integer", 9999999999900.0, 9999999999904.0},
                    StoredCase{"tie goes to the even neighbour below", 1 + 0x1p-40, 1.0},
                    StoredCase{"tie goes to the even neighbour above", 1 + 3 * 0x1p-40,
                               1 + 0x1p-38},
                    StoredCase{"just above a tie goes up", 1 + 0x1p-40 + 0x1p-52, 1 + 0x1p-39},
                    StoredCase{"just below a tie goes down", -(1 + 0x1p-40 - 0x1p-52), -1.0},
                    StoredCase{"rounding up carries into the exponent", 2 - 0x1p-41, 2.0},
                    StoredCase{"far below the smallest", 1e-40, 0.0},
                    StoredCase{"negative far below the smallest", -1e-40, 0.0},
                    StoredCase{"negative zero", -0.0, 0.0},
                    StoredCase{"smallest magnitude", kSmallest, kSmallest},
                    StoredCase{"smallest negative magnitude", -kSmallest, -kSmallest},
                    StoredCase{"one step below the smallest", kSmallest*(1 - 0x1p-40), 0.0},
                    StoredCase{"rounds up to the smallest", kSmallest*(1 - 0x1p-42), kSmallest},
                    StoredCase{"largest magnitude", kLargest, kLargest},
                    StoredCase{"rounds down to the largest", -(kLargest + 0x1p85), -kLargest}));

TEST(Real, NearestToAShortDecimalIsNotTheDouble) {
  const Real r(0.1076);
  EXPECT_NE(r.ToDouble(), 0.1076);
  // 0.1076 lies in [2^-4, 2^-3): the six-byte step there is 2^-43.
  EXPECT_LE(std::fabs(r.ToDouble() - 0.1076), 0x1p-44);
  EXPECT_EQ(std::fmod(r.ToDouble(), 0x1p-43), 0.0);
}

TEST(Real, NearestToPiPrintsWithFourteenDecimals) {
  EXPECT_EQ(Fixed14(Real(M_PI)), "3.14159265358830");
}

TEST(Real, IntegersConvertLikeDoubles) {
  EXPECT_EQ(Real(int64_t{9999999999900}).ToDouble(), 9999999999904.0);
  EXPECT_EQ(Real(-7).ToDouble(), -7.0);
  // 2^62 + 2^22 + 1 lies just above a tie; the conversion to double alone
  // would round to the tie and then to the even neighbour 2^62.
  EXPECT_EQ(Real(int64_t{(int64_t{1} << 62) + (int64_t{1} << 22) + 1}).ToDouble(), 0x1p62 + 0x1p23);
  EXPECT_EQ(Real(std::numeric_limits<int64_t>::max()).ToDouble(), 0x1p63);
  EXPECT_EQ(Real(std::numeric_limits<int64_t>::min()).ToDouble(), -0x1p63);
}

// Each operation's exact result lies just off a point halfway between two
// six-byte reals, so close that rounding it to a double first lands on the
// halfway point; the result must still be the nearest six-byte real.
struct HalfwayCase {
  const char* what;
  Real (*compute)();
  double nearest;
};

void PrintTo(const HalfwayCase& c, std::ostream* os) { *os << c.what; }

class RealHalfway : public testing::TestWithParam<HalfwayCase> {};

TEST_P(RealHalfway, RoundsOnceToTheNearest) {
  EXPECT_EQ(GetParam().compute().ToDouble(), GetParam().nearest) << GetParam().what;
}

// The sum is 1 + 2^-40 + 2^-60. A double near 1 has a step of 2^-52 and loses the 2^-60, which
// leaves the tie 1 + 2^-40 and then the even neighbour 1; one rounding gives 1 + 2^-39. The
// product is 1 + 2^-19 - 2^-40 - 2^-59, just below a tie, and the quotient expands to 1 + 2^-20 +
// 2^-40 + 2^-60 + ..., just above one.
INSTANTIATE_TEST_SUITE_P(
    DoubleRounding, RealHalfway,
    testing::Values(
        HalfwayCase{"sum just above a tie", [] { return Real(1.0) + Real(0x1p-40 + 0x1p-60); },
                    1 + 0x1p-39},
        HalfwayCase{"difference just below a tie",
                    [] { return Real(1 + 0x1p-38) - Real(0x1p-40 + 0x1p-60); }, 1 + 0x1p-39},
        HalfwayCase{"product just below a tie",
                    [] { return Real(1 + 0x1p-20) * Real(1 + 0x1p-20 - 0x1p-39); },
                    1 + 0x1p-19 - 0x1p-39},
        HalfwayCase{"negative product just below a tie",
                    [] { return Real(-(1 + 0x1p-20)) * Real(1 + 0x1p-20 - 0x1p-39); },
                    -(1 + 0x1p-19 - 0x1p-39)},
        HalfwayCase{"quotient just above a tie", [] { return Real(1.0) / Real(1 - 0x1p-20); },
                    1 + 0x1p-20 + 0x1p-39},
        HalfwayCase{"quotient by a negative", [] { return Real(1.0) / Real(-(1 - 0x1p-20)); },
                    -(1 + 0x1p-20 + 0x1p-39)}));

// The nearest-rounding property checked through exact residuals: for
// six-byte operands in [1, 2) the errors fma gives back are exact.
class RealNearest : public testing::Test {
 protected:
  // A double has 13 bits more than a six-byte real, so a random result ends in the exact halfway
  // pattern about once in 8192, some 24 times in this many samples. Far fewer samples could leave
  // halfway_ at 0.
  static constexpr int kSamples = 200000;

  Real Random() { return Real(1 + std::ldexp(double(bits_(rng_)), -39)); }

  // Half the distance from r to its neighbour above (upward) or below.
  static double HalfStep(double r, bool upward) {
    const double step = SixByteStep(r);
    // Below a power of two the Reals lie twice as dense: from 1.0 the next one up is 2^-39 away
    // and the next one down 2^-40, so the half steps are 2^-40 and 2^-41.
    const bool power_of_two = std::ldexp(1.0, std::ilogb(r)) == r;
    return (!upward && power_of_two ? step / 2 : step) / 2;
  }
  static bool IsEven(double r) { return std::fmod(r / SixByteStep(r), 2.0) == 0; }

  // error = exact - r, scaled by scale > 0 (exactly).
  static testing::AssertionResult WithinHalfStep(double r, double error, double scale) {
    const double half = HalfStep(r, error > 0) * scale;
    // An exact tie passes only if r is the even neighbour; with an odd r the other one should have
    // been chosen.
    if (std::fabs(error) < half || (std::fabs(error) == half && IsEven(r)))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << r << " is not the nearest: exact - r = " << error / scale;
  }

  // GoogleTest builds a new fixture for each TEST_F, so the sequence restarts from this seed,
  // Products and Quotients see the same operand pairs, and halfway_ starts at 0 again.
  std::mt19937_64 rng_{8086};
  std::uniform_int_distribution<uint64_t> bits_{0, (uint64_t{1} << 39) - 1};
  int halfway_ = 0;
};

TEST_F(RealNearest, Products) {
  for (int n = 0; n < kSamples; ++n) {
    const Real x = Random(), y = Random();
    const double r = (x * y).ToDouble();
    halfway_ += real_bits::IsHalfway(x.ToDouble() * y.ToDouble());
    // fma rounds once, after the subtraction. The 80-bit product cancels against r down to about
    // 40 bits, which a double holds exactly.
    ASSERT_TRUE(WithinHalfStep(r, std::fma(x.ToDouble(), y.ToDouble(), -r), 1))
        << x.ToDouble() << " * " << y.ToDouble();
  }
  EXPECT_GT(halfway_, 0);
}

TEST_F(RealNearest, Quotients) {
  for (int n = 0; n < kSamples; ++n) {
    const Real x = Random(), y = Random();
    const double r = (x / y).ToDouble();
    halfway_ += real_bits::IsHalfway(x.ToDouble() / y.ToDouble());
    // x - r * y equals (x / y - r) * y, so this residual is the quotient's error times y. Passing
    // y as the scale widens the bound by the same factor and avoids a division that would round.
    ASSERT_TRUE(WithinHalfStep(r, std::fma(-r, y.ToDouble(), x.ToDouble()), y.ToDouble()))
        << x.ToDouble() << " / " << y.ToDouble();
  }
  EXPECT_GT(halfway_, 0);
}

TEST_F(RealNearest, SquareRoots) {
  for (int n = 0; n < kSamples; ++n) {
    const Real a = Random() * Real(1 + (n & 1));  // [1, 4)
    const double v = a.ToDouble(), r = Sqrt(a).ToDouble();
    halfway_ += real_bits::IsHalfway(std::sqrt(v));
    // These are the halfway points around r, 41 bits wide and so exact in a double. v - above^2 <
    // 0 and v - below^2 > 0 put the root strictly between them. Strictness is right because the
    // square of an odd 41-bit number needs more than 40 bits, so the root of a Real cannot be a
    // tie.
    const double above = r + HalfStep(r, true), below = r - HalfStep(r, false);
    ASSERT_LT(std::fma(-above, above, v), 0)
        << "square root of " << v << " rounded down too far: " << r;
    ASSERT_GT(std::fma(-below, below, v), 0)
        << "square root of " << v << " rounded up too far: " << r;
  }
  EXPECT_GT(halfway_, 0);
}

TEST(Real, OutOfRangeStaysOutOfRange) {
  const Real huge = Real(1e38) * Real(10);
  ASSERT_TRUE(huge.IsOutOfRange());
  // The marker absorbs whatever it meets: even huge - huge, huge * 0 and 0 / huge keep it, so a
  // check after the last step still reveals an earlier overflow.
  const Real later[] = {
      huge + Real(1), Real(1) + huge, huge - huge, huge * Real(0), Real(0) * huge,
      huge / huge,    Real(0) / huge, -huge,       Abs(huge),      Sqrt(huge),
      Ln(huge),       Exp(huge),      Cos(huge),   ArcTan(huge),   (huge + Real(1)) - Real(1)};
  for (const Real r : later) EXPECT_TRUE(r.IsOutOfRange());
  Real sum = Real(2);
  sum += huge;
  sum -= Real(1e38);
  EXPECT_TRUE(sum.IsOutOfRange());
  // In comparisons the marker behaves like a NaN: != is true even against itself and the other
  // five operators give false, so detecting it takes IsOutOfRange().
  EXPECT_FALSE(huge == huge);
  EXPECT_TRUE(huge != huge);
  EXPECT_FALSE(huge < Real(0) || huge > Real(0) || huge <= Real(0) || huge >= Real(0));
  EXPECT_EQ(Int(huge), kNoInteger);
  EXPECT_EQ(Round(huge), kNoInteger);
}

struct MarkerCase {
  const char* what;
  Real (*compute)();
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.what; }

class RealMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(RealMarker, GivesTheMarker) {
  EXPECT_TRUE(GetParam().compute().IsOutOfRange()) << GetParam().what;
}

// The range ends below 2^127, about 1.7014e38 or e^88.03, hence Exp(89) leaves it.
// 0x1.ffffffffffp126 is 2^127 - 2^86, halfway between kLargest and 2^127; kLargest has an odd last
// bit, so the tie goes up and out.
INSTANTIATE_TEST_SUITE_P(
    Sources, RealMarker,
    testing::Values(
        MarkerCase{"product beyond the largest", [] { return Real(1e38) * Real(10); }},
        MarkerCase{"sum beyond the largest", [] { return Real(kLargest) + Real(kLargest); }},
        MarkerCase{"tie above the largest rounds to 2^127",
                   [] { return Real(0x1.ffffffffffp126); }},
        MarkerCase{"double beyond the largest", [] { return Real(1e300); }},
        MarkerCase{"infinity", [] { return Real(std::numeric_limits<double>::infinity()); }},
        MarkerCase{"NaN", [] { return Real(std::numeric_limits<double>::quiet_NaN()); }},
        MarkerCase{"division by zero", [] { return Real(1) / Real(0); }},
        MarkerCase{"zero by zero", [] { return Real(0) / Real(0); }},
        MarkerCase{"square root of a negative", [] { return Sqrt(Real(-1e-30)); }},
        MarkerCase{"logarithm of zero", [] { return Ln(Real(0)); }},
        MarkerCase{"logarithm of a negative", [] { return Ln(Real(-2)); }},
        MarkerCase{"exponential beyond the largest", [] { return Exp(Real(89)); }},
        MarkerCase{"the marker itself", [] { return Real::OutOfRange(); }}));

TEST(Real, ElementaryFunctionsGiveSixByteValues) {
  struct Row {
    Real value;
    double expected;
  };
  const Row rows[] = {{Sqrt(Real(2)), std::sqrt(2.0)},
                      {Ln(Real(10)), std::log(10.0)},
                      {Exp(Real(1)), std::exp(1.0)},
                      {Cos(Real(1)), std::cos(1.0)},
                      {ArcTan(Real(1)), M_PI / 4}};
  for (const Row& row : rows) {
    EXPECT_EQ(row.value.ToDouble(), Real(row.expected).ToDouble());
    // Fails if a function handed back its double result without cutting it to 40 bits.
    EXPECT_NE(row.value.ToDouble(), row.expected);
  }
  EXPECT_EQ(Abs(Real(-0.1076)), Real(0.1076));
  EXPECT_EQ(Sqrt(Real(0)).ToDouble(), 0.0);
  EXPECT_EQ(Exp(Real(-100)).ToDouble(), 0.0);  // below the smallest magnitude
}

struct IntegerCase {
  double value;
  int64_t truncated;
  int64_t rounded;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.value; }

class RealIntegers : public testing::TestWithParam<IntegerCase> {};

TEST_P(RealIntegers, TruncateAndRound) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(Int(Real(c.value)), c.truncated) << c.value;
  EXPECT_EQ(Round(Real(c.value)), c.rounded) << c.value;
}

// Halves go away from zero (2.5 to 3, -2.5 to -3), unlike the ties to even when a Real is stored.
// -2^63 yields kNoInteger although an int64_t could hold it, so the accepted range is symmetric
// around zero.
INSTANTIATE_TEST_SUITE_P(
    Conversions, RealIntegers,
    testing::Values(IntegerCase{2.5, 2, 3}, IntegerCase{-2.5, -2, -3}, IntegerCase{2.4999, 2, 2},
                    IntegerCase{-2.75, -2, -3}, IntegerCase{0.5, 0, 1}, IntegerCase{-0.5, 0, -1},
                    IntegerCase{0.0, 0, 0}, IntegerCase{-1e11 - 0.5, -100000000000, -100000000001},
                    IntegerCase{0x1p62 + 0x1p23, (int64_t{1} << 62) + (int64_t{1} << 23),
                                (int64_t{1} << 62) + (int64_t{1} << 23)},
                    IntegerCase{0x1p63, kNoInteger, kNoInteger},
                    IntegerCase{-0x1p63, kNoInteger, kNoInteger},
                    IntegerCase{1e30, kNoInteger, kNoInteger},
                    IntegerCase{-1.7e38, kNoInteger, kNoInteger}));

TEST(Real, FitsInt32Bounds) {
  EXPECT_TRUE(FitsInt32(Round(Real(2147483647.0))));
  EXPECT_FALSE(FitsInt32(Round(Real(2147483647.5))));
  EXPECT_TRUE(FitsInt32(Int(Real(-2147483648.0))));
  EXPECT_FALSE(FitsInt32(Int(Real(-2147483649.0))));
  // Because kNoInteger does not fit either, one FitsInt32 call after Int or Round also catches a
  // failed conversion.
  EXPECT_FALSE(FitsInt32(kNoInteger));
}

}  // namespace

}  // namespace velmora
