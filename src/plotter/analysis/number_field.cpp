// SPDX-License-Identifier: GPL-3.0-or-later
// Number-field arithmetic on FLINT's fmpq_poly: reduction modulo m,
// inverses by the extended Euclidean algorithm, and Euclid's algorithm for
// polynomials over the field.
#include "plotter/analysis/number_field.h"

#include <flint/fmpq.h>

#include <cassert>

namespace velmora::plotter {

QPoly ConstantPoly(const Fraction& value) {
  QPoly c;
  fmpq_poly_set_fmpq(c.p, value.p);
  return c;
}

QPoly ConstantPoly(long value) {
  QPoly c;
  fmpq_poly_set_si(c.p, value);
  return c;
}

QPoly GeneratorPoly() {
  QPoly a;
  fmpq_poly_set_coeff_si(a.p, 1, 1);
  return a;
}

bool IsZero(const QPoly& a) { return fmpq_poly_is_zero(a.p); }

void Trim(QPolyPoly& poly) {
  while (!poly.empty() && IsZero(poly.back())) poly.pop_back();
}

int Degree(const QPolyPoly& poly) { return static_cast<int>(poly.size()) - 1; }

NumberField FieldOf(const fmpz_poly_t irreducible) {
  assert(fmpz_poly_degree(irreducible) >= 1);
  NumberField k;
  fmpq_poly_set_fmpz_poly(k.modulus.p, irreducible);
  return k;
}

QPoly Reduce(const NumberField& k, const QPoly& a) {
  QPoly r;
  fmpq_poly_rem(r.p, a.p, k.modulus.p);
  return r;
}

QPoly Add(const NumberField& k, const QPoly& a, const QPoly& b) {
  QPoly r;
  fmpq_poly_add(r.p, a.p, b.p);
  return Reduce(k, r);
}

QPoly Subtract(const NumberField& k, const QPoly& a, const QPoly& b) {
  QPoly r;
  fmpq_poly_sub(r.p, a.p, b.p);
  return Reduce(k, r);
}

QPoly Multiply(const NumberField& k, const QPoly& a, const QPoly& b) {
  QPoly r;
  fmpq_poly_mul(r.p, a.p, b.p);
  return Reduce(k, r);
}

QPoly Inverse(const NumberField& k, const QPoly& a) {
  // s a + t m = gcd = 1, since m is irreducible and a is not a multiple of it.
  QPoly g, s, t;
  fmpq_poly_xgcd(g.p, s.p, t.p, a.p, k.modulus.p);
  return Reduce(k, s);
}

QPolyPoly InField(const NumberField& k, const QPolyPoly& poly) {
  QPolyPoly reduced;
  for (const QPoly& c : poly) reduced.push_back(Reduce(k, c));
  Trim(reduced);
  return reduced;
}

namespace {

// A pseudo-remainder of a by b (b not zero) over Q(a): that of lc(b)^k a,
// which has the same greatest common divisor with b up to a unit, and
// multiplies where a remainder would divide (an inverse in Q(a) costs most).
QPolyPoly Remainder(const NumberField& k, QPolyPoly a, const QPolyPoly& b) {
  while (Degree(a) >= Degree(b)) {
    const QPoly lead = a.back();
    const int shift = Degree(a) - Degree(b);
    for (QPoly& c : a) c = Multiply(k, c, b.back());
    for (int j = 0; j <= Degree(b); ++j) {
      a[j + shift] = Subtract(k, a[j + shift], Multiply(k, lead, b[j]));
    }
    a.pop_back();  // its coefficient is now exactly 0
    Trim(a);
  }
  return a;
}

QPolyPoly Monic(const NumberField& k, QPolyPoly a) {
  if (a.empty()) return a;
  // A nonzero constant needs no inverse (which costs most with long numbers).
  if (Degree(a) == 0) return {ConstantPoly(1)};
  const QPoly lead_inverse = Inverse(k, a.back());
  for (QPoly& c : a) c = Multiply(k, c, lead_inverse);
  return a;
}

}  // namespace

QPolyPoly Gcd(const NumberField& k, QPolyPoly a, QPolyPoly b) {
  Trim(a);
  Trim(b);
  while (!b.empty()) {
    QPolyPoly r = Remainder(k, a, b);
    a = b;
    b = r;
  }
  return Monic(k, a);
}

QPolyPoly Derivative(const NumberField& k, const QPolyPoly& poly) {
  QPolyPoly d;
  for (int j = 1; j <= Degree(poly); ++j) d.push_back(Multiply(k, ConstantPoly(j), poly[j]));
  Trim(d);
  return d;
}

QPoly Evaluate(const NumberField& k, const QPolyPoly& p, const QPoly& s, const QPoly& t) {
  QPoly sum;
  for (int j = Degree(p); j >= 0; --j) {
    // p[j](s) by Horner's rule over the coefficients of p[j].
    QPoly c;
    for (slong i = fmpq_poly_degree(p[j].p); i >= 0; --i) {
      fmpq_t q;
      fmpq_init(q);
      fmpq_poly_get_coeff_fmpq(q, p[j].p, i);
      QPoly term;
      fmpq_poly_set_fmpq(term.p, q);
      fmpq_clear(q);
      c = Add(k, Multiply(k, c, s), term);
    }
    sum = Add(k, Multiply(k, sum, t), c);
  }
  return sum;
}

}  // namespace velmora::plotter
