// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a Real on the screen: fixed notation with its
// 11-significant-digit rule, the exponent notations, RealToText and WriteReal.
#include <algorithm>
#include <cstdlib>

#include "numeric/complex.h"
#include "platform/console/crt.h"
#include "program/screen/exact_decimal.h"
#include "program/screen/real_io.h"

namespace velmora::program {

namespace {

constexpr int kSignificantDigits = 11;
constexpr int kMaxDecimals = 11;
constexpr std::size_t kShortTextLength = 13;

// x with `decimals` decimals, rounded half away from zero but never to more
// than 11 significant digits (positions beyond them are written as 0).
std::string FixedText(Real x, int decimals) {
  const ExactDecimal exact = ExpandExactly(x.ToDouble());
  const int power = std::max(-decimals, exact.leading_power - (kSignificantDigits - 1));
  // The rounded value is digits * 10^power; scale it to units of 10^-decimals.
  std::string scaled = RoundToPower(exact, power);
  if (scaled != "0") scaled.append(static_cast<std::size_t>(power + decimals), '0');
  const auto width = static_cast<std::size_t>(decimals) + 1;
  if (scaled.size() < width) scaled.insert(0, width - scaled.size(), '0');

  std::string text = x < Real(0) ? "-" : "";
  const std::size_t integer_length = scaled.size() - static_cast<std::size_t>(decimals);
  text += scaled.substr(0, integer_length);
  if (decimals > 0) {
    text += '.';
    text += scaled.substr(integer_length);
  }
  return text;
}

// |x| as "D.DDD...E+XX" with the given number of significant digits,
// rounded half away from zero.
std::string UnsignedExponentText(Real x, int significant_digits) {
  const ExactDecimal exact = ExpandExactly(x.ToDouble());
  int exponent = exact.leading_power;
  std::string digits = RoundToPower(exact, exponent - (significant_digits - 1));
  if (static_cast<int>(digits.size()) > significant_digits) {
    // Rounded up to the next power of ten: 9.99...95 becomes 1.00...0E+1.
    digits.pop_back();
    ++exponent;
  }
  if (exact.digits == "0") exponent = 0;
  digits.resize(static_cast<std::size_t>(significant_digits), '0');

  std::string text = digits.substr(0, 1);
  if (significant_digits > 1) {
    text += '.';
    text += digits.substr(1);
  }
  const int magnitude = std::abs(exponent);
  text += exponent < 0 ? "E-" : "E+";
  text += static_cast<char>('0' + magnitude / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

// The 17-character exponent notation: blank or minus sign, 11 digits.
std::string ExponentText(Real x) {
  std::string text(1, x < Real(0) ? '-' : ' ');
  return text.append(UnsignedExponentText(x, kSignificantDigits));
}

// The exponent form of at most 13 characters for values whose integer part
// alone is too long: no blank for a positive value, as many digits as fit.
std::string ShortExponentText(Real x) {
  const bool negative = x < Real(0);
  // Sign, "D.", "E+XX": what is left holds the digits after the point.
  const int decimals = static_cast<int>(kShortTextLength) - (negative ? 1 : 0) - 2 - 4;
  std::string text = negative ? "-" : "";
  return text.append(UnsignedExponentText(x, decimals + 1));
}

// The number of decimals left once trailing zeros are dropped from the text.
int DecimalsShown(const std::string& text) {
  const auto point = text.find('.');
  if (point == std::string::npos) return 0;
  const auto last_nonzero = text.find_last_not_of('0');
  return static_cast<int>(last_nonzero - point);
}

// The Real nearest to 9 999 999 999 900: the largest magnitude WriteReal shows in
// RealToText form.
const Real kLargestFixedMagnitude = 9999999999900.0;

// What is shown for the marker of a result beyond the Real range.
const std::string kOutOfRangeText = "OVERFLOW";

}  // namespace

std::string RealToText(Real x) {
  if (x.IsOutOfRange()) return kOutOfRangeText;
  const std::string kept = FixedText(x, kMaxDecimals).substr(0, kShortTextLength);
  const std::string text = FixedText(x, DecimalsShown(kept));
  return text.size() <= kShortTextLength ? text : ShortExponentText(x);
}

void WriteReal(Real x) {
  const Real magnitude = Abs(x);
  if (x != Real(0) && (magnitude < Epsilon || magnitude > kLargestFixedMagnitude)) {
    Write(ExponentText(x));
  } else {
    Write(RealToText(x));
  }
}

}  // namespace velmora::program
