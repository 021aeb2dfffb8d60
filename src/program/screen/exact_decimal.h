// SPDX-License-Identifier: GPL-3.0-or-later
// The exact decimal expansion of a double and its rounding to a power of
// ten, half away from zero. Every Real is exactly a double, so its decimal
// text can be produced digit by digit with no rounding error of its own.
#pragma once

#include <string>

namespace velmora::program {

struct ExactDecimal {
  // The significant digits of |value| ("0" for zero), no leading zeros.
  std::string digits;
  // The power of ten of the first digit (0 for zero).
  int leading_power = 0;
};

// The exact expansion of a finite value.
ExactDecimal ExpandExactly(double value);

// The decimal digits of the integer nearest to |value| / 10^power, halves
// away from zero ("0" when it rounds to nothing).
std::string RoundToPower(const ExactDecimal& value, int power);

}  // namespace velmora::program
