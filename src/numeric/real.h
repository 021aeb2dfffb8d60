// Real: the program's one floating type. It behaves as a six-byte real: a
// 40-bit significand (39-bit fraction and the implicit 1), magnitudes from
// 2^-128 to (2 - 2^-39) * 2^126. Every result is rounded to the nearest such
// value; results below the smallest magnitude become 0; results beyond the
// largest become the out-of-range marker, which every later operation keeps.
#pragma once

#include <cstdint>

class Real {
 public:
  constexpr Real() = default;
  // The nearest Real to value (0 when tiny, out of range when huge).
  Real(double value);   // NOLINT(google-explicit-constructor): numbers mix freely
  Real(int value);      // NOLINT(google-explicit-constructor)
  Real(int64_t value);  // NOLINT(google-explicit-constructor)

  // The out-of-range marker itself, for results that cannot be computed.
  static Real OutOfRange();

  double ToDouble() const { return value_; }
  bool IsOutOfRange() const;

  friend Real operator+(Real a, Real b);
  friend Real operator-(Real a, Real b);
  friend Real operator*(Real a, Real b);
  friend Real operator/(Real a, Real b);
  friend Real operator-(Real a);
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
  double value_ = 0.0;
};

Real Abs(Real x);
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
