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

namespace {

std::string DigitsOf(const fmpz_t n) {
  char* text = fmpz_get_str(nullptr, 10, n);
  std::string digits(text);
  flint_free(text);
  return digits;
}

}  // namespace

Fraction FractionOf(const ExactRational& value) {
  Fraction q;
  fmpz_set_str(fmpq_numref(q.p), value.numerator.c_str(), 10);
  fmpz_set_str(fmpq_denref(q.p), value.denominator.c_str(), 10);
  fmpq_canonicalise(q.p);
  return q;
}

ExactRational ToExactRational(const fmpq_t q) {
  return {DigitsOf(fmpq_numref(q)), DigitsOf(fmpq_denref(q))};
}

namespace {

// q rounded to nearest with a significand of `bits` bits, as a double.
double Rounded(const ExactRational& value, slong bits) {
  const Fraction q = FractionOf(value);
  arf_t a;
  arf_init(a);
  arf_fmpz_div_fmpz(a, fmpq_numref(q.p), fmpq_denref(q.p), bits, ARF_RND_NEAR);
  const double d = arf_get_d(a, ARF_RND_NEAR);
  arf_clear(a);
  return d;
}

}  // namespace

ExactRational RationalOf(long value) { return {std::to_string(value), "1"}; }

bool ParseDecimal(const std::string& text, ExactRational& value) {
  const bool negative = !text.empty() && text[0] == '-';
  const size_t from = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // Widened byte by byte: a byte beyond ASCII is no digit, point or 'e', and
  // makes the text no number as it would in an equation.
  const std::u32string codes(text.begin() + from, text.end());
  const velmora::plotter::DecimalScan scan = velmora::plotter::ScanDecimal(codes);
  if (scan.fault != velmora::plotter::DecimalScan::Fault::kNone || scan.length != codes.size()) {
    return false;
  }
  const ExactRational magnitude = velmora::plotter::DecimalValue(scan);
  value = negative ? Difference(RationalOf(0), magnitude) : magnitude;
  return true;
}

double NearestDouble(const ExactRational& value) { return Rounded(value, 53); }

Real NearestReal(const ExactRational& value) {
  // A Real has a 40-bit significand; rounding to 40 bits first makes the
  // conversion of the double to Real exact (or out of range).
  return Real(Rounded(value, 40));
}

int Sign(const ExactRational& value) {
  if (value.numerator == "0") return 0;
  return value.numerator[0] == '-' ? -1 : 1;
}

ExactRational Difference(const ExactRational& a, const ExactRational& b) {
  const Fraction p = FractionOf(a), q = FractionOf(b);
  Fraction r;
  fmpq_sub(r.p, p.p, q.p);
  return ToExactRational(r.p);
}

ExactRational Sum(const ExactRational& a, const ExactRational& b) {
  const Fraction p = FractionOf(a), q = FractionOf(b);
  Fraction r;
  fmpq_add(r.p, p.p, q.p);
  return ToExactRational(r.p);
}

bool Less(const ExactRational& a, const ExactRational& b) {
  const Fraction p = FractionOf(a), q = FractionOf(b);
  return fmpq_cmp(p.p, q.p) < 0;
}
