// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal number reader, and a number's exact value through FLINT:
// its digits as an integer, times or over a power of ten.
#include "plotter/analysis/decimal_number.h"

#include <flint/fmpq.h>
#include <flint/fmpz.h>

#include <cassert>

#include "plotter/analysis/exact_fraction.h"

namespace velmora::plotter {
namespace {

// Reading and arithmetic are kept apart: the scan only collects digit characters and a
// power-of-ten scale, and the conversion turns them into a reduced fraction. A caller checks the
// fault in between, and can also limit the digit count before any big-number work is done.
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

DecimalScan ScanDecimal(std::u32string_view text) {
  DecimalScan scan;
  const auto fail = [&scan](DecimalScan::Fault fault, std::size_t at) {
    scan.fault = fault;
    scan.fault_at = at;
    return scan;
  };
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) scan.digits += static_cast<char>(text[i]);
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      scan.digits += static_cast<char>(text[i]);
      // Each digit after the point lowers the scale by one: "1.25" gives digits "125" and scale
      // -2.
      --scan.scale;
    }
  }
  if (scan.digits.empty()) return fail(DecimalScan::Fault::kNoDigits, 0);
  if (i < text.size() && text[i] == '.') return fail(DecimalScan::Fault::kSecondPoint, i);
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    const bool negative = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t digits_from = j;
    int exponent = 0;
    // Stopping after three digits keeps the exponent within 999, so the int cannot overflow
    // however long the text is; a fourth digit is left for the check below.
    for (; j < text.size() && IsDigit(text[j]) && j - digits_from < 3; ++j) {
      exponent = exponent * 10 + static_cast<int>(text[j] - '0');
    }
    if (j == digits_from) return fail(DecimalScan::Fault::kNoExponentDigits, i);
    if (j < text.size() && IsDigit(text[j])) {
      return fail(DecimalScan::Fault::kLongExponent, digits_from);
    }
    // Adds to the scale left by the point: "1.25e1" goes from -2 to -1, so 125/10.
    scan.scale += negative ? -exponent : exponent;
    i = j;
    if (i < text.size() && text[i] == '.') return fail(DecimalScan::Fault::kPointAfterExponent, i);
  }
  scan.length = i;
  return scan;
}

Fraction DecimalValue(const DecimalScan& scan) {
  assert(scan.fault == DecimalScan::Fault::kNone && !scan.digits.empty());
  Fraction q;
  fmpz_set_str(fmpq_numref(q.p), scan.digits.c_str(), 10);
  fmpz_t power;
  fmpz_init_set_ui(power, 10);
  fmpz_pow_ui(power, power, static_cast<ulong>(scan.scale < 0 ? -scan.scale : scan.scale));
  if (scan.scale < 0) {
    fmpz_set(fmpq_denref(q.p), power);
  } else {
    fmpz_mul(fmpq_numref(q.p), fmpq_numref(q.p), power);
  }
  fmpz_clear(power);
  // Digits and power may share factors: "1.50" arrives as 150/100 and becomes 3/2, the lowest
  // terms FLINT's fmpq functions expect.
  fmpq_canonicalise(q.p);
  return q;
}

}  // namespace velmora::plotter
