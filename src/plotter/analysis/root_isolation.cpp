// SPDX-License-Identifier: GPL-3.0-or-later
// Real root isolation by continued fractions: a polynomial P(y) stands for
// the roots x = (a y + b) / (c y + d) of the input with y > 0; Descartes'
// rule bounds the number of positive roots of P by the sign changes of its
// coefficients, exactly when that is 0 or 1. Otherwise P is moved past a
// lower bound of its positive roots and split into the roots above 1 and
// those below.
#include "plotter/analysis/root_isolation.h"

#include <algorithm>
#include <cassert>

namespace velmora::plotter {

namespace {

// The Moebius map x = (a y + b) / (c y + d), a, b, c, d >= 0, and the
// polynomial whose positive roots y are the input's roots x it maps.
struct Branch {
  ZPoly p;
  fmpz_t a, b, c, d;
  Branch() {
    fmpz_init_set_ui(a, 1);
    fmpz_init(b);
    fmpz_init(c);
    fmpz_init_set_ui(d, 1);
  }
  Branch(const Branch& other) : p(other.p) {
    fmpz_init_set(a, other.a);
    fmpz_init_set(b, other.b);
    fmpz_init_set(c, other.c);
    fmpz_init_set(d, other.d);
  }
  Branch& operator=(const Branch&) = delete;
  ~Branch() {
    fmpz_clear(a);
    fmpz_clear(b);
    fmpz_clear(c);
    fmpz_clear(d);
  }
};

int SignChanges(const fmpz_poly_t p) {
  int changes = 0, last = 0;
  for (slong i = 0; i <= fmpz_poly_degree(p); ++i) {
    const int sign = fmpz_sgn(p->coeffs + i);
    if (sign != 0 && last != 0 && sign != last) ++changes;
    if (sign != 0) last = sign;
  }
  return changes;
}

// An e with every positive root of p below 2^e (Kioustelidis: below
// 2 max |p_i / p_n|^(1 / (n - i)) over the coefficients p_i of the sign
// opposite to the leading p_n); p has a positive root.
slong UpperBoundExponent(const fmpz_poly_t p) {
  const slong n = fmpz_poly_degree(p);
  const fmpz* lead = p->coeffs + n;
  const slong lead_bits = static_cast<slong>(fmpz_bits(lead));
  slong most = WORD_MIN;
  for (slong i = 0; i < n; ++i) {
    const fmpz* c = p->coeffs + i;
    if (fmpz_is_zero(c) || fmpz_sgn(c) == fmpz_sgn(lead)) continue;
    // |c / lead| < 2^(bits(c) - bits(lead) + 1); the root of it rounded up.
    const slong power = static_cast<slong>(fmpz_bits(c)) - lead_bits + 1;
    const slong steps = n - i;
    const slong exponent = power >= 0 ? (power + steps - 1) / steps : -((-power) / steps);
    most = std::max(most, exponent);
  }
  return most + 1;
}

// An e with every positive root of p at least 2^e: the reciprocal of the
// bound for the roots 1/y of the reversed polynomial.
slong LowerBoundExponent(const fmpz_poly_t p) {
  ZPoly reversed;
  fmpz_poly_reverse(reversed.p, p, fmpz_poly_length(p));
  return -UpperBoundExponent(reversed.p);
}

// x = M(y + shift) with P(y + shift).
void Shift(Branch& branch, const fmpz_t shift) {
  fmpz_poly_taylor_shift(branch.p.p, branch.p.p, shift);
  fmpz_addmul(branch.b, branch.a, shift);
  fmpz_addmul(branch.d, branch.c, shift);
}

// x = M(2^e y) with P(2^e y): every coefficient p_i times 2^(e i).
void Scale(Branch& branch, slong e) {
  for (slong i = 1; i <= fmpz_poly_degree(branch.p.p); ++i) {
    fmpz_mul_2exp(branch.p.p->coeffs + i, branch.p.p->coeffs + i, static_cast<ulong>(e * i));
  }
  fmpz_mul_2exp(branch.a, branch.a, static_cast<ulong>(e));
  fmpz_mul_2exp(branch.c, branch.c, static_cast<ulong>(e));
}

OpenInterval IntervalOf(const Branch& branch) {
  OpenInterval interval;
  fmpq_set_fmpz_frac(interval.lo.p, branch.b, branch.d);
  fmpq_set_fmpz_frac(interval.hi.p, branch.a, branch.c);
  if (fmpq_cmp(interval.lo.p, interval.hi.p) > 0) fmpq_swap(interval.lo.p, interval.hi.p);
  return interval;
}

// The intervals of the positive roots of p.
std::vector<OpenInterval> PositiveRoots(const fmpz_poly_t p) {
  std::vector<OpenInterval> found;
  std::vector<Branch> pending(1);
  fmpz_poly_set(pending.back().p.p, p);
  fmpz_t one;
  fmpz_init_set_ui(one, 1);
  while (!pending.empty()) {
    Branch branch = pending.back();
    pending.pop_back();
    const int changes = SignChanges(branch.p.p);
    if (changes == 0) continue;
    // One root, in an interval that is bounded and excludes 0.
    if (changes == 1 && !fmpz_is_zero(branch.a) && !fmpz_is_zero(branch.b) &&
        !fmpz_is_zero(branch.c)) {
      found.push_back(IntervalOf(branch));
      continue;
    }
    // Past the lower bound 2^e of the positive roots in one step:
    // y -> 2^e (y + 1), scaling by a power of two being cheaper than a shift.
    const slong lower = LowerBoundExponent(branch.p.p);
    if (lower >= 1) {
      Scale(branch, lower);
      Shift(branch, one);
    }
    // The roots above 1: y -> y + 1.
    Branch above = branch;
    Shift(above, one);
    // The roots below 1: y -> 1 / (y + 1), P -> (y + 1)^n P(1 / (y + 1)).
    Branch below;
    fmpz_poly_reverse(below.p.p, branch.p.p, fmpz_poly_length(branch.p.p));
    fmpz_poly_taylor_shift(below.p.p, below.p.p, one);
    fmpz_set(below.a, branch.b);
    fmpz_add(below.b, branch.a, branch.b);
    fmpz_set(below.c, branch.d);
    fmpz_add(below.d, branch.c, branch.d);
    pending.push_back(above);
    pending.push_back(below);
  }
  fmpz_clear(one);
  return found;
}

}  // namespace

std::vector<OpenInterval> IsolateRealRoots(const fmpz_poly_t poly) {
  assert(fmpz_poly_degree(poly) >= 2);
  std::vector<OpenInterval> roots = PositiveRoots(poly);
  // The negative roots are those of p(-x), negated.
  ZPoly mirrored;
  fmpz_poly_set(mirrored.p, poly);
  for (slong i = 1; i <= fmpz_poly_degree(mirrored.p); i += 2) {
    fmpz_neg(mirrored.p->coeffs + i, mirrored.p->coeffs + i);
  }
  for (OpenInterval& interval : PositiveRoots(mirrored.p)) {
    fmpq_neg(interval.lo.p, interval.lo.p);
    fmpq_neg(interval.hi.p, interval.hi.p);
    fmpq_swap(interval.lo.p, interval.hi.p);
    roots.push_back(interval);
  }
  std::sort(roots.begin(), roots.end(), [](const OpenInterval& x, const OpenInterval& y) {
    return fmpq_cmp(x.lo.p, y.lo.p) < 0;
  });
  return roots;
}

}  // namespace velmora::plotter
