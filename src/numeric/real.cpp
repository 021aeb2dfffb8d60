// Real: the rare halfway cases of the arithmetic, the integer conversions
// and the elementary functions, each rounded to a six-byte real. The
// elementary functions lean on MPFR for the rare results that lie too close
// to a rounding boundary for the double result to decide.
#include "numeric/real.h"

#include <mpfr.h>

#include <cmath>

namespace {

// d is the exact result rounded to a double and lies halfway between two
// six-byte reals; error has the sign of (exact - d). Moving d one double
// step towards the exact value makes the rounding to 40 bits go the right
// way.
double TowardsExact(double d, double error) {
  if (error == 0.0 || std::isnan(error)) return d;
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  const bool away_from_zero = (error > 0.0) == (d > 0.0);
  return std::bit_cast<double>(away_from_zero ? bits + 1 : bits - 1);
}

// d rounded once more to a six-byte real, correcting a halfway d first.
template <typename ErrorOf>
Real Corrected(double d, ErrorOf error_of) {
  return Real(real_bits::IsHalfway(d) ? TowardsExact(d, error_of()) : d);
}

}  // namespace

Real Real::SumAtHalfway(double x, double y, double s) {
  // Two-sum: the exact error of the double sum.
  const double y_part = s - x;
  return Real(TowardsExact(s, (x - (s - y_part)) + (y - y_part)));
}

Real Real::ProductAtHalfway(double x, double y, double p) {
  return Real(TowardsExact(p, std::fma(x, y, -p)));
}

Real Real::QuotientAtHalfway(double x, double y, double q) {
  // x - q*y is exact; the exact quotient lies above q when it has the sign of y.
  return Real(TowardsExact(q, std::fma(-q, y, x) * y));
}

Real::Real(int64_t value) {
  // Beyond 2^53 the conversion to double rounds already; its exact error is
  // an integer. A halfway d is never 2^63 (no fraction bit is set there), so
  // it converts back to int64 safely.
  const double d = static_cast<double>(value);
  *this = Corrected(d, [value, d] { return static_cast<double>(value - static_cast<int64_t>(d)); });
}

Real Sqrt(Real x) {
  const double v = x.ToDouble();
  if (v < 0.0) return Real::OutOfRange();
  const double s = std::sqrt(v);
  return Corrected(s, [v, s] { return std::fma(-s, s, v); });
}

namespace {

// The double results of the C library's log, exp, cos and atan lie within one
// double step of the exact value. Rounding such a result to 40 bits gives the
// Real nearest to the exact value unless the result lies within that step of
// a halfway point between two Reals; kSettleSteps double steps on each side
// are settled exactly, which leaves a wide margin.
constexpr uint64_t kSettleSteps = 4;

bool NearHalfway(double d) {
  const uint64_t dropped = std::bit_cast<uint64_t>(d) & real_bits::kDroppedMask;
  // Unsigned wrap-around: dropped in [half - steps, half + steps].
  return dropped - (real_bits::kHalfDropped - kSettleSteps) <= 2 * kSettleSteps;
}

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(v) rounded once, from its exact value, to the 40-bit significand of a
// Real (ties to even, as the arithmetic rounds).
double CorrectlyRounded(MpfrFunction f, double v) {
  mpfr_t argument, result;
  mpfr_init2(argument, 53);
  mpfr_init2(result, 40);
  mpfr_set_d(argument, v, MPFR_RNDN);
  f(result, argument, MPFR_RNDN);
  const double rounded = mpfr_get_d(result, MPFR_RNDN);
  mpfr_clear(argument);
  mpfr_clear(result);
  return rounded;
}

// d = f(v) from the C library, as a Real: settled by MPFR next to a halfway
// point, rounded directly everywhere else.
Real Rounded(double d, MpfrFunction f, double v) {
  if (std::isfinite(d) && NearHalfway(d)) return Real(CorrectlyRounded(f, v));
  return Real(d);
}

}  // namespace

Real Ln(Real x) {
  const double v = x.ToDouble();
  if (!(v > 0.0)) return Real::OutOfRange();
  return Rounded(std::log(v), mpfr_log, v);
}

Real Exp(Real x) {
  const double v = x.ToDouble();
  return Rounded(std::exp(v), mpfr_exp, v);
}

Real Cos(Real x) {
  const double v = x.ToDouble();
  return Rounded(std::cos(v), mpfr_cos, v);
}

Real ArcTan(Real x) {
  const double v = x.ToDouble();
  return Rounded(std::atan(v), mpfr_atan, v);
}

namespace {

// d as an int64, or kNoInteger when d is NaN or beyond the int64 range.
int64_t ToInt64(double d) {
  if (!(std::fabs(d) < 0x1p63)) return kNoInteger;
  return static_cast<int64_t>(d);
}

}  // namespace

int64_t Int(Real x) { return ToInt64(std::trunc(x.ToDouble())); }

int64_t Round(Real x) { return ToInt64(std::round(x.ToDouble())); }
