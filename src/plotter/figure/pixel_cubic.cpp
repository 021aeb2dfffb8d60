// SPDX-License-Identifier: GPL-3.0-or-later
// The cubic in pixel units, by FLINT's rationals: the substitution
// x = x0 + a k, y = y0 + b r expanded term by term with the binomial
// coefficients, then one rounding of each coefficient to 64 bits.
//
// Why one rounding is enough, and where it is not: each coefficient of the
// scaled g moves by at most 2^-64 of itself, so g moves by at most
// e = 2^-64 G, G the sum of the terms' magnitudes, G <= 10 * 16384^3 over
// the picture. Where the curve is smooth on the scale of a pixel its points
// move by e / |grad g|, far below a pixel; near a node or triple point (g
// about its m-th order terms there, of size c) they move by about
// (e / c)^(1/m), at most about 2^-21 W pixels for a picture of width W. Two
// branches that stay much closer than a pixel along a long stretch (a cusp
// or tacnode at a deep zoom) are the exception: there g is nearly a square
// on every line across them, and e could join or part them. Such lines are
// told by figure/exact_lines.h and solved exactly. The singular points, the
// critical lines and the double line come from the exact analysis of g.
#include "plotter/figure/pixel_cubic.h"

#include <arf.h>
#include <flint/fmpq.h>

#include <array>
#include <cmath>

#include "plotter/analysis/exact_fraction.h"

namespace velmora::plotter {

namespace {

// (origin + step t)^n = sum over p of powers[n][p] t^p, for n = 0 .. 3.
struct BinomialPowers {
  Fraction c[4][4];
  BinomialPowers(const fmpq_t origin, const fmpq_t step) {
    fmpq_one(c[0][0].p);
    for (int n = 1; n <= 3; ++n) {
      // (origin + step t) times the previous power.
      for (int p = 0; p <= n; ++p) {
        Fraction term;
        if (p < n) fmpq_mul(term.p, c[n - 1][p].p, origin);
        if (p > 0) fmpq_addmul(term.p, c[n - 1][p - 1].p, step);
        fmpq_set(c[n][p].p, term.p);
      }
    }
  }
};

// x0 and a of one axis: position = origin + step * pixel.
void Axis(const Fraction& low, const Fraction& high, int pixels, bool downwards, fmpq_t origin,
          fmpq_t step) {
  fmpq_sub(step, high.p, low.p);
  Fraction intervals;
  fmpq_set_si(intervals.p, pixels - 1, 1);
  fmpq_div(step, step, intervals.p);
  if (downwards) {
    fmpq_set(origin, high.p);
    fmpq_neg(step, step);
  } else {
    fmpq_set(origin, low.p);
  }
}

// The pixel where the axis' position is 0: -origin / step.
double PixelOfZero(const fmpq_t origin, const fmpq_t step) {
  Fraction t;
  fmpq_div(t.p, origin, step);
  fmpq_neg(t.p, t.p);
  return NearestDouble(t);
}

}  // namespace

ExactCubic PixelCubic(const ExactCubic& f, const PixelGrid& grid) {
  Fraction x0, a, y0, b;
  Axis(grid.region.x_min, grid.region.x_max, grid.width_px, false, x0.p, a.p);
  Axis(grid.region.y_min, grid.region.y_max, grid.height_px, true, y0.p, b.p);
  const BinomialPowers xs(x0.p, a.p), ys(y0.p, b.p);
  Fraction g[4][4];  // g[p][q]: the coefficient of k^p r^q
  for (int term = 0; term < kCoefficientCount; ++term) {
    const Fraction& c = f.coefficients[term];
    if (fmpq_is_zero(c.p)) continue;
    const auto [i, j] = kCoefficientPowers[term];
    for (int p = 0; p <= i; ++p) {
      for (int q = 0; q <= j; ++q) {
        Fraction product;
        fmpq_mul(product.p, xs.c[i][p].p, ys.c[j][q].p);
        fmpq_addmul(g[p][q].p, product.p, c.p);
      }
    }
  }
  ExactCubic pixel;
  for (int term = 0; term < kCoefficientCount; ++term) {
    const auto [p, q] = kCoefficientPowers[term];
    pixel.coefficients[term] = g[p][q];
  }
  return pixel;
}

ExactRegion PixelRegion(const PixelGrid& grid) {
  return {RationalOf(-1, 2), RationalOf(2 * grid.width_px - 1, 2), RationalOf(-1, 2),
          RationalOf(2 * grid.height_px - 1, 2)};
}

double ColumnOfZero(const PixelGrid& grid) {
  Fraction x0, a;
  Axis(grid.region.x_min, grid.region.x_max, grid.width_px, false, x0.p, a.p);
  return PixelOfZero(x0.p, a.p);
}

double RowOfZero(const PixelGrid& grid) {
  Fraction y0, b;
  Axis(grid.region.y_min, grid.region.y_max, grid.height_px, true, y0.p, b.p);
  return PixelOfZero(y0.p, b.p);
}

[[nodiscard]] bool RoundedPixelCubic(const ExactCubic& g, CurveCoefficients& curve,
                                     std::string& error) {
  // Each coefficient to 64 bits as man * 2^exp, man odd or 0.
  std::array<fmpz_t, kCoefficientCount> mantissas, exponents;
  std::array<bool, kCoefficientCount> zero{};
  slong top = 0;
  bool any = false;
  for (int k = 0; k < kCoefficientCount; ++k) {
    fmpz_init(mantissas[k]);
    fmpz_init(exponents[k]);
    const Fraction& c = g.coefficients[k];
    arf_t rounded;
    arf_init(rounded);
    arf_fmpz_div_fmpz(rounded, fmpq_numref(c.p), fmpq_denref(c.p), 64, ARF_RND_NEAR);
    zero[k] = arf_is_zero(rounded);
    if (!zero[k]) {
      arf_get_fmpz_2exp(mantissas[k], exponents[k], rounded);
      // The exponent of the leading bit: |c| lies in [2^(lead-1), 2^lead).
      const slong lead = fmpz_get_si(exponents[k]) + slong(fmpz_bits(mantissas[k]));
      top = any ? std::max(top, lead) : lead;
      any = true;
    }
    arf_clear(rounded);
  }
  // The record's fields in the order of the exact cubic's coefficients.
  const auto& fields = kCubicTerms<long double>;
  bool ok = true;
  for (int k = 0; k < kCoefficientCount; ++k) {
    curve.*fields[k] = 0;
    if (zero[k]) continue;
    const slong bits = slong(fmpz_bits(mantissas[k]));
    const slong exponent = fmpz_get_si(exponents[k]) - top;
    // The scaled coefficient lies in [2^(exponent + bits - 1), 2^(exponent + bits)).
    if (exponent + bits - 1 < -16381) {
      ok = false;
    } else {
      fmpz_t magnitude;
      fmpz_init(magnitude);
      fmpz_abs(magnitude, mantissas[k]);
      // The 64 bits as two limbs: a limb has 32 bits on a 32-bit machine
      // (the web page's WebAssembly), where one would lose the top half.
      mp_limb_t high = 0, low = 0;
      fmpz_get_uiui(&high, &low, magnitude);
      const long double whole =
          std::ldexp(static_cast<long double>(high), FLINT_BITS) + static_cast<long double>(low);
      const long double value = std::ldexp(whole, int(exponent));
      fmpz_clear(magnitude);
      curve.*fields[k] = fmpz_sgn(mantissas[k]) < 0 ? -value : value;
    }
  }
  for (int k = 0; k < kCoefficientCount; ++k) {
    fmpz_clear(mantissas[k]);
    fmpz_clear(exponents[k]);
  }
  if (!ok) {
    error =
        "the curve's coefficients in pixel units span more than 2^16381 (about 1e4931), beyond "
        "long double; give a region whose sides are less unlike each other and the curve's scale";
  }
  return ok;
}

}  // namespace velmora::plotter
