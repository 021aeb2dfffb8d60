// SPDX-License-Identifier: GPL-3.0-or-later
// Exact rationals: decimal text to fractions, and correctly rounded
// conversions to double and to Real, through FLINT's fmpq and arf.
#include "plotter/analysis/exact_cubic.h"

#include <arf.h>
#include <flint/fmpq.h>

#include <cctype>

#include "plotter/analysis/exact_fraction.h"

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

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

Fraction RationalOf(long numerator, unsigned long denominator) {
  Fraction q;
  fmpq_set_si(q.p, numerator, denominator);
  return q;
}

bool ParseDecimal(const std::string& text, Fraction& value) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  std::string digits;
  int scale = 0;
  while (pos < text.size() && IsDigit(text[pos])) digits += text[pos++];
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) {
      digits += text[pos++];
      --scale;
    }
  }
  if (digits.empty()) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negative_exponent = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negative_exponent = text[pos++] == '-';
    }
    std::string exponent;
    while (pos < text.size() && IsDigit(text[pos])) exponent += text[pos++];
    if (exponent.empty() || exponent.size() > 3) return false;
    scale += negative_exponent ? -std::stoi(exponent) : std::stoi(exponent);
  }
  if (pos != text.size()) return false;

  Fraction q;
  fmpz_set_str(fmpq_numref(q.p), digits.c_str(), 10);
  fmpz_t power;
  fmpz_init(power);
  fmpz_ui_pow_ui(power, 10, static_cast<ulong>(scale < 0 ? -scale : scale));
  if (scale < 0) {
    fmpz_set(fmpq_denref(q.p), power);
  } else {
    fmpz_mul(fmpq_numref(q.p), fmpq_numref(q.p), power);
  }
  fmpz_clear(power);
  if (negative) fmpz_neg(fmpq_numref(q.p), fmpq_numref(q.p));
  fmpq_canonicalise(q.p);
  value = q;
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
