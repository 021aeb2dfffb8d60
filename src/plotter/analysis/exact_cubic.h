// SPDX-License-Identifier: GPL-3.0-or-later
// Exact rational numbers and cubics for the command-line plotter: the ten
// coefficients as fractions, and their roundings to double and to Real.
// Leans on FLINT for the big-integer arithmetic (kept out of this header).
#pragma once

#include <array>
#include <string>

#include "numeric/real.h"

// numerator / denominator in lowest terms, denominator > 0, both as decimal
// digit strings (the numerator with a leading '-' when negative).
struct ExactRational {
  std::string numerator = "0";
  std::string denominator = "1";
  bool operator==(const ExactRational&) const = default;
};

// The positions of the ten coefficients, in the order of CubicEquation.
enum CoefficientIndex { kX3, kXY2, kX2Y, kY3, kX2, kXY, kY2, kX1, kY1, kConst, kCoefficientCount };

// For each coefficient, the powers of x and y of its term.
constexpr std::array<std::array<int, 2>, kCoefficientCount> kCoefficientPowers = {
    {{3, 0}, {1, 2}, {2, 1}, {0, 3}, {2, 0}, {1, 1}, {0, 2}, {1, 0}, {0, 1}, {0, 0}}};

// f(x, y) = sum of coefficients[k] x^i y^j with (i, j) = kCoefficientPowers[k].
struct ExactCubic {
  std::array<ExactRational, kCoefficientCount> coefficients;
  bool operator==(const ExactCubic&) const = default;
};

// The rational of an integer.
ExactRational RationalOf(long value);
// A decimal number as typed: optional sign, then a number as an equation
// takes it (decimal_number.h: digits with an optional point, at least one
// digit, an optional exponent of e or E, optional sign, at most three
// digits), the whole text. False, value untouched, for any other text.
[[nodiscard]] bool ParseDecimal(const std::string& text, ExactRational& value);
// The double nearest to value (ties to even); +-inf beyond the double range.
double NearestDouble(const ExactRational& value);
// The Real nearest to value; the out-of-range marker beyond the Real range.
Real NearestReal(const ExactRational& value);
// The sign of value: -1, 0 or 1.
int Sign(const ExactRational& value);
// a - b, a + b and a < b, exactly.
ExactRational Difference(const ExactRational& a, const ExactRational& b);
ExactRational Sum(const ExactRational& a, const ExactRational& b);
bool Less(const ExactRational& a, const ExactRational& b);
