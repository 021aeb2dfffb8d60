// SPDX-License-Identifier: GPL-3.0-or-later
// The number syntax of typed text and its conversion to the nearest Real.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "program/screen/exact_decimal.h"
#include "program/screen/real_io.h"

namespace velmora::program {

namespace {

constexpr int kMaxExponentMagnitude = 63;

// A typed number taken apart: value = digits * 10^exponent.
struct DecimalNumber {
  bool negative = false;
  std::string digits;  // every digit typed before and after the point
  int exponent = 0;
};

bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// Reads a run of digits from text at pos.
std::string TakeDigits(const std::string& text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// Leading blanks, optional sign, digits with an optional point, optional
// exponent (E or e, optional sign, digits, magnitude at most 63), nothing after.
[[nodiscard]] bool ParseNumber(const std::string& text, DecimalNumber& number) {
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string::npos) return false;
  if (text[pos] == '+' || text[pos] == '-') number.negative = text[pos++] == '-';
  const std::string integer_digits = TakeDigits(text, pos);
  std::string fraction_digits;
  if (pos < text.size() && text[pos] == '.') fraction_digits = TakeDigits(text, ++pos);
  if (integer_digits.empty() && fraction_digits.empty()) return false;
  number.digits = integer_digits + fraction_digits;
  number.exponent = -static_cast<int>(fraction_digits.size());

  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool negative_exponent = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negative_exponent = text[pos++] == '-';
    }
    const std::string exponent_digits = TakeDigits(text, pos);
    if (exponent_digits.empty()) return false;
    const auto first_nonzero = exponent_digits.find_first_not_of('0');
    const std::string significant =
        first_nonzero == std::string::npos ? "0" : exponent_digits.substr(first_nonzero);
    if (significant.size() > 2 || std::stoi(significant) > kMaxExponentMagnitude) return false;
    const int exponent = std::stoi(significant);
    number.exponent += negative_exponent ? -exponent : exponent;
  }
  return pos == text.size();
}

// Compares digits * 10^exponent with an exactly expanded value: <0, 0 or >0.
int CompareExactly(const DecimalNumber& number, const ExactDecimal& other) {
  const auto first_nonzero = number.digits.find_first_not_of('0');
  if (first_nonzero == std::string::npos) return other.digits == "0" ? 0 : -1;
  std::string digits = number.digits.substr(first_nonzero);
  const int leading_power = static_cast<int>(digits.size()) - 1 + number.exponent;
  if (leading_power != other.leading_power) return leading_power < other.leading_power ? -1 : 1;
  std::string other_digits = other.digits;
  const std::size_t length = std::max(digits.size(), other_digits.size());
  digits.resize(length, '0');
  other_digits.resize(length, '0');
  return digits.compare(other_digits);
}

// The Real nearest to the number. The nearest double is found first; when
// that double lies exactly halfway between two Reals, the exact value
// decides which one is nearer.
Real NearestReal(const DecimalNumber& number) {
  const std::string text = number.digits + "e" + std::to_string(number.exponent);
  double magnitude = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond every double: far beyond the Real range, or far below it.
    magnitude = CompareExactly(number, ExpandExactly(1.0)) > 0 ? HUGE_VAL : 0.0;
  }
  Real nearest = magnitude;
  if (!nearest.IsOutOfRange() && std::isfinite(magnitude)) {
    const double rounded = nearest.ToDouble();
    if (rounded != magnitude) {
      // The Real on the other side of magnitude, at the same distance if
      // magnitude is a halfway point.
      const Real other = 2.0 * magnitude - rounded;
      if (!other.IsOutOfRange() && other.ToDouble() == 2.0 * magnitude - rounded) {
        const int side = CompareExactly(number, ExpandExactly(magnitude));
        const bool other_is_above = other.ToDouble() > rounded;
        if ((side > 0 && other_is_above) || (side < 0 && !other_is_above)) nearest = other;
      }
    }
  }
  return number.negative ? -nearest : nearest;
}

}  // namespace

bool TextToReal(const std::string& text, Real& value) {
  DecimalNumber number;
  if (!ParseNumber(text, number)) return false;
  const Real converted = NearestReal(number);
  if (converted.IsOutOfRange()) return false;
  value = converted;
  return true;
}

}  // namespace velmora::program
