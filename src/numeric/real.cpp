// SPDX-License-Identifier: GPL-3.0-or-later
// Real: the rare cases of the arithmetic, the integer conversions
// and the elementary functions, each rounded to a six-byte real. The
// elementary functions lean on Boost.Multiprecision's binary floating point
// (header-only, so the web page builds it too) for the rare results that lie
// too close to a rounding boundary for the double result to decide.
#include "numeric/real.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>

namespace velmora {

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

Real Real::RareSum(double x, double y, double s) {
  // Two-sum: the exact error of the double sum.
  return Corrected(s, [x, y, s] {
    const double y_part = s - x;
    return (x - (s - y_part)) + (y - y_part);
  });
}

Real Real::RareProduct(double x, double y, double p) {
  return Corrected(p, [x, y, p] { return std::fma(x, y, -p); });
}

Real Real::RareQuotient(double x, double y, double q) {
  // x - q*y is exact; the exact quotient lies above q when it has the sign of y.
  return Corrected(q, [x, y, q] { return std::fma(-q, y, x) * y; });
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

enum class Elementary { kLn, kExp, kCos, kArcTan };

// Binary floating point with a significand of Bits bits.
template <unsigned Bits>
using Wide = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<Bits, boost::multiprecision::digit_base_2>,
    boost::multiprecision::et_off>;

// Boost's functions come within a few units of their last place of the
// magnitude their error scales with: the result for Ln, ArcTan and Exp, 1 for
// Ln near 1 and for Cos, times the argument for Exp and Cos (whose argument
// reduction loses its bits). The bound allows 2^kSlackBits such units.
constexpr int kSlackBits = 24;

// The side of h on which the exact f(v) lies (1 above, -1 below), or 0 when
// f(v) computed with Bits bits lies within its error bound of h.
template <unsigned Bits>
int SideOf(Elementary f, double v, double h) {
  using W = Wide<Bits>;
  const W x = v;
  const auto at_least_one = [](const W& w) { return w > 1 ? w : W(1); };
  W y, scale;
  switch (f) {
    case Elementary::kLn:
      y = log(x);
      scale = at_least_one(abs(y));
      break;
    case Elementary::kExp:
      y = exp(x);
      scale = abs(y) * at_least_one(abs(x));
      break;
    case Elementary::kCos:
      y = cos(x);
      scale = at_least_one(abs(x));
      break;
    case Elementary::kArcTan:
      y = atan(x);
      scale = abs(y);
      break;
  }
  const W distance = y - W(h);
  if (abs(distance) <= ldexp(scale, kSlackBits - static_cast<int>(Bits))) return 0;
  return distance > 0 ? 1 : -1;
}

// f(v) rounded once, from its exact value, to a Real (ties to even, as the
// arithmetic rounds), where d = f(v) from the C library lies next to the
// halfway point h of two Reals: the exact value lies within a few double steps
// of h, so h decides between the two. The precision grows until the side is
// certain; f(v) is exactly halfway only for arguments where it is rational
// (Exp(0), Ln(1), Cos(0), ArcTan(0)), which never come here.
Real CorrectlyRounded(Elementary f, double v, double d) {
  const uint64_t cell = std::bit_cast<uint64_t>(d) & ~real_bits::kDroppedMask;
  const double h = std::bit_cast<double>(cell | real_bits::kHalfDropped);
  int side = SideOf<128>(f, v, h);
  if (side == 0) side = SideOf<256>(f, v, h);
  if (side == 0) side = SideOf<512>(f, v, h);
  if (side == 0) side = SideOf<1024>(f, v, h);
  return Real(TowardsExact(h, side));
}

// d = f(v) from the C library, as a Real: settled exactly next to a halfway
// point, rounded directly everywhere else.
Real Rounded(double d, Elementary f, double v) {
  if (std::isfinite(d) && NearHalfway(d)) return CorrectlyRounded(f, v, d);
  return Real(d);
}

}  // namespace

Real Ln(Real x) {
  const double v = x.ToDouble();
  if (!(v > 0.0)) return Real::OutOfRange();
  return Rounded(std::log(v), Elementary::kLn, v);
}

Real Exp(Real x) {
  const double v = x.ToDouble();
  return Rounded(std::exp(v), Elementary::kExp, v);
}

Real Cos(Real x) {
  const double v = x.ToDouble();
  return Rounded(std::cos(v), Elementary::kCos, v);
}

Real ArcTan(Real x) {
  const double v = x.ToDouble();
  return Rounded(std::atan(v), Elementary::kArcTan, v);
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

}  // namespace velmora
