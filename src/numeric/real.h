// SPDX-License-Identifier: GPL-3.0-or-later
// Real: the program's one floating type. It behaves as a six-byte real: a
// 40-bit significand (39-bit fraction and the implicit 1), magnitudes from
// 2^-128 to (2 - 2^-39) * 2^126. Every result is rounded to the nearest such
// value; results below the smallest magnitude become 0; results beyond the
// largest become the out-of-range marker, which every later operation keeps.
//
// The value is carried in a double. Each result is computed in double
// precision and rounded to 40 bits by a few integer operations on its bit
// pattern, inline, since the curve sweeps do this for every pixel, with one
// test for all the rare cases; the marker is a quiet NaN, which IEEE
// arithmetic already propagates.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora {

namespace real_bits {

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
constexpr double RoundToSixByte(double d) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  uint64_t magnitude = bits & ~kSignBit;
  magnitude += kHalfDropped - 1 + ((magnitude >> kDroppedBits) & 1);
  magnitude &= ~kDroppedMask;
  if (magnitude < kSmallestBits) return 0.0;
  if (magnitude > kLargestBits) return kMarker;
  return std::bit_cast<double>(magnitude | (bits & kSignBit));
}

// True when d lies exactly halfway between two six-byte reals: if d is an
// exact result already rounded to a double, that first rounding may have
// hidden on which side the exact value lies.
constexpr bool IsHalfway(double d) {
  return (std::bit_cast<uint64_t>(d) & kDroppedMask) == kHalfDropped;
}

// RoundToSixByte of the double result d of an operation, into `rounded`,
// unless d is one of the rare cases: halfway between two six-byte reals
// (see IsHalfway), or rounding beyond the largest magnitude (or NaN). Then
// false, and the caller decides. Away from halfway, rounding halves up is
// ties to even; both rare cases are told apart with one branch, and a tiny
// magnitude becomes +0 without one.
constexpr bool RoundUsually(double d, double& rounded) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  const uint64_t magnitude = ((bits & ~kSignBit) + kHalfDropped) & ~kDroppedMask;
  rounded = std::bit_cast<double>(magnitude < kSmallestBits ? 0 : magnitude | (bits & kSignBit));
  return ((bits & kDroppedMask) != kHalfDropped) & (magnitude <= kLargestBits);
}

}  // namespace real_bits

class Real {
 public:
  constexpr Real() = default;
  // The nearest Real to value (0 when tiny, out of range when huge).
  constexpr Real(double value)  // NOLINT(google-explicit-constructor): numbers mix freely
      : value_(real_bits::RoundToSixByte(value)) {}
  constexpr Real(int value)  // NOLINT(google-explicit-constructor)
      : value_(real_bits::RoundToSixByte(static_cast<double>(value))) {}
  Real(int64_t value);  // NOLINT(google-explicit-constructor)

  // The out-of-range marker itself, for results that cannot be computed.
  static constexpr Real OutOfRange() { return Real(real_bits::kMarker); }

  constexpr double ToDouble() const { return value_; }
  constexpr bool IsOutOfRange() const { return value_ != value_; }

  friend Real operator+(Real a, Real b) { return Sum(a.value_, b.value_); }
  friend Real operator-(Real a, Real b) { return Sum(a.value_, -b.value_); }
  friend Real operator*(Real a, Real b) {
    const double p = a.value_ * b.value_;
    double rounded;
    return real_bits::RoundUsually(p, rounded) ? Exact(rounded)
                                               : RareProduct(a.value_, b.value_, p);
  }
  friend Real operator/(Real a, Real b) {
    const double q = a.value_ / b.value_;
    double rounded;
    return real_bits::RoundUsually(q, rounded) ? Exact(rounded)
                                               : RareQuotient(a.value_, b.value_, q);
  }
  // 0 - x negates exactly and keeps 0 positive.
  friend Real operator-(Real a) { return Exact(0.0 - a.value_); }
  friend Real Abs(Real x) { return Exact(std::fabs(x.value_)); }
  Real& operator+=(Real b) { return *this = *this + b; }
  Real& operator-=(Real b) { return *this = *this - b; }
  Real& operator*=(Real b) { return *this = *this * b; }
  Real& operator/=(Real b) { return *this = *this / b; }

  // Comparisons with an out-of-range operand are false (except !=).
  friend bool operator==(Real a, Real b) { return a.value_ == b.value_; }
  friend bool operator!=(Real a, Real b) { return a.value_ != b.value_; }
  friend bool operator<(Real a, Real b) { return a.value_ < b.value_; }
  friend bool operator<=(Real a, Real b) { return a.value_ <= b.value_; }
  friend bool operator>(Real a, Real b) { return a.value_ > b.value_; }
  friend bool operator>=(Real a, Real b) { return a.value_ >= b.value_; }

 private:
  // A double known to be a six-byte real already.
  static constexpr Real Exact(double value) {
    Real r;
    r.value_ = value;
    return r;
  }
  static Real Sum(double x, double y) {
    const double s = x + y;
    double rounded;
    return real_bits::RoundUsually(s, rounded) ? Exact(rounded) : RareSum(x, y, s);
  }
  // The rare cases of a double result s, p or q: halfway, resolved with its
  // exact error; beyond the largest magnitude, the marker.
  static Real RareSum(double x, double y, double s);
  static Real RareProduct(double x, double y, double p);
  static Real RareQuotient(double x, double y, double q);

  double value_ = 0.0;
};

Real Sqrt(Real x);  // out of range for x < 0
Real Ln(Real x);    // out of range for x <= 0
Real Exp(Real x);
Real Cos(Real x);
Real ArcTan(Real x);

// Marker of Int and Round for a value that has no 64-bit integer (out of
// range, or too large); it does not fit 32 bits either.
constexpr int64_t kNoInteger = INT64_MIN;
// Truncation toward zero.
int64_t Int(Real x);
// Nearest integer, halves away from zero.
int64_t Round(Real x);
constexpr bool FitsInt32(int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; }

}  // namespace velmora
