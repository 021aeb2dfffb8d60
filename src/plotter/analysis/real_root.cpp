// SPDX-License-Identifier: GPL-3.0-or-later
// Isolated real roots of irreducible integer polynomials: isolated once by
// continued fractions (root_isolation.h), then narrowed by cuts at rational
// points, each checked by the exact sign of m there (FLINT), Newton's
// method only proposing where to cut. Signs of elements are certified by
// Arb balls over the interval, or decided by the Sturm-Tarski theorem.
#include "plotter/analysis/real_root.h"

#include <arb_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plotter/analysis/root_isolation.h"

namespace velmora::plotter {

namespace {

// Up to this many bits of the root, a sign is read off a ball; past it the
// element is so small against its terms that the exact count is cheaper.
constexpr slong kBallBits = 1 << 12;
// Past this many bits, a value (never a sign) is that of the last ball.
constexpr slong kMostBits = 1 << 20;
// A value smaller than this power of two rounds to the double 0.
constexpr slong kBelowDoubles = -1080;
// A value larger than this power of two rounds to an infinity.
constexpr slong kBeyondDoubles = 1025;

using ArbPoly = Owned<arb_poly_struct, arb_poly_init, arb_poly_clear, arb_poly_set>;

int SignOf(const fmpq_t q) { return fmpq_sgn(q); }

// The sign of m at the rational q.
int SignOfMinimalAt(const RealRoot& root, const fmpq_t q) {
  Fraction value;
  fmpz_poly_evaluate_fmpq(value.p, root.m.p, q);
  return SignOf(value.p);
}

// Keeps the half of the interval, cut at q (lo < q < hi), that holds the root.
void Cut(RealRoot& root, const fmpq_t q) {
  if (SignOfMinimalAt(root, q) == root.sign_at_lo) {
    fmpq_set(root.lo.p, q);
  } else {
    fmpq_set(root.hi.p, q);
  }
}

bool Inside(const RealRoot& root, const fmpq_t q) {
  return fmpq_cmp(root.lo.p, q) < 0 && fmpq_cmp(q, root.hi.p) < 0;
}

Fraction Width(const RealRoot& root) {
  Fraction width;
  fmpq_sub(width.p, root.hi.p, root.lo.p);
  return width;
}

// Roughly log2(|a| / (hi - lo)): how many leading bits of the root the
// interval fixes; negative while it holds 0.
slong KnownBits(const RealRoot& root) {
  if (fmpq_sgn(root.lo.p) != fmpq_sgn(root.hi.p)) return -1;
  Fraction nearest, ratio;
  if (fmpq_sgn(root.lo.p) > 0) {
    fmpq_set(nearest.p, root.lo.p);
  } else {
    fmpq_neg(nearest.p, root.hi.p);
  }
  fmpq_div(ratio.p, nearest.p, Width(root).p);
  return static_cast<slong>(fmpz_bits(fmpq_numref(ratio.p))) -
         static_cast<slong>(fmpz_bits(fmpq_denref(ratio.p))) - 1;
}

void IntervalBall(arb_t ball, const RealRoot& root, slong prec) {
  RealBall hi;
  arb_set_fmpq(ball, root.lo.p, prec);
  arb_set_fmpq(hi.p, root.hi.p, prec);
  arb_union(ball, ball, hi.p, prec);
}

// One Newton step from the interval's middle proposes where the root is to
// about twice the known bits (at most `bits`); the interval is then cut at
// both ends of that guess, so that it narrows whether the guess holds or not.
void NewtonCuts(RealRoot& root, slong known, slong bits) {
  const slong aim = std::min(bits, 2 * known + 2);
  const slong prec = 2 * aim + 64;
  ArbPoly m;
  arb_poly_set_fmpz_poly(m.p, root.m.p, prec);
  RealBall middle, value, slope, guess;
  Fraction mid;
  fmpq_add(mid.p, root.lo.p, root.hi.p);
  fmpq_div_2exp(mid.p, mid.p, 1);
  arb_set_fmpq(middle.p, mid.p, prec);
  arb_poly_evaluate2(value.p, slope.p, m.p, middle.p, prec);
  if (arb_contains_zero(slope.p)) return;
  arb_div(guess.p, value.p, slope.p, prec);
  arb_sub(guess.p, middle.p, guess.p, prec);
  if (!arb_is_finite(guess.p) || arf_is_zero(arb_midref(guess.p))) return;
  // The guess's half width: 2^(e - aim - 2) <= |guess| 2^-(aim + 1).
  const slong exponent = arf_abs_bound_lt_2exp_si(arb_midref(guess.p));
  arf_t half, end;
  arf_init(half);
  arf_init(end);
  arf_one(half);
  arf_mul_2exp_si(half, half, exponent - aim - 2);
  for (int side : {-1, 1}) {
    if (side < 0) {
      arf_sub(end, arb_midref(guess.p), half, ARF_PREC_EXACT, ARF_RND_DOWN);
    } else {
      arf_add(end, arb_midref(guess.p), half, ARF_PREC_EXACT, ARF_RND_DOWN);
    }
    Fraction q;
    arf_get_fmpq(q.p, end);
    if (Inside(root, q.p)) Cut(root, q.p);
  }
  arf_clear(half);
  arf_clear(end);
}

// Where to halve the interval: at its middle, or, for ends of one sign far
// apart in size, at the power of two halfway between their exponents, so
// that a root of any size is reached in steps linear in the bits it has.
void MiddleCut(fmpq_t cut, const RealRoot& root) {
  const int sign = fmpq_sgn(root.lo.p);
  if (sign != 0 && sign == fmpq_sgn(root.hi.p)) {
    const auto exponent = [](const fmpq_t q) {
      return static_cast<slong>(fmpz_bits(fmpq_numref(q))) -
             static_cast<slong>(fmpz_bits(fmpq_denref(q)));
    };
    const slong lo = exponent(root.lo.p), hi = exponent(root.hi.p);
    if (std::abs(hi - lo) >= 4) {
      fmpq_set_si(cut, sign, 1);
      const slong middle = (lo + hi) / 2;
      if (middle >= 0) {
        fmpq_mul_2exp(cut, cut, static_cast<ulong>(middle));
      } else {
        fmpq_div_2exp(cut, cut, static_cast<ulong>(-middle));
      }
      if (Inside(root, cut)) return;
    }
  }
  fmpq_add(cut, root.lo.p, root.hi.p);
  fmpq_div_2exp(cut, cut, 1);
}

// Narrows the interval until it fixes `bits` leading bits of the root.
// Each round at least halves it, so the rounds are bounded by the bits won.
void Narrow(RealRoot& root, slong bits) {
  if (root.sign_at_lo == 0) return;
  for (slong known = KnownBits(root); known < bits; known = KnownBits(root)) {
    const Fraction before = Width(root);
    if (known >= 8) NewtonCuts(root, known, bits);
    Fraction half = before;
    fmpq_div_2exp(half.p, half.p, 1);
    if (fmpq_cmp(Width(root).p, half.p) > 0) {
      Fraction cut;
      MiddleCut(cut.p, root);
      Cut(root, cut.p);
    }
  }
}

// element(a) for every a of the interval, at precision `prec`.
void ElementBall(arb_t value, const QPoly& element, const RealRoot& root, slong prec) {
  RealBall a;
  IntervalBall(a.p, root, prec);
  ArbPoly poly;
  arb_poly_set_fmpq_poly(poly.p, element.p, prec);
  arb_poly_evaluate(value, poly.p, a.p, prec);
}

// The positive multiple of q with coprime integer coefficients: the same
// signs everywhere, and no growth of the numbers along a remainder sequence.
ZPoly PositivePrimitive(const QPoly& q) {
  ZPoly z;
  fmpq_poly_get_numerator(z.p, q.p);
  fmpz_t content;
  fmpz_init(content);
  fmpz_poly_content(content, z.p);
  if (!fmpz_is_zero(content)) fmpz_poly_scalar_divexact_fmpz(z.p, z.p, content);
  fmpz_clear(content);
  return z;
}

// The sign changes along the sequence at q, zeros skipped.
int SignChanges(const std::vector<ZPoly>& sequence, const fmpq_t q) {
  int changes = 0, last = 0;
  for (const ZPoly& s : sequence) {
    Fraction value;
    fmpz_poly_evaluate_fmpq(value.p, s.p, q);
    const int sign = SignOf(value.p);
    if (sign != 0 && last != 0 && sign != last) ++changes;
    if (sign != 0) last = sign;
  }
  return changes;
}

// The Sturm-Tarski theorem: along the signed remainder sequence of m and
// r = m' e mod m, the sign changes at lo minus those at hi count the roots
// of m between them where e > 0, less those where e < 0. The interval holds
// one root, neither end is a root of m, and r is not 0 (e is not a multiple
// of the irreducible m): the count is the sign of e at the root.
int ExactSign(const NumberField& k, const RealRoot& root, const QPoly& element) {
  QPoly derivative, r;
  fmpq_poly_derivative(derivative.p, k.modulus.p);
  fmpq_poly_mul(r.p, derivative.p, element.p);
  fmpq_poly_rem(r.p, r.p, k.modulus.p);
  std::vector<ZPoly> sequence = {PositivePrimitive(k.modulus), PositivePrimitive(r)};
  for (;;) {
    QPoly before, last, next;
    fmpq_poly_set_fmpz_poly(before.p, sequence[sequence.size() - 2].p);
    fmpq_poly_set_fmpz_poly(last.p, sequence.back().p);
    fmpq_poly_rem(next.p, before.p, last.p);
    if (fmpq_poly_is_zero(next.p)) break;
    fmpq_poly_neg(next.p, next.p);
    sequence.push_back(PositivePrimitive(next));
  }
  return SignChanges(sequence, root.lo.p) - SignChanges(sequence, root.hi.p);
}

// The rational c0 + c1 a of degree 1 in a, as -c0 / c1 with the sign of c1.
void LinearZero(fmpq_t zero, int& lead_sign, const QPoly& element) {
  Fraction c0, c1;
  fmpq_poly_get_coeff_fmpq(c0.p, element.p, 0);
  fmpq_poly_get_coeff_fmpq(c1.p, element.p, 1);
  fmpq_div(zero, c0.p, c1.p);
  fmpq_neg(zero, zero);
  lead_sign = SignOf(c1.p);
}

double NearestDoubleOf(const fmpq_t q) {
  arf_t a;
  arf_init(a);
  arf_set_fmpq(a, q, 53, ARF_RND_NEAR);
  const double d = arf_get_d(a, ARF_RND_NEAR);
  arf_clear(a);
  return d;
}

}  // namespace

std::vector<IrreducibleFactor> IrreducibleFactors(const QPoly& q) {
  std::vector<IrreducibleFactor> factors;
  if (fmpq_poly_degree(q.p) < 1) return factors;
  ZPoly numerator;
  fmpq_poly_get_numerator(numerator.p, q.p);
  fmpz_poly_factor_t found;
  fmpz_poly_factor_init(found);
  fmpz_poly_factor(found, numerator.p);
  for (slong i = 0; i < found->num; ++i) {
    IrreducibleFactor& factor =
        factors.emplace_back(IrreducibleFactor{ZPoly(), int(found->exp[i])});
    fmpz_poly_set(factor.m.p, found->p + i);
    if (fmpz_sgn(fmpz_poly_lead(factor.m.p)) < 0) fmpz_poly_neg(factor.m.p, factor.m.p);
  }
  fmpz_poly_factor_clear(found);
  return factors;
}

std::vector<RealRoot> RealRootsOf(const fmpz_poly_t irreducible) {
  std::vector<RealRoot> real;
  const slong degree = fmpz_poly_degree(irreducible);
  if (degree < 1) return real;
  if (degree == 1) {
    RealRoot root;
    fmpz_poly_set(root.m.p, irreducible);
    fmpq_set_fmpz_frac(root.lo.p, irreducible->coeffs + 0, irreducible->coeffs + 1);
    fmpq_neg(root.lo.p, root.lo.p);
    root.hi = root.lo;
    real.push_back(root);
    return real;
  }
  for (const OpenInterval& interval : IsolateRealRoots(irreducible)) {
    RealRoot root;
    fmpz_poly_set(root.m.p, irreducible);
    root.lo = interval.lo;
    root.hi = interval.hi;
    root.sign_at_lo = SignOfMinimalAt(root, root.lo.p);
    real.push_back(root);
  }
  return real;
}

int CompareWith(RealRoot& root, const fmpq_t q) {
  if (fmpq_cmp(q, root.lo.p) <= 0) return root.sign_at_lo == 0 ? fmpq_cmp(root.lo.p, q) : 1;
  if (fmpq_cmp(q, root.hi.p) >= 0) return -1;
  Cut(root, q);
  return fmpq_equal(root.lo.p, q) ? 1 : -1;
}

int SignAt(const NumberField& k, RealRoot& root, const QPoly& element) {
  const QPoly e = Reduce(k, element);
  const slong degree = fmpq_poly_degree(e.p);
  if (degree < 0) return 0;
  if (degree == 0) return fmpz_sgn(fmpq_poly_numref(e.p));
  if (degree == 1) {
    Fraction zero;
    int lead_sign = 0;
    LinearZero(zero.p, lead_sign, e);
    return lead_sign * CompareWith(root, zero.p);
  }
  RealBall value;
  for (slong bits = 64; bits <= kBallBits; bits *= 2) {
    Narrow(root, bits);
    ElementBall(value.p, e, root, bits + 64);
    if (arb_is_positive(value.p)) return 1;
    if (arb_is_negative(value.p)) return -1;
  }
  return ExactSign(k, root, e);
}

double ValueAt(const NumberField& k, RealRoot& root, const QPoly& element) {
  const QPoly e = Reduce(k, element);
  if (fmpq_poly_degree(e.p) <= 0) {
    Fraction constant;
    fmpq_poly_get_coeff_fmpq(constant.p, e.p, 0);
    return NearestDoubleOf(constant.p) + 0.0;
  }
  RealBall value;
  mag_t bound, lower;
  mag_init(bound);
  mag_init(lower);
  bool below_doubles = false, beyond_doubles = false;
  for (slong bits = 64; bits <= kMostBits; bits *= 2) {
    Narrow(root, bits);
    ElementBall(value.p, e, root, bits + 64);
    arb_get_mag(bound, value.p);
    arb_get_mag_lower(lower, value.p);
    below_doubles = mag_cmp_2exp_si(bound, kBelowDoubles) < 0;
    // A value certainly past the largest double is an infinity however
    // many of its bits would follow.
    beyond_doubles = mag_cmp_2exp_si(lower, kBeyondDoubles) > 0;
    if (below_doubles || beyond_doubles || arb_rel_accuracy_bits(value.p) >= 60) break;
  }
  mag_clear(bound);
  mag_clear(lower);
  if (beyond_doubles) {
    return arf_sgn(arb_midref(value.p)) > 0 ? HUGE_VAL : -HUGE_VAL;
  }
  const double result = below_doubles ? 0.0 : arf_get_d(arb_midref(value.p), ARF_RND_NEAR);
  return result + 0.0;  // never -0
}

}  // namespace velmora::plotter
