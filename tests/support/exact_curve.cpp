// SPDX-License-Identifier: GPL-3.0-or-later
// The exact curve's pixels with FLINT's integer polynomials and Arb's
// certified roots, and the agreement measure.
#include "support/exact_curve.h"

#include <acb.h>
#include <arb.h>
#include <arb_fmpz_poly.h>
#include <flint/fmpq.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_mpoly_factor.h>
#include <flint/fmpz_poly.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace exact_test {

namespace {

using boost::multiprecision::cpp_int;

// Arb's precision, in bits, to start from and to stop at. A root's pixel
// is refined until it is certain or the root is found exactly on a pixel
// boundary; one still uncertain at the last precision (within 2^-16384 of
// its size of a boundary) keeps both neighbours.
constexpr slong kFirstBits = 64, kLastBits = 16384;

// A polynomial in one variable with integer coefficients, as FLINT holds it.
class IntPoly {
 public:
  IntPoly() { fmpz_poly_init(p_); }
  IntPoly(const IntPoly&) = delete;
  IntPoly& operator=(const IntPoly&) = delete;
  ~IntPoly() { fmpz_poly_clear(p_); }
  fmpz_poly_struct* get() { return p_; }
  const fmpz_poly_struct* get() const { return p_; }

 private:
  fmpz_poly_t p_;
};

// An Arb ball with value semantics for the few formulas below.
class Ball {
 public:
  Ball() { arb_init(b_); }
  Ball(const Ball& o) { arb_init(b_), arb_set(b_, o.b_); }
  Ball& operator=(const Ball& o) {
    arb_set(b_, o.b_);
    return *this;
  }
  ~Ball() { arb_clear(b_); }
  arb_struct* get() { return b_; }
  const arb_struct* get() const { return b_; }

 private:
  arb_t b_;
};

void SetFmpz(fmpz_t z, const cpp_int& value) {
  const std::string text = value.str();
  fmpz_set_str(z, text.c_str(), 10);
}

cpp_int Power(const cpp_int& base, unsigned exponent) {
  return boost::multiprecision::pow(base, exponent);
}

Rational Power(const Rational& base, unsigned exponent) {
  Rational r = 1;
  for (unsigned i = 0; i < exponent; ++i) r *= base;
  return r;
}

// Exponents (i of x, j of y) of the coefficients in the Cubic order.
constexpr int kExponents[10][2] = {{3, 0}, {1, 2}, {2, 1}, {0, 3}, {2, 0},
                                   {1, 1}, {0, 2}, {1, 0}, {0, 1}, {0, 0}};

int Binomial(int n, int k) {
  int r = 1;
  for (int i = 0; i < k; ++i) r = r * (n - i) / (i + 1);
  return r;
}

// g(s, t) = f(x0 + s dx, y0 - t dy) with integer coefficients: G[i][j] of
// s^i t^j, made primitive.
struct PixelCubic {
  cpp_int G[4][4];
};

PixelCubic InPixelUnits(const Cubic& f, const PixelMapping& m) {
  Rational g[4][4];
  for (int n = 0; n < 10; ++n) {
    if (f[n] == 0) continue;
    const int a = kExponents[n][0], b = kExponents[n][1];
    for (int i = 0; i <= a; ++i) {
      const Rational xs = Binomial(a, i) * Power(m.x0, a - i) * Power(m.dx, i);
      for (int j = 0; j <= b; ++j) {
        const Rational yt = Binomial(b, j) * Power(m.y0, b - j) * Power(Rational(-m.dy), j);
        g[i][j] += f[n] * xs * yt;
      }
    }
  }
  cpp_int denominators = 1, content = 0;
  for (auto& row : g) {
    for (const Rational& c : row) {
      if (c != 0) denominators = boost::multiprecision::lcm(denominators, denominator(c));
    }
  }
  PixelCubic p;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      p.G[i][j] = numerator(Rational(g[i][j] * denominators));
      if (p.G[i][j] != 0) content = boost::multiprecision::gcd(content, p.G[i][j]);
    }
  }
  for (auto& row : p.G) {
    for (cpp_int& c : row) {
      if (content != 0) c /= content;
    }
  }
  return p;
}

// The pixel floor(u + 1/2) of a root u, or the range of pixels the ball may
// round to.
struct PixelRange {
  fmpz_t lo, hi;
  PixelRange() { fmpz_init(lo), fmpz_init(hi); }
  PixelRange(const PixelRange&) = delete;
  PixelRange& operator=(const PixelRange&) = delete;
  ~PixelRange() { fmpz_clear(lo), fmpz_clear(hi); }
};

void PixelsOfBall(const arb_t u, slong bits, PixelRange& r) {
  arf_t bound, half;
  arf_init(bound), arf_init(half);
  arf_set_d(half, 0.5);
  arb_get_lbound_arf(bound, u, bits);
  arf_add(bound, bound, half, ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_get_fmpz(r.lo, bound, ARF_RND_FLOOR);
  arb_get_ubound_arf(bound, u, bits);
  arf_add(bound, bound, half, ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_get_fmpz(r.hi, bound, ARF_RND_FLOOR);
  arf_clear(bound), arf_clear(half);
}

// Whether the ball lies wholly where no pixel in [0, count) is: below -1/2
// or at or above count - 1/2. Checked on its bounds before any conversion of
// a far-off root to an integer.
bool OutsidePixels(const arb_t u, long count) {
  Ball low, high;
  arb_set_d(low.get(), -0.5);
  arb_set_d(high.get(), double(count) - 0.5);
  return arb_lt(u, low.get()) || arb_ge(u, high.get());
}

// p(b) = 0 exactly for the rational b = m - 1/2.
bool VanishesAtHalf(const fmpz_poly_t p, const fmpz_t m) {
  fmpq_t b, value;
  fmpq_init(b), fmpq_init(value);
  fmpz_mul_ui(fmpq_numref(b), m, 2);
  fmpz_sub_ui(fmpq_numref(b), fmpq_numref(b), 1);
  fmpz_set_ui(fmpq_denref(b), 2);
  fmpz_poly_evaluate_fmpq(value, p, b);
  const bool zero = fmpq_is_zero(value);
  fmpq_clear(b), fmpq_clear(value);
  return zero;
}

// The square-free part of p (p not 0).
void SquareFree(const fmpz_poly_t p, fmpz_poly_t q) {
  IntPoly derivative, common;
  fmpz_poly_derivative(derivative.get(), p);
  fmpz_poly_gcd(common.get(), p, derivative.get());
  fmpz_poly_div(q, p, common.get());
}

// The certified real roots of the square-free q (degree at least 1) at
// `bits`, in ascending order.
std::vector<Ball> RealRoots(const fmpz_poly_t q, slong bits) {
  const slong degree = fmpz_poly_degree(q);
  std::vector<Ball> real;
  acb_ptr roots = _acb_vec_init(degree);
  arb_fmpz_poly_complex_roots(roots, q, 0, bits);
  for (slong i = 0; i < degree; ++i) {
    if (arb_is_zero(acb_imagref(roots + i))) {
      real.emplace_back();
      arb_set(real.back().get(), acb_realref(roots + i));
    }
  }
  _acb_vec_clear(roots, degree);
  return real;
}

// Adds the pixels lo .. hi that lie in [0, count).
void AddPixels(const fmpz_t lo, const fmpz_t hi, long count, std::vector<long>& pixels) {
  if (fmpz_cmp_si(hi, 0) < 0 || fmpz_cmp_si(lo, count) >= 0) return;
  const long first = std::max(0L, fmpz_get_si(lo));
  const long last = std::min(count - 1, fmpz_get_si(hi));
  for (long n = first; n <= last; ++n) pixels.push_back(n);
}

// The pixels (from 0 to count - 1) that the distinct real roots of p (not
// 0) round to.
void RootPixels(const fmpz_poly_t p, long count, std::vector<long>& pixels) {
  IntPoly q;
  SquareFree(p, q.get());
  const slong degree = fmpz_poly_degree(q.get());
  if (degree < 1) return;
  for (slong bits = kFirstBits;; bits *= 4) {
    bool settled = true;
    std::vector<long> found;
    for (const Ball& root : RealRoots(q.get(), bits)) {
      if (OutsidePixels(root.get(), count)) continue;
      PixelRange r;
      PixelsOfBall(root.get(), bits, r);
      if (fmpz_equal(r.lo, r.hi)) {
        AddPixels(r.lo, r.hi, count, found);
        continue;
      }
      // A ball across the one boundary hi - 1/2: the root lies on it
      // exactly (and rounds up), or a finer ball leaves it.
      fmpz_t next;
      fmpz_init_set(next, r.lo);
      fmpz_add_ui(next, next, 1);
      const bool one_boundary = fmpz_equal(next, r.hi);
      fmpz_clear(next);
      if (one_boundary && VanishesAtHalf(q.get(), r.hi)) {
        AddPixels(r.hi, r.hi, count, found);
      } else if (bits < kLastBits) {
        settled = false;
      } else {
        AddPixels(r.lo, r.hi, count, found);
      }
    }
    if (settled) {
      pixels.insert(pixels.end(), found.begin(), found.end());
      return;
    }
  }
}

// The cubic on the line s = n / d (in_s true) or t = n / d, times d^3: its
// coefficients in the other variable.
void OnLine(const PixelCubic& g, bool in_s, const cpp_int& n, const cpp_int& d, fmpz_poly_t p) {
  fmpz_poly_zero(p);
  fmpz_t c;
  fmpz_init(c);
  for (int k = 0; k < 4; ++k) {
    cpp_int sum = 0;
    for (int i = 0; i < 4; ++i) {
      const cpp_int& coefficient = in_s ? g.G[i][k] : g.G[k][i];
      if (coefficient != 0) sum += coefficient * Power(n, i) * Power(d, 3 - i);
    }
    SetFmpz(c, sum);
    fmpz_poly_set_coeff_fmpz(p, k, c);
  }
  fmpz_clear(c);
}

// The sub-lines of one direction: `lines` pixels of `per_pixel` lines each,
// the roots' pixels on `across` pixels of the other direction.
template <typename Found>
void SweepLines(const PixelCubic& g, bool in_s, long lines, long across, int per_pixel,
                Found found) {
  IntPoly p;
  const cpp_int d = 2 * per_pixel;
  std::vector<long> pixels;
  for (long line = 0; line < lines; ++line) {
    for (int j = 0; j < per_pixel; ++j) {
      // Position line + (2j + 1 - per_pixel) / (2 per_pixel), inside the pixel.
      const cpp_int n = cpp_int(line) * d + 2 * j + 1 - per_pixel;
      OnLine(g, in_s, n, d, p.get());
      if (fmpz_poly_is_zero(p.get())) {
        for (long k = 0; k < across; ++k) found(line, k);
        continue;
      }
      pixels.clear();
      RootPixels(p.get(), across, pixels);
      for (long k : pixels) found(line, k);
    }
  }
}

// ---- Tangency and singular points.

// FLINT's bivariate polynomials in s (variable 0) and t (variable 1).
class Bivariate {
 public:
  explicit Bivariate(const fmpz_mpoly_ctx_t ctx) : ctx_(ctx) { fmpz_mpoly_init(p_, ctx_); }
  Bivariate(const Bivariate&) = delete;
  Bivariate& operator=(const Bivariate&) = delete;
  ~Bivariate() { fmpz_mpoly_clear(p_, ctx_); }
  fmpz_mpoly_struct* get() { return p_; }
  const fmpz_mpoly_struct* get() const { return p_; }
  // The coefficient of s^i t^j.
  void Coefficient(fmpz_t c, ulong i, ulong j) const {
    const ulong exponents[2] = {i, j};
    fmpz_mpoly_get_coeff_fmpz_ui(c, p_, exponents, ctx_);
  }

 private:
  const fmpz_mpoly_ctx_struct* ctx_;
  fmpz_mpoly_t p_;
};

// p at the point (s, t) of balls.
void EvaluateAt(const Bivariate& p, const arb_t s, const arb_t t, slong bits, arb_t value) {
  arb_zero(value);
  Ball term;
  fmpz_t c;
  fmpz_init(c);
  for (ulong i = 0; i < 4; ++i) {
    for (ulong j = 0; j < 4; ++j) {
      p.Coefficient(c, i, j);
      if (fmpz_is_zero(c)) continue;
      arb_set_fmpz(term.get(), c);
      for (ulong k = 0; k < i; ++k) arb_mul(term.get(), term.get(), s, bits);
      for (ulong k = 0; k < j; ++k) arb_mul(term.get(), term.get(), t, bits);
      arb_add(value, value, term.get(), bits);
    }
  }
  fmpz_clear(c);
}

// The univariate polynomial in variable `var` that r is.
void Univariate(const Bivariate& r, int var, fmpz_poly_t p) {
  fmpz_poly_zero(p);
  fmpz_t c;
  fmpz_init(c);
  for (ulong k = 0; k < 16; ++k) {
    r.Coefficient(c, var == 0 ? k : 0, var == 0 ? 0 : k);
    fmpz_poly_set_coeff_fmpz(p, slong(k), c);
  }
  fmpz_clear(c);
}

// The real roots of the non-zero p, square-free, at `bits`.
std::vector<Ball> DistinctRealRoots(const fmpz_poly_t p, slong bits) {
  IntPoly q;
  SquareFree(p, q.get());
  if (fmpz_poly_degree(q.get()) < 1) return {};
  return RealRoots(q.get(), bits);
}

// The points where q = 0 and its derivative in variable `var` is 0 (a
// tangent along the other variable's lines, or a singular point), each as
// the pixels it may round to.
void TangencyPoints(const Bivariate& q, int var, const fmpz_mpoly_ctx_t ctx, const PixelMapping& m,
                    PixelSet& pixels) {
  if (fmpz_mpoly_degree_si(q.get(), var, ctx) < 1) return;
  Bivariate derivative(ctx), in_s(ctx), in_t(ctx);
  fmpz_mpoly_derivative(derivative.get(), q.get(), var, ctx);
  // Eliminating t leaves the s of the points; eliminating s, their t.
  if (!fmpz_mpoly_resultant(in_s.get(), q.get(), derivative.get(), 1, ctx) ||
      !fmpz_mpoly_resultant(in_t.get(), q.get(), derivative.get(), 0, ctx)) {
    ADD_FAILURE() << "FLINT could not form a resultant";
    return;
  }
  IntPoly s_poly, t_poly;
  Univariate(in_s, 0, s_poly.get());
  Univariate(in_t, 1, t_poly.get());
  // q irreducible and depending on var: q and its derivative have no common
  // factor, so neither resultant is 0.
  if (fmpz_poly_is_zero(s_poly.get()) || fmpz_poly_is_zero(t_poly.get())) {
    ADD_FAILURE() << "a resultant of an irreducible factor and its derivative is 0";
    return;
  }
  // Pairs of an s and a t root where q or the derivative is certainly not 0
  // are no point; those left at the last precision are the points.
  const size_t s_count = DistinctRealRoots(s_poly.get(), kFirstBits).size();
  const size_t t_count = DistinctRealRoots(t_poly.get(), kFirstBits).size();
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i < s_count; ++i) {
    for (size_t j = 0; j < t_count; ++j) pairs.push_back({i, j});
  }
  std::vector<Ball> s_roots, t_roots;
  slong bits = kFirstBits;
  for (; !pairs.empty(); bits *= 4) {
    s_roots = DistinctRealRoots(s_poly.get(), bits);
    t_roots = DistinctRealRoots(t_poly.get(), bits);
    std::vector<std::pair<size_t, size_t>> left;
    Ball value;
    for (const auto& [i, j] : pairs) {
      EvaluateAt(q, s_roots[i].get(), t_roots[j].get(), bits, value.get());
      if (!arb_contains_zero(value.get())) continue;
      EvaluateAt(derivative, s_roots[i].get(), t_roots[j].get(), bits, value.get());
      if (!arb_contains_zero(value.get())) continue;
      left.push_back({i, j});
    }
    pairs.swap(left);
    if (bits >= kLastBits / 4) break;
  }
  for (const auto& [i, j] : pairs) {
    const arb_struct* s = s_roots[i].get();
    const arb_struct* t = t_roots[j].get();
    if (OutsidePixels(s, m.width) || OutsidePixels(t, m.height)) continue;
    PixelRange columns, rows;
    PixelsOfBall(s, bits, columns);
    PixelsOfBall(t, bits, rows);
    std::vector<long> cs, rs;
    AddPixels(columns.lo, columns.hi, m.width, cs);
    AddPixels(rows.lo, rows.hi, m.height, rs);
    for (long c : cs) {
      for (long r : rs) pixels.insert({int(c), int(r)});
    }
  }
}

void AddTangencyPoints(const PixelCubic& g, const PixelMapping& m, PixelSet& pixels) {
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 2, ORD_LEX);
  {
    Bivariate whole(ctx);
    fmpz_t c;
    fmpz_init(c);
    for (ulong i = 0; i < 4; ++i) {
      for (ulong j = 0; j < 4; ++j) {
        SetFmpz(c, g.G[i][j]);
        const ulong exponents[2] = {i, j};
        fmpz_mpoly_set_coeff_fmpz_ui(whole.get(), c, exponents, ctx);
      }
    }
    fmpz_clear(c);
    fmpz_mpoly_factor_t factors;
    fmpz_mpoly_factor_init(factors, ctx);
    if (!fmpz_mpoly_factor(factors, whole.get(), ctx)) {
      ADD_FAILURE() << "FLINT could not factor the cubic";
    }
    for (slong k = 0; k < factors->num; ++k) {
      Bivariate factor(ctx);
      fmpz_mpoly_set(factor.get(), factors->poly + k, ctx);
      TangencyPoints(factor, 1, ctx, m, pixels);  // vertical tangents
      TangencyPoints(factor, 0, ctx, m, pixels);  // horizontal tangents
    }
    fmpz_mpoly_factor_clear(factors, ctx);
  }
  fmpz_mpoly_ctx_clear(ctx);
}

std::string PixelList(const std::vector<std::pair<int, int>>& list) {
  std::ostringstream text;
  for (size_t i = 0; i < list.size() && i < 12; ++i) {
    text << " (" << list[i].first << ", " << list[i].second << ")";
  }
  if (list.size() > 12) text << " ...";
  return text.str();
}

bool HasNear(const PixelSet& set, const std::pair<int, int>& p, int reach) {
  for (int dc = -reach; dc <= reach; ++dc) {
    for (int dr = -reach; dr <= reach; ++dr) {
      if (set.count({p.first + dc, p.second + dr})) return true;
    }
  }
  return false;
}

}  // namespace

Cubic MovedTo(const Cubic& g, const Rational& a, const Rational& b) {
  // Each term c u^i v^j of g expanded with u = x - a, v = y - b.
  Cubic f;
  Rational h[4][4];
  for (int n = 0; n < 10; ++n) {
    if (g[n] == 0) continue;
    const int i0 = kExponents[n][0], j0 = kExponents[n][1];
    for (int i = 0; i <= i0; ++i) {
      for (int j = 0; j <= j0; ++j) {
        h[i][j] += g[n] * Binomial(i0, i) * Power(Rational(-a), i0 - i) * Binomial(j0, j) *
                   Power(Rational(-b), j0 - j);
      }
    }
  }
  for (int n = 0; n < 10; ++n) f[n] = h[kExponents[n][0]][kExponents[n][1]];
  return f;
}

Rational ValueAt(const Cubic& f, const Rational& x, const Rational& y) {
  Rational sum = 0;
  for (int n = 0; n < 10; ++n)
    sum += f[n] * Power(x, kExponents[n][0]) * Power(y, kExponents[n][1]);
  return sum;
}

PixelSet ExactCurvePixels(const Cubic& cubic, const PixelMapping& m, int lines_per_pixel) {
  const PixelCubic g = InPixelUnits(cubic, m);
  PixelSet pixels;
  // Columns s = const: the cubic in t gives rows; rows t = const give columns.
  SweepLines(g, true, m.width, m.height, lines_per_pixel, [&](long column, long row) {
    pixels.insert({int(column), int(row)});
  });
  SweepLines(g, false, m.height, m.width, lines_per_pixel, [&](long row, long column) {
    pixels.insert({int(column), int(row)});
  });
  AddTangencyPoints(g, m, pixels);
  return pixels;
}

PixelSet ExactColumnPixels(const Cubic& cubic, const PixelMapping& m) {
  PixelSet pixels;
  SweepLines(InPixelUnits(cubic, m), true, m.width, m.height, 1, [&](long column, long row) {
    pixels.insert({int(column), int(row)});
  });
  return pixels;
}

Agreement Compare(const PixelSet& drawn, const PixelSet& exact, const PixelSet& frame,
                  const Tolerance& tolerance) {
  const auto on_border = [&](const std::pair<int, int>& p) {
    return tolerance.width > 0 &&
           (p.first == 0 || p.second == 0 || p.first == tolerance.width - 1 ||
            p.second == tolerance.height - 1);
  };
  Agreement a;
  for (const auto& p : exact) {
    if (on_border(p)) continue;
    ++a.exact_pixels;
    if (!HasNear(drawn, p, tolerance.reach)) a.missed.push_back(p);
  }
  for (const auto& p : drawn) {
    if (frame.count(p)) continue;
    ++a.drawn_pixels;
    if (!HasNear(exact, p, tolerance.reach)) a.stray.push_back(p);
  }
  if (a.exact_pixels) a.recall = 1 - double(a.missed.size()) / double(a.exact_pixels);
  if (a.drawn_pixels) a.precision = 1 - double(a.stray.size()) / double(a.drawn_pixels);
  return a;
}

std::pair<double, double> PixelPosition(const PixelMapping& m, const Rational& x,
                                        const Rational& y) {
  return {static_cast<double>((x - m.x0) / m.dx), static_cast<double>((m.y0 - y) / m.dy)};
}

double RingOffset(const PixelSet& ring, const PixelMapping& m, const Rational& x,
                  const Rational& y) {
  if (ring.empty()) return INFINITY;
  double column = 0, row = 0;
  for (const auto& [k, r] : ring) column += k, row += r;
  const auto [at_column, at_row] = PixelPosition(m, x, y);
  return std::hypot(column / double(ring.size()) - at_column, row / double(ring.size()) - at_row);
}

std::string Agreement::Describe() const {
  std::ostringstream text;
  text << "recall " << recall << " (" << exact_pixels - missed.size() << " of " << exact_pixels
       << " exact pixels have a drawn pixel near), precision " << precision << " ("
       << drawn_pixels - stray.size() << " of " << drawn_pixels
       << " drawn pixels are near the curve)";
  if (!missed.empty()) text << "; missed:" << PixelList(missed);
  if (!stray.empty()) text << "; stray:" << PixelList(stray);
  return text.str();
}

Rational DecimalRational(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  cpp_int digits = 0;
  long exponent = 0;
  bool any = false, point = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      digits = digits * 10 + (ch - '0');
      exponent -= point;
      any = true;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    const std::string rest = text.substr(i + 1);
    char* end = nullptr;
    const long e = std::strtol(rest.c_str(), &end, 10);
    if (rest.empty() || *end != '\0') any = false;
    exponent += e;
    i = text.size();
  }
  if (!any || i != text.size()) {
    ADD_FAILURE() << "not a decimal number: " << text;
    return 0;
  }
  const cpp_int scale = Power(cpp_int(10), unsigned(std::labs(exponent)));
  Rational value = exponent >= 0 ? Rational(digits * scale) : Rational(digits, scale);
  return negative ? Rational(-value) : value;
}

Rational RationalOfDouble(double value) {
  int exponent = 0;
  const double mantissa = std::frexp(value, &exponent);
  // 53 bits of mantissa as an integer, then the power of two.
  const auto whole = static_cast<long long>(std::ldexp(mantissa, 53));
  exponent -= 53;
  Rational r = Rational(cpp_int(whole));
  const cpp_int two_power = Power(cpp_int(2), unsigned(std::abs(exponent)));
  return exponent >= 0 ? Rational(r * two_power) : Rational(r / two_power);
}

std::string DecimalText(const Rational& value, int digits) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  const Rational magnitude = negative ? Rational(-value) : value;
  // magnitude = m 10^e with 10^(digits-1) <= m < 10^digits, m rounded.
  long e = 0;
  const cpp_int low = Power(cpp_int(10), unsigned(digits - 1)), high = low * 10;
  Rational scaled = magnitude;
  while (scaled >= Rational(high)) scaled /= 10, ++e;
  while (scaled < Rational(low)) scaled *= 10, --e;
  cpp_int m = numerator(scaled) / denominator(scaled);
  if (2 * (scaled - Rational(m)) >= 1) ++m;
  if (m == high) m = low, ++e;
  while (m % 10 == 0) m /= 10, ++e;
  return std::string(negative ? "-" : "") + m.str() + "e" + std::to_string(e);
}

std::string FractionText(const Rational& value) {
  if (denominator(value) == 1) return numerator(value).str();
  return numerator(value).str() + "/" + denominator(value).str();
}

std::vector<std::string> RegionArguments(const std::vector<std::string>& region) {
  if (region.size() == 3) return {"--centre", region[0] + "," + region[1], "--radius", region[2]};
  if (region.size() == 4) {
    return {"--region", region[0] + "," + region[1] + "," + region[2] + "," + region[3]};
  }
  return {};
}

std::string PlotCommandText(const std::vector<std::string>& args) {
  std::string line = "velmora-plot";
  for (const std::string& a : args) line += " '" + a + "'";
  return line;
}

std::string EquationText(const Cubic& cubic) {
  static const char* const kTerms[10] = {"x^3", "x*y^2", "x^2*y", "y^3", "x^2",
                                         "x*y", "y^2",   "x",     "y",   "1"};
  std::string text;
  for (int n = 0; n < 10; ++n) {
    if (cubic[n] == 0) continue;
    text += (text.empty() ? "(" : " + (") + FractionText(cubic[n]) + ")*" + kTerms[n];
  }
  return (text.empty() ? "0" : text) + " = 0";
}

const char* PointKindName(PointKind kind) {
  switch (kind) {
    case PointKind::kNode:
      return "node";
    case PointKind::kCusp:
      return "cusp";
    case PointKind::kIsolated:
      return "isolated point";
    case PointKind::kTacnode:
      return "tacnode";
    case PointKind::kTriple:
      return "triple point";
    case PointKind::kOrdinary:
      return "ordinary point";
  }
  return "";
}

namespace {

Rational SmallRational(std::mt19937& random) {
  std::uniform_int_distribution<int> numerator(-9, 9), denominator(1, 9);
  return Rational(numerator(random), denominator(random));
}

Rational NonzeroSmallRational(std::mt19937& random) {
  const Rational r = SmallRational(random);
  return r == 0 ? Rational(1) : r;
}

// Products of forms in u, v (Cubic order), terms above degree 3 dropped.
Cubic Times(const Cubic& a, const Cubic& b) {
  Cubic product;
  for (int m = 0; m < 10; ++m) {
    for (int n = 0; n < 10; ++n) {
      const int i = kExponents[m][0] + kExponents[n][0], j = kExponents[m][1] + kExponents[n][1];
      for (int k = 0; k < 10; ++k) {
        if (kExponents[k][0] == i && kExponents[k][1] == j) product[k] += a[m] * b[n];
      }
    }
  }
  return product;
}

Cubic Plus(Cubic a, const Cubic& b) {
  for (int k = 0; k < 10; ++k) a[k] += b[k];
  return a;
}

// v - m u, in Cubic order.
Cubic Line(const Rational& m) { return {0, 0, 0, 0, 0, 0, 0, -m, 1, 0}; }

Cubic RandomCubicForm(std::mt19937& random) {
  Cubic c;
  for (int k = 0; k < 4; ++k) c[k] = SmallRational(random);
  if (c[0] == 0 && c[3] == 0) c[0] = 1;
  return c;
}

}  // namespace

Cubic CubicWithPointAtOrigin(PointKind kind, std::mt19937& random) {
  const Rational m1 = SmallRational(random),
                 m2 = m1 + 1 + SmallRational(random) * SmallRational(random);
  const Cubic cubic_part = RandomCubicForm(random);
  switch (kind) {
    case PointKind::kNode:
      return Plus(cubic_part, Times(Line(m1), Line(m2)));
    case PointKind::kCusp:
      return Plus(cubic_part, Times(Line(m1), Line(m1)));
    case PointKind::kIsolated: {
      // p^2 u^2 + q^2 v^2: no real branch through the origin.
      const Rational p = NonzeroSmallRational(random), q = NonzeroSmallRational(random);
      return Plus(cubic_part, {0, 0, 0, 0, p * p, 0, q * q, 0, 0, 0});
    }
    case PointKind::kTriple:
      return cubic_part;
    case PointKind::kTacnode: {
      // L (L + a u^2 + b u L): a line and a conic tangent to it at the
      // origin (a is not 0: that would be the line twice and another).
      const Cubic l = Line(m1);
      Cubic conic = l;
      conic[4] += NonzeroSmallRational(random);
      conic = Plus(conic, Times({0, 0, 0, 0, 0, 0, 0, SmallRational(random), 0, 0}, l));
      return Times(l, conic);
    }
    case PointKind::kOrdinary:
      break;
  }
  // An ordinary point: any cubic through the origin with a gradient there.
  Cubic ordinary = cubic_part;
  for (int k = 4; k < 7; ++k) ordinary[k] = SmallRational(random);
  ordinary[7] = SmallRational(random);
  ordinary[8] = SmallRational(random);
  if (ordinary[7] == 0 && ordinary[8] == 0) ordinary[8] = 1;
  return ordinary;
}

Rational RandomNonBinaryPoint(std::mt19937& random) {
  std::uniform_int_distribution<int> denominator(3, 121);
  int q = denominator(random);
  if ((q & (q - 1)) == 0) ++q;
  std::uniform_int_distribution<int> numerator(-2 * q, 2 * q);
  return Rational(numerator(random), q);
}

Rational PowerOfTen(int e) {
  const Rational p(Power(cpp_int(10), unsigned(std::abs(e))));
  return e >= 0 ? p : Rational(1 / p);
}

std::string MovedEquationText(const Cubic& at_origin, const Rational& a, const Rational& b,
                              const std::string& scale) {
  const std::string u = "(x-(" + FractionText(a) + "))", v = "(y-(" + FractionText(b) + "))";
  std::string text;
  for (int n = 0; n < 10; ++n) {
    if (at_origin[n] == 0) continue;
    std::string term = "(" + FractionText(at_origin[n]) + ")";
    for (const auto& [power, base] : {std::pair{kExponents[n][0], u}, {kExponents[n][1], v}}) {
      if (power > 0) term += "*" + base + (power > 1 ? "^" + std::to_string(power) : "");
    }
    text += (text.empty() ? "" : " + ") + term;
  }
  return scale + "*(" + (text.empty() ? "0" : text) + ") = 0";
}

int CaseCount(int default_count) {
  const char* scale = std::getenv("VELMORA_TEST_SCALE");
  const int factor = scale ? std::atoi(scale) : 1;
  return default_count * std::max(1, factor);
}

}  // namespace exact_test
