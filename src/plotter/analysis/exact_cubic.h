// SPDX-License-Identifier: GPL-3.0-or-later
// Exact rational numbers and cubics for the command-line plotter: the ten
// coefficients as FLINT fractions (exact_fraction.h), decimal text read into
// fractions, their roundings to double and to Real, and the conversions of
// a cubic to and from the floating-point coefficient record.
#pragma once

#include <array>
#include <string>

#include "numeric/cubic_coefficients.h"
#include "numeric/real.h"
#include "plotter/analysis/exact_fraction.h"

namespace velmora::plotter {

// The positions of the ten coefficients, in the order of CubicEquation.
enum CoefficientIndex { kX3, kXY2, kX2Y, kY3, kX2, kXY, kY2, kX1, kY1, kConst, kCoefficientCount };

// For each coefficient, the powers of x and y of its term.
constexpr std::array<std::array<int, 2>, kCoefficientCount> kCoefficientPowers = {
    {{3, 0}, {1, 2}, {2, 1}, {0, 3}, {2, 0}, {1, 1}, {0, 2}, {1, 0}, {0, 1}, {0, 0}}};

// f(x, y) = sum of coefficients[k] x^i y^j with (i, j) = kCoefficientPowers[k].
struct ExactCubic {
  std::array<Fraction, kCoefficientCount> coefficients;
  bool operator==(const ExactCubic&) const = default;
};

// The floating-point coefficient record of f, each coefficient c given as
// round(c); and the exact cubic of a record, each coefficient c as
// exact(c). The record's terms are in the same order.
static_assert(kCoefficientCount == kCubicTermCount);
template <typename Number, typename Round>
CubicCoefficients<Number> RoundedCubic(const ExactCubic& f, Round round) {
  CubicCoefficients<Number> record{};
  for (int k = 0; k < kCoefficientCount; ++k) {
    record.*kCubicTerms<Number>[k] = round(f.coefficients[size_t(k)]);
  }
  return record;
}
template <typename Number, typename Exact>
ExactCubic ExactCubicOf(const CubicCoefficients<Number>& record, Exact exact) {
  ExactCubic f;
  for (int k = 0; k < kCoefficientCount; ++k) {
    f.coefficients[size_t(k)] = exact(record.*kCubicTerms<Number>[k]);
  }
  return f;
}

// The fraction numerator / denominator (denominator above 0), in lowest terms.
Fraction RationalOf(long numerator, unsigned long denominator = 1);
// A decimal number as typed: optional sign, then a number as an equation
// takes it (decimal_number.h: digits with an optional point, at least one
// digit, an optional exponent of e or E, optional sign, at most three
// digits), the whole text. False, value untouched, for any other text.
[[nodiscard]] bool ParseDecimal(const std::string& text, Fraction& value);
// The double nearest to value (ties to even); +-inf beyond the double range.
double NearestDouble(const Fraction& value);
// The Real nearest to value; the out-of-range marker beyond the Real range.
Real NearestReal(const Fraction& value);
// The sign of value: -1, 0 or 1.
int Sign(const Fraction& value);
// a - b, a + b and a < b, exactly.
Fraction Difference(const Fraction& a, const Fraction& b);
Fraction Sum(const Fraction& a, const Fraction& b);
bool Less(const Fraction& a, const Fraction& b);

}  // namespace velmora::plotter
