// SPDX-License-Identifier: GPL-3.0-or-later
// The exact curve's pixels by bisection in MPFR, and the agreement measure.
#include "support/reference_curve.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "program/plot/plot_frame.h"
#include "program/state/program_state.h"

namespace plot_test {

using namespace velmora;
using namespace velmora::program;

namespace {

constexpr mpfr_prec_t kBits = 256;

// An MPFR number with value semantics, enough for a few formulas.
class Big {
 public:
  Big() { mpfr_init2(v_, kBits), mpfr_set_zero(v_, 1); }
  Big(double d) { mpfr_init2(v_, kBits), mpfr_set_d(v_, d, MPFR_RNDN); }  // NOLINT: numbers mix
  Big(const Big& o) { mpfr_init2(v_, kBits), mpfr_set(v_, o.v_, MPFR_RNDN); }
  Big& operator=(const Big& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~Big() { mpfr_clear(v_); }

  friend Big operator+(const Big& a, const Big& b) { return Apply(mpfr_add, a, b); }
  friend Big operator-(const Big& a, const Big& b) { return Apply(mpfr_sub, a, b); }
  friend Big operator*(const Big& a, const Big& b) { return Apply(mpfr_mul, a, b); }
  friend Big operator/(const Big& a, const Big& b) { return Apply(mpfr_div, a, b); }
  friend Big operator-(const Big& a) { return Big(0.0) - a; }
  friend bool operator<(const Big& a, const Big& b) { return mpfr_less_p(a.v_, b.v_); }
  friend bool operator>(const Big& a, const Big& b) { return mpfr_greater_p(a.v_, b.v_); }
  int Sign() const { return mpfr_sgn(v_); }
  bool IsZero() const { return mpfr_zero_p(v_); }
  Big Abs() const {
    Big r;
    mpfr_abs(r.v_, v_, MPFR_RNDN);
    return r;
  }
  Big Sqrt() const {
    Big r;
    mpfr_sqrt(r.v_, v_, MPFR_RNDN);
    return r;
  }
  long double ToLongDouble() const { return mpfr_get_ld(v_, MPFR_RNDN); }

 private:
  using Op = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
  static Big Apply(Op op, const Big& a, const Big& b) {
    Big r;
    op(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  mpfr_t v_;
};

// c[0] t^3 + c[1] t^2 + c[2] t + c[3].
Big ValueAt(const Big c[4], const Big& t) { return ((c[0] * t + c[1]) * t + c[2]) * t + c[3]; }

// One direction of lines: the position of the unknown in pixels is
// (t - min) / per_pixel, and roots whose pixel lies outside [0, last] are of
// no interest.
struct Axis {
  Big min, per_pixel;
  int last;
  // The pixel index of t, or a value beyond [-1, last + 1] far outside.
  long double PixelOf(const Big& t) const {
    return std::round(((t - min) / per_pixel).ToLongDouble());
  }
};

// The pixel indices of the real roots of c on the axis, by bisection of
// the monotone pieces.
std::vector<long> RootPixels(const Big c[4], const Axis& axis) {
  int lead = 0;
  while (lead < 4 && c[lead].IsZero()) ++lead;
  std::vector<long> pixels;
  if (lead >= 3) return pixels;  // constant: no root (or no cubic at all)
  // Cauchy's bound and the roots of the derivative cut the line.
  Big bound(0.0);
  for (int k = lead + 1; k < 4; ++k) {
    const Big q = (c[k] / c[lead]).Abs();
    if (q > bound) bound = q;
  }
  bound = (bound + Big(1.0)) * Big(2.0);
  std::vector<Big> cuts = {-bound};
  const Big a3 = c[0] * Big(3.0), b2 = c[1] * Big(2.0);
  if (lead == 0) {
    const Big d = b2 * b2 - Big(4.0) * a3 * c[2];
    if (d.Sign() > 0) {
      Big r1 = (-b2 - d.Sqrt()) / (Big(2.0) * a3), r2 = (-b2 + d.Sqrt()) / (Big(2.0) * a3);
      if (r2 < r1) std::swap(r1, r2);
      cuts.push_back(r1);
      cuts.push_back(r2);
    }
  } else if (lead == 1) {
    cuts.push_back(-c[2] / b2);
  }
  cuts.push_back(bound);
  for (size_t i = 0; i < cuts.size(); ++i) {
    const Big at_cut = ValueAt(c, cuts[i]);
    if (at_cut.IsZero()) pixels.push_back(static_cast<long>(axis.PixelOf(cuts[i])));
    if (i + 1 == cuts.size()) break;
    Big lo = cuts[i], hi = cuts[i + 1];
    const int sign_lo = at_cut.Sign(), sign_hi = ValueAt(c, hi).Sign();
    if (sign_lo == 0 || sign_hi == 0 || sign_lo == sign_hi) continue;
    for (int step = 0; step < 400; ++step) {
      const long double p_lo = axis.PixelOf(lo), p_hi = axis.PixelOf(hi);
      if (p_lo == p_hi) break;
      if (p_hi < -1 || p_lo > axis.last + 1) break;  // wholly outside: stop early
      const Big mid = (lo + hi) * Big(0.5);
      if (ValueAt(c, mid).Sign() == sign_lo) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    const long double p = axis.PixelOf((lo + hi) * Big(0.5));
    if (p >= 0 && p <= axis.last) pixels.push_back(static_cast<long>(p));
  }
  return pixels;
}

// The roots on lines a 1/lines_per_pixel pixel apart along `lines`: on the
// line at position p the cubic has the coefficients of `f` (highest degree
// of t first; each a polynomial in p, highest degree first); each root gives
// (pixel of the line, pixel of the root on `roots`).
template <typename Found>
void RootsOnLines(const Big (&f)[10], const Axis& lines, const Axis& roots, int lines_per_pixel,
                  Found found) {
  const Big step = Big(1.0) / Big(lines_per_pixel);
  for (int n = 0; n <= lines.last * lines_per_pixel; ++n) {
    const Big u = Big(n) * step;
    const Big p = lines.min + u * lines.per_pixel;
    const Big cubic[4] = {f[0], f[1] * p + f[2], (f[3] * p + f[4]) * p + f[5],
                          ((f[6] * p + f[7]) * p + f[8]) * p + f[9]};
    const long line = static_cast<long>(std::round(u.ToLongDouble()));
    for (long root : RootPixels(cubic, roots)) found(line, root);
  }
}

}  // namespace

PlotGeometry GeometryNow() {
  const PlotWindowRecord& w = State().PlotWindow;
  return {State().Region.XMin.ToDouble(),
          State().Region.YMin.ToDouble(),
          w.XPerPixel.ToDouble(),
          w.YPerPixel.ToDouble(),
          w.LastColumn,
          w.LastRow,
          w.PlotBottom};
}

PixelSet ExactCurvePixels(const CubicEquation& e, const PlotGeometry& g, int lines_per_pixel) {
  const Big a = e.X3.ToDouble(), b = e.Y3.ToDouble(), c = e.X2Y.ToDouble(), d = e.XY2.ToDouble(),
            ee = e.X2.ToDouble(), f = e.Y2.ToDouble(), gg = e.XY.ToDouble(), h = e.X1.ToDouble(),
            i = e.Y1.ToDouble(), l = e.Const.ToDouble();
  // Heights count viewport rows upwards: row = plot_bottom - height.
  const Axis columns{g.x_min, g.x_per_pixel, g.last_column};
  const Axis heights{g.y_min, g.y_per_pixel, g.plot_bottom};
  PixelSet pixels;
  auto add = [&](long column, long height) {
    const long row = g.plot_bottom - height;
    if (column >= 0 && column <= g.last_column && row >= 0 && row <= g.last_row) {
      pixels.insert({static_cast<int>(column), static_cast<int>(row)});
    }
  };
  // Columns x = p: the cubic in y. Rows y = p: the cubic in x.
  const Big in_y[10] = {b, d, f, c, gg, i, a, ee, h, l};
  const Big in_x[10] = {a, c, ee, d, gg, h, b, f, i, l};
  RootsOnLines(in_y, columns, heights, lines_per_pixel, add);
  RootsOnLines(in_x, heights, columns, lines_per_pixel,
               [&](long height, long column) { add(column, height); });
  return pixels;
}

Agreement CompareWithin(const PixelSet& drawn, const PixelSet& reference, int tolerance_px) {
  auto near = [tolerance_px](const PixelSet& set, const std::pair<int, int>& p) {
    for (int dc = -tolerance_px; dc <= tolerance_px; ++dc) {
      for (int dr = -tolerance_px; dr <= tolerance_px; ++dr) {
        if (set.count({p.first + dc, p.second + dr})) return true;
      }
    }
    return false;
  };
  size_t found = 0, right = 0;
  for (const auto& p : reference) found += near(drawn, p);
  for (const auto& p : drawn) right += near(reference, p);
  Agreement a;
  a.reference_pixels = reference.size();
  a.drawn_pixels = drawn.size();
  a.recall = reference.empty() ? 1.0 : double(found) / double(reference.size());
  a.precision = drawn.empty() ? 1.0 : double(right) / double(drawn.size());
  return a;
}

}  // namespace plot_test
