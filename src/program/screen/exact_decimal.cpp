// SPDX-License-Identifier: GPL-3.0-or-later
// Exact decimal expansion of doubles with a small base-10 big integer.
#include "program/screen/exact_decimal.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora::program {

namespace {

// A non-negative integer as decimal digits, least significant first.
using BigDecimal = std::vector<uint8_t>;

BigDecimal FromInteger(uint64_t n) {
  BigDecimal digits;
  do {
    digits.push_back(static_cast<uint8_t>(n % 10));
    n /= 10;
  } while (n != 0);
  return digits;
}

void MultiplyBy(BigDecimal& number, unsigned factor) {
  unsigned carry = 0;
  for (uint8_t& digit : number) {
    const unsigned product = digit * factor + carry;
    digit = static_cast<uint8_t>(product % 10);
    carry = product / 10;
  }
  for (; carry != 0; carry /= 10) number.push_back(static_cast<uint8_t>(carry % 10));
}

std::string MostSignificantFirst(const BigDecimal& number) {
  std::string text;
  for (auto it = number.rbegin(); it != number.rend(); ++it) text += static_cast<char>('0' + *it);
  return text;
}

// Adds one to a decimal digit string, growing it on a carry out of the top.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  // All nines: the digits become 1 followed by as many zeros.
  digits.assign(digits.size() + 1, '0');
  digits[0] = '1';
}

}  // namespace

ExactDecimal ExpandExactly(double value) {
  value = std::fabs(value);
  if (value == 0.0) return {"0", 0};
  // value = mantissa * 2^binary_exponent with an integer mantissa.
  int frexp_exponent = 0;
  const double fraction = std::frexp(value, &frexp_exponent);
  constexpr int kMantissaBits = 53;
  auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, kMantissaBits));
  int binary_exponent = frexp_exponent - kMantissaBits;
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++binary_exponent;
  }

  BigDecimal number = FromInteger(mantissa);
  int decimal_shift = 0;  // value = number * 10^decimal_shift
  if (binary_exponent >= 0) {
    for (int i = 0; i < binary_exponent; ++i) MultiplyBy(number, 2);
  } else {
    // m * 2^-k = m * 5^k / 10^k
    for (int i = 0; i < -binary_exponent; ++i) MultiplyBy(number, 5);
    decimal_shift = binary_exponent;
  }
  ExactDecimal result;
  result.digits = MostSignificantFirst(number);
  result.leading_power = static_cast<int>(result.digits.size()) - 1 + decimal_shift;
  return result;
}

std::string RoundToPower(const ExactDecimal& value, int power) {
  // Digits at powers leading_power down to power are kept.
  const int kept_count = value.leading_power - power + 1;
  if (kept_count < 0) return "0";
  const auto kept = static_cast<std::size_t>(kept_count);
  std::string kept_digits = value.digits.substr(0, kept);
  kept_digits.resize(kept, '0');
  const char next_digit = kept < value.digits.size() ? value.digits[kept] : '0';
  if (kept_digits.empty()) kept_digits = "0";
  if (next_digit >= '5') Increment(kept_digits);
  const auto first_nonzero = kept_digits.find_first_not_of('0');
  return first_nonzero == std::string::npos ? "0" : kept_digits.substr(first_nonzero);
}

}  // namespace velmora::program
