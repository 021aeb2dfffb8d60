// Real: the rare halfway cases of the arithmetic, the integer conversions
// and the elementary functions, each rounded to a six-byte real.
#include "numeric/real.h"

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

Real Ln(Real x) {
  const double v = x.ToDouble();
  if (!(v > 0.0)) return Real::OutOfRange();
  return Real(std::log(v));
}

Real Exp(Real x) { return Real(std::exp(x.ToDouble())); }

Real Cos(Real x) { return Real(std::cos(x.ToDouble())); }

Real ArcTan(Real x) { return Real(std::atan(x.ToDouble())); }

namespace {

// d as an int64, or kNoInteger when d is NaN or beyond the int64 range.
int64_t ToInt64(double d) {
  if (!(std::fabs(d) < 0x1p63)) return kNoInteger;
  return static_cast<int64_t>(d);
}

}  // namespace

int64_t Int(Real x) { return ToInt64(std::trunc(x.ToDouble())); }

int64_t Round(Real x) { return ToInt64(std::round(x.ToDouble())); }
