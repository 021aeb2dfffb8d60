// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a cubic equation as a person writes it: "y^2 = x^3 - x",
// "x^3 + y^3 - 3xy = 0", "(x-2)*y^2" (no '=' means = 0), "y(x^2-1) = 1".
#pragma once

#include <cstddef>
#include <string>

#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

struct EquationError {
  // 1-based position, in characters, of the place the message is about.
  std::size_t position = 1;
  // What was expected or what is wrong there, one line, no position.
  std::string message;
};

// Parses `text` into the exact coefficients of left - right = 0. The syntax:
// numbers (12, 0.1076, .5, 1e-4, read as exact fractions), x and y (also X
// and Y), + - * / ^ and ** for powers (whole-number exponents up to 99),
// unary signs, brackets, implicit multiplication before x, y or a bracket
// ("3xy", "2(x+1)", "y(x^2-1)"), and at most one '='. The Unicode minus,
// the multiplication signs and the superscripts 2 and 3 are read as - * ^2
// ^3. Refused, with the position and what was expected: anything else, names
// other than x and y, division by zero or by an expression in x or y, 0^0, a
// degree above 3 after expansion, numbers or coefficients whose magnitude
// lies beyond 1e300 or (when not 0) below 1e-300, and an equation that holds
// at every point ("x = x"). Every input is read in bounded time and memory,
// for the reader refuses, at the place it reaches them: a text of more than
// 10,000 characters, more than 200 brackets inside one another, a number of
// more than 1000 digits or with an exponent of more than three digits, a
// product or power of degree above 12 (before terms cancel), and a part whose
// numbers, written over its common denominator, could reach 2^16384.
[[nodiscard]] bool ParseEquation(const std::string& text, ExactCubic& cubic, EquationError& error);

}  // namespace velmora::plotter
