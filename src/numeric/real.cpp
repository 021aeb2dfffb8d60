// Real: arithmetic and elementary functions of the six-byte real, carried
// in a double. Every result is first computed in double precision and then
// rounded to the 40-bit significand by a few integer operations on its bit
// pattern; the range limits and the out-of-range marker (a quiet NaN, which
// IEEE arithmetic already propagates) are applied in the same step.
#include "numeric/real.h"

#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr uint64_t kSignBit = 0x8000000000000000ULL;
// A double has 52 fraction bits, the six-byte real 39: 13 are dropped.
constexpr int kDroppedBits = 13;
constexpr uint64_t kDroppedMask = (uint64_t{1} << kDroppedBits) - 1;
constexpr uint64_t kHalfDropped = uint64_t{1} << (kDroppedBits - 1);
// Magnitude bit patterns of 2^-128 and of (2 - 2^-39) * 2^126.
constexpr uint64_t kSmallestBits = uint64_t{1023 - 128} << 52;
constexpr uint64_t kLargestBits =
    (uint64_t{1023 + 126} << 52) | (((uint64_t{1} << 39) - 1) << kDroppedBits);
constexpr double kMarker = std::numeric_limits<double>::quiet_NaN();

// The six-byte real nearest to d: ties to even, tiny magnitudes (and -0)
// to +0, magnitudes beyond the largest (and NaN) to the marker.
double RoundToSixByte(double d) {
  uint64_t bits = std::bit_cast<uint64_t>(d);
  const uint64_t sign = bits & kSignBit;
  uint64_t magnitude = bits & ~kSignBit;
  magnitude += kHalfDropped - 1 + ((magnitude >> kDroppedBits) & 1);
  magnitude &= ~kDroppedMask;
  if (magnitude < kSmallestBits) return 0.0;
  if (magnitude > kLargestBits) return kMarker;
  return std::bit_cast<double>(magnitude | sign);
}

// The double d is the exact result rounded to 53 bits; error is the sign
// carrier of (exact - d), computed only when needed. When d lies exactly
// halfway between two six-byte reals, the first rounding has hidden which
// side the exact value is on: move d one double step towards it, so that the
// second rounding goes the right way.
template <typename ErrorOf>
double CorrectHalfway(double d, ErrorOf error_of) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  if ((bits & kDroppedMask) != kHalfDropped) return d;
  const double error = error_of();
  if (error == 0.0 || std::isnan(error)) return d;
  const bool away_from_zero = (error > 0.0) == (d > 0.0);
  return std::bit_cast<double>(away_from_zero ? bits + 1 : bits - 1);
}

}  // namespace

Real::Real(double value) : value_(RoundToSixByte(value)) {}

Real::Real(int value) : value_(RoundToSixByte(static_cast<double>(value))) {}

Real::Real(int64_t value) {
  // Beyond 2^53 the conversion to double rounds already; its exact error is
  // an integer that the halfway correction can use.
  // A halfway d is never 2^63 (no fraction bit is set there), so it
  // converts back to int64 safely.
  const double d = static_cast<double>(value);
  value_ = RoundToSixByte(CorrectHalfway(
      d, [value, d] { return static_cast<double>(value - static_cast<int64_t>(d)); }));
}

Real Real::OutOfRange() { return Real(kMarker); }

bool Real::IsOutOfRange() const { return std::isnan(value_); }

namespace {

// x + y rounded once to a six-byte real; the error of the double sum is
// recovered exactly (two-sum) when the halfway correction needs it.
Real SumOf(double x, double y) {
  const double s = x + y;
  return Real(CorrectHalfway(s, [x, y, s] {
    const double y_part = s - x;
    return (x - (s - y_part)) + (y - y_part);
  }));
}

}  // namespace

Real operator+(Real a, Real b) { return SumOf(a.value_, b.value_); }

Real operator-(Real a, Real b) { return SumOf(a.value_, -b.value_); }

Real operator*(Real a, Real b) {
  const double x = a.value_, y = b.value_;
  const double p = x * y;
  return Real(CorrectHalfway(p, [x, y, p] { return std::fma(x, y, -p); }));
}

Real operator/(Real a, Real b) {
  const double x = a.value_, y = b.value_;
  const double q = x / y;
  // x - q*y is exact; the exact quotient lies above q when it has the sign of y.
  return Real(CorrectHalfway(q, [x, y, q] { return std::fma(-q, y, x) * y; }));
}

// 0 - x negates exactly and keeps 0 positive.
Real operator-(Real a) { return Real(0.0 - a.value_); }

Real Abs(Real x) { return Real(std::fabs(x.ToDouble())); }

Real Sqrt(Real x) {
  const double v = x.ToDouble();
  if (v < 0.0) return Real::OutOfRange();
  const double s = std::sqrt(v);
  return Real(CorrectHalfway(s, [v, s] { return std::fma(-s, s, v); }));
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
