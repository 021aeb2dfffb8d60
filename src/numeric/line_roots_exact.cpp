// The exact fall-back of the line roots. Every long double is a dyadic
// rational, so the line's cubic is built without rounding (Arb's arf numbers
// at exact precision), scaled to integer coefficients, split into squarefree
// factors by FLINT (which gives every root its exact multiplicity), and the
// real roots of each factor are isolated by Arb and refined until their
// enclosures are as narrow as asked. Slow next to the long double path, and
// only taken where that path cannot decide.
#include "numeric/line_roots_exact.h"

#include <acb.h>
#include <arb.h>
#include <arb_fmpz_poly.h>
#include <arf.h>
#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Refinement starts at this working precision (bits) and doubles up to the
// last one; the last is far beyond what any long double enclosure needs.
constexpr slong kFirstPrecision = 80;
constexpr slong kLastPrecision = 1 << 14;

// r := x exactly.
void SetExactly(arf_t r, long double x) {
  if (x == 0) {
    arf_zero(r);
    return;
  }
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);  // in [1/2, 1)
  // A long double has a 64-bit significand: fraction * 2^64 is an integer.
  const auto significand = static_cast<uint64_t>(std::ldexp(fraction, 64));
  arf_set_ui(r, significand);
  arf_mul_2exp_si(r, r, exponent - 64);
  if (x < 0) arf_neg(r, r);
}

// c[0] v^(n-1) + ... + c[n-1], exactly.
void EvaluateExactly(arf_t result, const long double* c, int n, const arf_t v) {
  arf_t term;
  arf_init(term);
  SetExactly(result, c[0]);
  for (int i = 1; i < n; ++i) {
    arf_mul(result, result, v, ARF_PREC_EXACT, ARF_RND_DOWN);
    SetExactly(term, c[i]);
    arf_add(result, result, term, ARF_PREC_EXACT, ARF_RND_DOWN);
  }
  arf_clear(term);
}

// x (with at most 64 significant bits) as a long double, exactly; beyond the
// long double range, the infinity of its sign or 0.
long double ToLongDouble(const arf_t x) {
  if (arf_is_zero(x)) return 0;
  fmpz_t mantissa, exponent;
  fmpz_init(mantissa);
  fmpz_init(exponent);
  arf_get_fmpz_2exp(mantissa, exponent, x);
  const bool negative = fmpz_sgn(mantissa) < 0;
  fmpz_abs(mantissa, mantissa);
  long double value;
  if (!fmpz_fits_si(exponent)) {
    value = fmpz_sgn(exponent) > 0 ? HUGE_VALL : 0;
  } else {
    const slong e = fmpz_get_si(exponent);
    const long double m = static_cast<long double>(fmpz_get_ui(mantissa));
    const slong clamped = std::clamp<slong>(e, -40000, 40000);
    value = std::ldexp(m, static_cast<int>(clamped));
  }
  fmpz_clear(mantissa);
  fmpz_clear(exponent);
  return negative ? -value : value;
}

// The long double at or below (down) or at or above (!down) x.
long double Outward(const arf_t x, bool down) {
  arf_t r;
  arf_init(r);
  arf_set_round(r, x, 64, down ? ARF_RND_FLOOR : ARF_RND_CEIL);
  long double value = ToLongDouble(r);
  // Below the normal range ldexp rounds again, possibly inward.
  if (std::fabs(value) < LDBL_MIN && !arf_is_zero(r)) {
    value = std::nextafter(value, down ? -HUGE_VALL : HUGE_VALL);
  }
  arf_clear(r);
  return value;
}

// The nearest long double to x.
long double Nearest(const arf_t x) {
  arf_t r;
  arf_init(r);
  arf_set_round(r, x, 64, ARF_RND_NEAR);
  const long double value = ToLongDouble(r);
  arf_clear(r);
  return value;
}

// Narrow enough: at most tolerance wide, or a few long double steps.
bool NarrowEnough(const LineRoot& root, long double tolerance) {
  if (std::isinf(root.Low) || std::isinf(root.High)) return true;
  const long double width = root.High - root.Low;
  const long double magnitude = std::max(std::fabs(root.Low), std::fabs(root.High));
  return width <= tolerance || width <= std::ldexp(magnitude, -59) || width <= LDBL_TRUE_MIN * 16;
}

// A real root enclosed by the ball x, of the given multiplicity.
LineRoot RootOfBall(const arb_t x, int multiplicity) {
  arf_t bound;
  arf_init(bound);
  LineRoot root;
  arb_get_lbound_arf(bound, x, kLastPrecision);
  root.Low = Outward(bound, true);
  arb_get_ubound_arf(bound, x, kLastPrecision);
  root.High = Outward(bound, false);
  root.Value = std::clamp(Nearest(arb_midref(x)), root.Low, root.High);
  root.Multiplicity = multiplicity;
  arf_clear(bound);
  return root;
}

// The real roots of the squarefree factors of poly at working precision
// prec, sorted; false when they are not yet narrow enough or do not keep
// apart.
bool CollectRoots(const fmpz_poly_factor_t factors, long double tolerance, slong prec,
                  LineRoots& roots) {
  roots.Count = 0;
  for (slong i = 0; i < factors->num; ++i) {
    fmpz_poly_t factor;
    fmpz_poly_init(factor);
    fmpz_poly_set(factor, factors->p + i);
    const int multiplicity = static_cast<int>(factors->exp[i]);
    // A root at 0 exactly is taken out first: Arb refines roots to a relative
    // accuracy, which a zero root never reaches.
    if (fmpz_poly_degree(factor) >= 1 && fmpz_is_zero(factor->coeffs)) {
      roots.Roots[roots.Count++] = {0, 0, 0, multiplicity};
      fmpz_poly_shift_right(factor, factor, 1);
    }
    const slong degree = fmpz_poly_degree(factor);
    if (degree >= 1) {
      acb_ptr found = _acb_vec_init(degree);
      arb_fmpz_poly_complex_roots(found, factor, 0, prec);
      // The real roots come first, with imaginary parts exactly 0.
      for (slong j = 0; j < degree && arb_is_zero(acb_imagref(found + j)); ++j) {
        roots.Roots[roots.Count++] = RootOfBall(acb_realref(found + j), multiplicity);
      }
      _acb_vec_clear(found, degree);
    }
    fmpz_poly_clear(factor);
  }
  std::sort(roots.Roots, roots.Roots + roots.Count,
            [](const LineRoot& a, const LineRoot& b) { return a.Value < b.Value; });
  for (int i = 0; i < roots.Count; ++i) {
    if (!NarrowEnough(roots.Roots[i], tolerance)) return false;
    if (i > 0 && roots.Roots[i - 1].High >= roots.Roots[i].Low) return false;
  }
  return true;
}

}  // namespace

void FindLineRootsExactly(const LineFamily& family, long double v, long double tolerance,
                          LineRoots& roots) {
  roots.IdenticallyZero = false;
  roots.Count = 0;

  arf_t at, coefficient[4];
  arf_init(at);
  SetExactly(at, v);
  const long double t3[1] = {family.T3};
  const long double* rows[4] = {t3, family.T2, family.T1, family.T0};
  for (int k = 0; k < 4; ++k) {
    arf_init(coefficient[k]);
    EvaluateExactly(coefficient[k], rows[k], k + 1, at);
  }

  // Integer coefficients: each m * 2^e, shifted to the smallest e.
  fmpz_t mantissa[4], exponent[4], lowest, shift;
  fmpz_init(lowest);
  fmpz_init(shift);
  bool any = false;
  for (int k = 0; k < 4; ++k) {
    fmpz_init(mantissa[k]);
    fmpz_init(exponent[k]);
    if (arf_is_zero(coefficient[k])) continue;
    arf_get_fmpz_2exp(mantissa[k], exponent[k], coefficient[k]);
    if (!any || fmpz_cmp(exponent[k], lowest) < 0) fmpz_set(lowest, exponent[k]);
    any = true;
  }
  fmpz_poly_t poly;
  fmpz_poly_init(poly);
  for (int k = 0; k < 4; ++k) {
    if (arf_is_zero(coefficient[k])) continue;
    fmpz_sub(shift, exponent[k], lowest);
    fmpz_mul_2exp(mantissa[k], mantissa[k], fmpz_get_ui(shift));
    // coefficient[0] multiplies t^3.
    fmpz_poly_set_coeff_fmpz(poly, 3 - k, mantissa[k]);
  }

  if (!any) {
    roots.IdenticallyZero = true;
  } else if (fmpz_poly_degree(poly) >= 1) {
    fmpz_poly_factor_t factors;
    fmpz_poly_factor_init(factors);
    fmpz_poly_factor_squarefree(factors, poly);
    for (slong prec = kFirstPrecision;; prec *= 2) {
      if (CollectRoots(factors, tolerance, prec, roots) || prec >= kLastPrecision) break;
    }
    fmpz_poly_factor_clear(factors);
  }

  fmpz_poly_clear(poly);
  for (int k = 0; k < 4; ++k) {
    fmpz_clear(mantissa[k]);
    fmpz_clear(exponent[k]);
    arf_clear(coefficient[k]);
  }
  fmpz_clear(lowest);
  fmpz_clear(shift);
  arf_clear(at);
}
