// SPDX-License-Identifier: GPL-3.0-or-later
// Exact rationals: signed decimal text to fractions (the number itself read
// by decimal_number.h, as in equations), and correctly rounded conversions
// to double and to Real, through FLINT's fmpq and arf.
#include "plotter/analysis/exact_cubic.h"

#include <arf.h>
#include <flint/fmpq.h>

#include <string>

#include "plotter/analysis/decimal_number.h"
#include "plotter/analysis/exact_fraction.h"

namespace velmora::plotter {

std::string DecimalText(const fmpz_t n) {
  char* text = fmpz_get_str(nullptr, 10, n);
  std::string digits(text);
  flint_free(text);
  return digits;
}

namespace {

// q rounded to nearest with a significand of `bits` bits, as a double.
double Rounded(const Fraction& value, slong bits) {
  arf_t a;
  arf_init(a);
  arf_fmpz_div_fmpz(a, fmpq_numref(value.p), fmpq_denref(value.p), bits, ARF_RND_NEAR);
  const double d = arf_get_d(a, ARF_RND_NEAR);
  arf_clear(a);
  return d;
}

}  // namespace

Fraction RationalOf(long numerator, unsigned long denominator) {
  Fraction q;
  fmpq_set_si(q.p, numerator, denominator);
  return q;
}

bool ParseDecimal(const std::string& text, Fraction& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const size_t from = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // Widened byte by byte: a byte beyond ASCII is no digit, point or 'e', and
  // makes the text no number as it would in an equation.
  const std::u32string codes(text.begin() + from, text.end());
  const velmora::plotter::DecimalScan scan = velmora::plotter::ScanDecimal(codes);
  if (scan.fault != velmora::plotter::DecimalScan::Fault::kNone || scan.length != codes.size()) {
    return false;
  }
  const Fraction magnitude = velmora::plotter::DecimalValue(scan);
  value = negative ? Difference(RationalOf(0), magnitude) : magnitude;
  return true;
}

double NearestDouble(const Fraction& value) { return Rounded(value, 53); }

Real NearestReal(const Fraction& value) {
  // A Real has a 40-bit significand; rounding to 40 bits first makes the
  // conversion of the double to Real exact (or out of range).
  return Real(Rounded(value, 40));
}

int Sign(const Fraction& value) { return fmpq_sgn(value.p); }

Fraction Difference(const Fraction& a, const Fraction& b) {
  Fraction r;
  fmpq_sub(r.p, a.p, b.p);
  return r;
}

Fraction Sum(const Fraction& a, const Fraction& b) {
  Fraction r;
  fmpq_add(r.p, a.p, b.p);
  return r;
}

bool Less(const Fraction& a, const Fraction& b) { return fmpq_cmp(a.p, b.p) < 0; }

}  // namespace velmora::plotter
