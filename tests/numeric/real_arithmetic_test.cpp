// SPDX-License-Identifier: GPL-3.0-or-later
// The Real arithmetic's one-branch rounding against the arithmetic written
// plainly (a halfway test, then the rounding with its own range tests) and
// against MPFR's correctly rounded 40-bit result: bit for bit on many random
// six-byte operands, drawn so that halfway results, ties, results below the
// smallest magnitude and beyond the largest all occur.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>

#include "numeric/real.h"
#include "support/case_name.h"

namespace velmora {

namespace {

constexpr double kLargest = 0x1.fffffffffep126;  // (2 - 2^-39) * 2^126
constexpr double kSmallest = 0x1p-128;

// The arithmetic as first written, each result tested for halfway and then
// rounded with the range tests of its own.
namespace plain {

double RoundNotHalfway(double d) {
  using namespace real_bits;
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  const uint64_t magnitude = ((bits & ~kSignBit) + kHalfDropped) & ~kDroppedMask;
  if (magnitude < kSmallestBits) return 0.0;
  if (magnitude > kLargestBits) return kMarker;
  return std::bit_cast<double>(magnitude | (bits & kSignBit));
}

// d moved one double step towards the exact result, which lies at `error`
// from it.
double TowardsExact(double d, double error) {
  if (error == 0.0 || std::isnan(error)) return d;
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  const bool away_from_zero = (error > 0.0) == (d > 0.0);
  return std::bit_cast<double>(away_from_zero ? bits + 1 : bits - 1);
}

double Rounded(double d, double error) {
  return real_bits::IsHalfway(d) ? real_bits::RoundToSixByte(TowardsExact(d, error))
                                 : RoundNotHalfway(d);
}

double Sum(double x, double y) {
  const double s = x + y, y_part = s - x;
  return Rounded(s, (x - (s - y_part)) + (y - y_part));
}
double Difference(double x, double y) { return Sum(x, -y); }
double Product(double x, double y) {
  const double p = x * y;
  return Rounded(p, std::fma(x, y, -p));
}
double Quotient(double x, double y) {
  const double q = x / y;
  return Rounded(q, std::fma(-q, y, x) * y);
}

}  // namespace plain

// The exact result rounded to 40 bits by MPFR, then put in range: the
// marker beyond the largest magnitude (and for NaN), +0 below the smallest.
double Correct(int (*operation)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t), double x,
               double y) {
  mpfr_t a, b, r;
  mpfr_inits2(53, a, b, static_cast<mpfr_ptr>(nullptr));
  mpfr_init2(r, 40);
  mpfr_set_d(a, x, MPFR_RNDN);
  mpfr_set_d(b, y, MPFR_RNDN);
  operation(r, a, b, MPFR_RNDN);
  const double value = mpfr_get_d(r, MPFR_RNDN);
  mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
  if (std::isnan(value) || std::fabs(value) > kLargest) return real_bits::kMarker;
  return std::fabs(value) < kSmallest ? 0.0 : value;
}

struct OperationCase {
  const char* what;
  Real (*fused)(Real, Real);
  double (*plain)(double, double);
  int (*mpfr)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
  double (*in_double)(double, double);
};

void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.what; }

// Six-byte operands: any magnitude, magnitudes near the range's ends, short
// significands (whose exact results are often ties), the second operand
// often of about the first one's size (sums that cancel), and now and then
// 0, the marker, or an end of the range.
class RealOperands {
 public:
  Real First() { return Draw(Exponent(kMinExponent, kMaxExponent)); }
  Real Second(Real first) {
    if (coin_(rng_) || first.ToDouble() == 0.0 || first.IsOutOfRange()) return First();
    const int near = std::ilogb(first.ToDouble()) + int(rng_() % 101) - 50;
    return Draw(std::clamp(near, kMinExponent, kMaxExponent));
  }

 private:
  static constexpr int kMinExponent = -128;
  static constexpr int kMaxExponent = 126;

  int Exponent(int lo, int hi) { return lo + int(rng_() % uint64_t(hi - lo + 1)); }

  Real Draw(int exponent) {
    const uint64_t kind = rng_() % 16;
    if (kind == 0) {
      const double specials[] = {0.0, kSmallest, kLargest, 1.0, real_bits::kMarker};
      return Real(specials[rng_() % 5]) * Real(coin_(rng_) ? 1 : -1);
    }
    if (kind == 1) exponent = coin_(rng_) ? Exponent(-128, -110) : Exponent(108, 126);
    uint64_t fraction = rng_() & ((uint64_t{1} << 39) - 1);
    if (kind < 6) fraction &= ~((uint64_t{1} << (rng_() % 40)) - 1);  // short significand
    const double magnitude = std::ldexp(1.0 + std::ldexp(double(fraction), -39), exponent);
    return Real(coin_(rng_) ? magnitude : -magnitude);
  }

  std::mt19937_64 rng_{1986};
  std::bernoulli_distribution coin_{0.5};
};

class RealArithmetic : public testing::TestWithParam<OperationCase> {
 protected:
  static constexpr int kPairs = 400000;
};

TEST_P(RealArithmetic, GivesThePlainAndTheCorrectlyRoundedBits) {
  const OperationCase& c = GetParam();
  RealOperands operands;
  int halfway = 0, corrected = 0, out_of_range = 0, vanished = 0;
  for (int n = 0; n < kPairs; ++n) {
    const Real a = operands.First(), b = operands.Second(a);
    const double x = a.ToDouble(), y = b.ToDouble();
    const double fused = c.fused(a, b).ToDouble();
    ASSERT_EQ(std::bit_cast<uint64_t>(fused), std::bit_cast<uint64_t>(c.plain(x, y)))
        << std::hexfloat << x << " " << c.what << " " << y;
    const double correct = Correct(c.mpfr, x, y);
    if (std::isnan(correct)) {
      ASSERT_TRUE(std::isnan(fused)) << std::hexfloat << x << " " << c.what << " " << y;
    } else {
      ASSERT_EQ(std::bit_cast<uint64_t>(fused), std::bit_cast<uint64_t>(correct))
          << std::hexfloat << x << " " << c.what << " " << y;
    }
    const double in_double = c.in_double(x, y);
    halfway += real_bits::IsHalfway(in_double);
    // Halfway in double, but not in the exact result.
    corrected += real_bits::IsHalfway(in_double) && fused != real_bits::RoundToSixByte(in_double);
    out_of_range += std::isnan(fused) && !std::isnan(x) && !std::isnan(y);
    vanished += fused == 0.0 && in_double != 0.0;
  }
  // Every rare case came up often.
  EXPECT_GT(halfway, 200) << c.what;
  EXPECT_GT(corrected, 50) << c.what;
  EXPECT_GT(out_of_range, 1000) << c.what;
  EXPECT_GT(vanished, 500) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, RealArithmetic,
    testing::Values(OperationCase{"sum", [](Real a, Real b) { return a + b; }, plain::Sum, mpfr_add,
                                  [](double x, double y) { return x + y; }},
                    OperationCase{"difference", [](Real a, Real b) { return a - b; },
                                  plain::Difference, mpfr_sub,
                                  [](double x, double y) { return x - y; }},
                    OperationCase{"product", [](Real a, Real b) { return a * b; }, plain::Product,
                                  mpfr_mul, [](double x, double y) { return x * y; }},
                    OperationCase{"quotient", [](Real a, Real b) { return a / b; }, plain::Quotient,
                                  mpfr_div, [](double x, double y) { return x / y; }}),
    NameByWhat());

}  // namespace

}  // namespace velmora
