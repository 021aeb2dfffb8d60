// Number-field arithmetic on FLINT's fmpq_poly and certified evaluation at
// real roots with Arb's isolation of the roots of integer polynomials.
#include "analysis/number_field.h"

#include <acb.h>
#include <arb_fmpz_poly.h>
#include <arb_poly.h>
#include <flint/fmpq.h>

namespace {

// Enough for any sign of the small elements the analysis meets; beyond it a
// sign is taken from the last enclosure's midpoint.
constexpr slong kMostBits = 1 << 15;

// element(root) as a ball at precision `bits`.
void EvaluateBall(arb_t value, const QPoly& element, const arb_t root, slong bits) {
  arb_poly_t poly;
  arb_poly_init(poly);
  arb_poly_set_fmpq_poly(poly, element.p, bits);
  arb_poly_evaluate(value, poly, root, bits);
  arb_poly_clear(poly);
}

}  // namespace

QPoly ConstantPoly(const ExactRational& value) {
  QPoly c;
  fmpq_t q;
  fmpq_init(q);
  fmpz_set_str(fmpq_numref(q), value.numerator.c_str(), 10);
  fmpz_set_str(fmpq_denref(q), value.denominator.c_str(), 10);
  fmpq_canonicalise(q);
  fmpq_poly_set_fmpq(c.p, q);
  fmpq_clear(q);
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

// The remainder of a by b (b not zero) over Q(a).
QPolyPoly Remainder(const NumberField& k, QPolyPoly a, const QPolyPoly& b) {
  const QPoly lead_inverse = Inverse(k, b.back());
  while (Degree(a) >= Degree(b)) {
    const QPoly factor = Multiply(k, a.back(), lead_inverse);
    const int shift = Degree(a) - Degree(b);
    for (int j = 0; j <= Degree(b); ++j) {
      a[j + shift] = Subtract(k, a[j + shift], Multiply(k, factor, b[j]));
    }
    a.pop_back();  // its coefficient is now exactly 0
    Trim(a);
  }
  return a;
}

QPolyPoly Monic(const NumberField& k, QPolyPoly a) {
  if (a.empty()) return a;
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

std::vector<RealBall> RealRoots(const fmpz_poly_t squarefree, slong bits) {
  std::vector<RealBall> real;
  const slong degree = fmpz_poly_degree(squarefree);
  if (degree < 1) return real;
  acb_ptr roots = _acb_vec_init(degree);
  arb_fmpz_poly_complex_roots(roots, squarefree, 0, bits);
  // The real roots come first, ascending, with imaginary parts exactly 0.
  for (slong i = 0; i < degree && arb_is_zero(acb_imagref(roots + i)); ++i) {
    real.emplace_back();
    arb_set(real.back().p, acb_realref(roots + i));
  }
  _acb_vec_clear(roots, degree);
  return real;
}

namespace {

// Encloses the nonzero element at the root ever more tightly, from `bits`
// bits on, until `enough` says the ball in hand settles the question (or the
// precision runs out).
template <typename Enough>
void Refine(const QPoly& element, const fmpz_poly_t m, int index, slong bits, Enough enough) {
  RealBall value;
  for (; bits <= kMostBits; bits *= 2) {
    const std::vector<RealBall> roots = RealRoots(m, bits);
    EvaluateBall(value.p, element, roots[index].p, bits + 32);
    if (enough(value.p, bits * 2 > kMostBits)) return;
  }
}

}  // namespace

int SignAt(const NumberField& k, const fmpz_poly_t m, int index, const QPoly& element) {
  const QPoly e = Reduce(k, element);
  if (IsZero(e)) return 0;
  int sign = 0;
  Refine(e, m, index, 64, [&](const arb_t value, bool last) {
    if (arb_is_positive(value)) sign = 1;
    if (arb_is_negative(value)) sign = -1;
    if (sign == 0 && last) sign = arf_sgn(arb_midref(value));
    return sign != 0;
  });
  return sign;
}

double ValueAt(const NumberField& k, const fmpz_poly_t m, int index, const QPoly& element) {
  const QPoly e = Reduce(k, element);
  if (IsZero(e)) return 0.0;
  double result = 0.0;
  Refine(e, m, index, 128, [&](const arb_t value, bool) {
    result = arf_get_d(arb_midref(value), ARF_RND_NEAR);
    return arb_rel_accuracy_bits(value) >= 60;
  });
  return result + 0.0;  // never -0
}
