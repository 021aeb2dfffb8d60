// SPDX-License-Identifier: GPL-3.0-or-later
// Ln, Exp, Cos and ArcTan of the Real type round to the nearest six-byte
// real, like the arithmetic: checked against MPFR at 256 bits rounded once
// to 40 bits, on seeded random arguments and, above all, on arguments whose
// double result lies within a few steps of a point halfway between two
// Reals, where rounding the double result alone can go the wrong way.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <string>

#include "numeric/real.h"
#include "support/case_name.h"

namespace velmora {

namespace {

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) computed at 256 bits, then rounded once to a 40-bit significand;
// magnitudes below the smallest Real are 0.
double Reference(MpfrFunction f, double x) {
  mpfr_t in, out;
  mpfr_init2(in, 53);
  mpfr_init2(out, 256);
  mpfr_set_d(in, x, MPFR_RNDN);
  f(out, in, MPFR_RNDN);
  mpfr_prec_round(out, 40, MPFR_RNDN);
  double r = mpfr_get_d(out, MPFR_RNDN);
  mpfr_clear(in);
  mpfr_clear(out);
  if (std::fabs(r) < 0x1p-128) r = 0;
  return r;
}

// Within `steps` double steps of a halfway point between two Reals.
bool NearHalfway(double d, int steps) {
  const uint64_t dropped = std::bit_cast<uint64_t>(d) & real_bits::kDroppedMask;
  const int64_t from_half = int64_t(dropped) - int64_t(real_bits::kHalfDropped);
  return from_half >= -steps && from_half <= steps;
}

struct FunctionCase {
  const char* what;
  Real (*real)(Real);
  double (*library)(double);
  MpfrFunction mpfr;
  // Random arguments: a sign (or none), then a magnitude 10^u for u uniform
  // in [lo, hi].
  bool both_signs;
  double lo, hi;
};

void PrintTo(const FunctionCase& c, std::ostream* out) { *out << c.what; }

double Log(double x) { return std::log(x); }
double Expo(double x) { return std::exp(x); }
double Cosine(double x) { return std::cos(x); }
double Atan(double x) { return std::atan(x); }

class RealFunctions : public testing::TestWithParam<FunctionCase> {
 protected:
  Real RandomArgument() {
    const FunctionCase& c = GetParam();
    const double magnitude =
        std::pow(10.0, std::uniform_real_distribution<double>(c.lo, c.hi)(rng_));
    const bool negative = c.both_signs && (rng_() & 1);
    return Real(negative ? -magnitude : magnitude);
  }
  std::mt19937_64 rng_{286};
};

TEST_P(RealFunctions, RoundRandomArgumentsToTheNearest) {
  const FunctionCase& c = GetParam();
  for (int n = 0; n < 10000; ++n) {
    const Real x = RandomArgument();
    ASSERT_EQ(c.real(x).ToDouble(), Reference(c.mpfr, x.ToDouble()))
        << c.what << "(" << x.ToDouble() << ")";
  }
}

TEST_P(RealFunctions, RoundArgumentsNextToAHalfwayPointToTheNearest) {
  const FunctionCase& c = GetParam();
  int found = 0, naive_wrong = 0;
  for (int n = 0; found < 400 && n < 10000000; ++n) {
    const Real x = RandomArgument();
    const double d = c.library(x.ToDouble());
    if (!std::isfinite(d) || !NearHalfway(d, 2)) continue;
    ++found;
    const double expected = Reference(c.mpfr, x.ToDouble());
    // Rounding the double result alone, as a plain conversion does.
    naive_wrong += Real(d).ToDouble() != expected;
    ASSERT_EQ(c.real(x).ToDouble(), expected)
        << c.what << "(" << x.ToDouble() << "), double result " << d;
  }
  ASSERT_EQ(found, 400);
  // The arguments do reach the cases that plain rounding gets wrong.
  EXPECT_GT(naive_wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Functions, RealFunctions,
                         testing::Values(FunctionCase{"Ln", Ln, Log, mpfr_log, false, -30, 30},
                                         FunctionCase{"Exp", Exp, Expo, mpfr_exp, true, -6, 1.94},
                                         FunctionCase{"Cos", Cos, Cosine, mpfr_cos, true, -6, 6},
                                         FunctionCase{"ArcTan", ArcTan, Atan, mpfr_atan, true, -6,
                                                      6}),
                         NameByWhat());

}  // namespace

}  // namespace velmora
