// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader of velmora-plot's decimal numbers, for the equation reader
// (a number inside an equation, whose sign is an operator) and for the
// region's numbers on the command line (ParseDecimal, with its own sign):
// digits with an optional point (at least one digit), then an optional
// exponent (e or E, an optional sign, at most three digits).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

// What ScanDecimal found at the start of a text.
struct DecimalScan {
  enum class Fault {
    kNone,
    kNoDigits,            // no digit before the exponent ("." or "e5")
    kSecondPoint,         // "1.2.3"
    kNoExponentDigits,    // "1e" or "1e+" without a digit after it
    kLongExponent,        // "1e1000"
    kPointAfterExponent,  // "1e5.2"
  };
  Fault fault = Fault::kNone;
  // kNone: the characters of the number; the text may go on after it.
  std::size_t length = 0;
  // Otherwise: the offset of the character the fault is about (the point,
  // the 'e', the first digit of the exponent).
  std::size_t fault_at = 0;
  // The digits before the exponent, without the point, kept even when the
  // exponent is at fault; the number is digits x 10^scale.
  std::string digits;
  int scale = 0;
};

// Reads an unsigned decimal number at the start of `text`, as far as it
// goes: a character that cannot continue it ends it (in "2x", "2" is the
// number), but one that makes it wrong ("1.2.3", "1e", "1e5.") is a fault.
// Characters beyond the ASCII range end a number like any other.
[[nodiscard]] DecimalScan ScanDecimal(std::u32string_view text);

// The exact value of a number that ScanDecimal read without a fault
// (asserted).
Fraction DecimalValue(const DecimalScan& scan);

}  // namespace velmora::plotter
