// SPDX-License-Identifier: GPL-3.0-or-later
// The exact line cubics: g's coefficients kept as FLINT integers (g times
// their common denominator), the line's cubic formed exactly in integers at
// the exact value of its position (a double: an odd integer times a power
// of 2) and made squarefree; the roots of a cubic with a multiple root
// exactly (all rational); otherwise the number of its real roots from the
// sign of its discriminant, their places from the rounded cubic, each
// confirmed by Sturm's theorem on the exact cubic, and Arb's root isolation
// (real roots with an imaginary part of exactly 0) where the two cannot be
// matched. Isolating roots that lie 1e-150 pixels apart costs
// thousands of bits; counting them costs one discriminant.
#include "plotter/figure/exact_lines.h"

#include <acb.h>
#include <arb_fmpz_poly.h>
#include <arf.h>
#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "plotter/analysis/exact_fraction.h"

namespace velmora::plotter {

namespace {

// The rounding of each coefficient (2^-64 of it) and the forming of the
// line's cubic in long double, with room to spare.
constexpr long double kErrorShare = 0x1p-58L;

// The rounded roots are asked to a sixty-fourth of a pixel.
constexpr long double kRoundedTolerance = 1.0L / 64;

// The line's cubic of family at v: a[0] t^3 + a[1] t^2 + a[2] t + a[3].
void LineCubic(const LineFamily& f, long double v, long double a[4]) {
  a[0] = f.T3;
  a[1] = f.T2[0] * v + f.T2[1];
  a[2] = (f.T1[0] * v + f.T1[1]) * v + f.T1[2];
  a[3] = ((f.T0[0] * v + f.T0[1]) * v + f.T0[2]) * v + f.T0[3];
}

long double Value(const long double a[4], long double t) {
  return ((a[0] * t + a[1]) * t + a[2]) * t + a[3];
}

LineFamily Magnitudes(const LineFamily& f) {
  return {std::fabs(f.T3),
          {std::fabs(f.T2[0]), std::fabs(f.T2[1])},
          {std::fabs(f.T1[0]), std::fabs(f.T1[1]), std::fabs(f.T1[2])},
          {std::fabs(f.T0[0]), std::fabs(f.T0[1]), std::fabs(f.T0[2]), std::fabs(f.T0[3])}};
}

}  // namespace

namespace {

// The points where the derivative of the cubic a vanishes (or, with none,
// the vertex of the derivative, the nearest to one), at most two.
int CriticalPoints(const long double a[4], long double points[2]) {
  const long double q2 = 3 * a[0], q1 = 2 * a[1], q0 = a[2];
  if (q2 == 0) {
    if (q1 == 0) return 0;
    points[0] = -q0 / q1;
    return 1;
  }
  const long double d = q1 * q1 - 4 * q2 * q0;
  if (d < 0) {
    points[0] = -q1 / (2 * q2);
    return 1;
  }
  // Without the cancellation of -q1 + s: the larger root first, the other
  // from the product of the two.
  const long double w = -q1 - std::copysign(std::sqrt(d), q1);
  points[0] = w / (2 * q2);
  if (w == 0) return 1;
  points[1] = 2 * q0 / w;
  return 2;
}

// |value| / its rounding bound at t: at most 1 where the rounding may have
// moved the cubic through 0.
long double Closeness(const LineFamily& family, long double v, long double t) {
  long double a[4], m[4];
  LineCubic(family, v, a);
  LineCubic(Magnitudes(family), std::fabs(v), m);
  return std::fabs(Value(a, t)) / (kErrorShare * Value(m, std::fabs(t)));
}

}  // namespace

bool NeedsExactLine(const LineFamily& family, long double v, long double low, long double high) {
  long double a[4];
  LineCubic(family, v, a);
  // The critical points, and the ends of the range (where a pair of roots
  // may leave it).
  long double points[4] = {low, high, 0, 0};
  const int count = 2 + CriticalPoints(a, points + 2);
  for (int i = 0; i < count; ++i) {
    const long double t = points[i];
    if (t >= low && t <= high && Closeness(family, v, t) <= 1) return true;
  }
  return false;
}

namespace {

// A double as m 2^e with m an integer, odd or 0, so that the powers of
// the number are no longer than they need be.
struct Dyadic {
  int64_t m;
  long e;
};

Dyadic DyadicOf(double value) {
  int exponent = 0;
  Dyadic d{static_cast<int64_t>(std::ldexp(std::frexp(value, &exponent), 53)), long(exponent) - 53};
  if (d.m != 0) {
    const int zeros = std::countr_zero(static_cast<uint64_t>(d.m));
    d.m >>= zeros;
    d.e += zeros;
  }
  return d;
}

// The sum over i from 0 to `degree` of c(i) t^i at t = m 2^e, times
// 2^(-scale min(e, 0)) (scale >= degree), so that every term
// c(i) m^i 2^(e i - scale min(e, 0)) is an integer.
template <typename Coefficient>
void ScaledValue(const Dyadic& t, int degree, int scale, Coefficient c, fmpz_t value) {
  fmpz_t mantissa, power, term;
  fmpz_init(mantissa);
  SetInteger(mantissa, t.m);
  fmpz_init_set_ui(power, 1);
  fmpz_init(term);
  fmpz_zero(value);
  for (int i = 0; i <= degree; ++i) {
    fmpz_mul(term, c(i), power);
    fmpz_mul_2exp(term, term, ulong(t.e * i - scale * std::min(t.e, 0L)));
    fmpz_add(value, value, term);
    fmpz_mul(power, power, mantissa);
  }
  fmpz_clear(mantissa);
  fmpz_clear(power);
  fmpz_clear(term);
}

}  // namespace

// g times the least common multiple of its coefficients' denominators:
// integers, so that a line's cubic is formed without a fraction (whose every
// sum and product would cost a greatest common divisor), the same cubic up
// to a positive factor, which its primitive part drops.
struct ExactLines::Coefficients {
  fmpz_t c[4][4];  // c[p][q]: the coefficient of k^p r^q
};

ExactLines::ExactLines(const ExactCubic& g) : c_(new Coefficients) {
  fmpz_t denominator;
  fmpz_init_set_ui(denominator, 1);
  for (const Fraction& coefficient : g.coefficients) {
    fmpz_lcm(denominator, denominator, fmpq_denref(coefficient.p));
  }
  for (auto& row : c_->c) {
    for (auto& q : row) fmpz_init(q);
  }
  for (int term = 0; term < kCoefficientCount; ++term) {
    const auto [p, q] = kCoefficientPowers[term];
    const fmpq* coefficient = g.coefficients[term].p;
    fmpz_divexact(c_->c[p][q], denominator, fmpq_denref(coefficient));
    fmpz_mul(c_->c[p][q], c_->c[p][q], fmpq_numref(coefficient));
  }
  fmpz_clear(denominator);
}

ExactLines::~ExactLines() {
  for (auto& row : c_->c) {
    for (auto& q : row) fmpz_clear(q);
  }
  delete c_;
}

namespace {

// The real roots of the squarefree integer polynomial, isolated by Arb: for
// the rare lines whose rounded roots cannot be matched to the exact count.
std::vector<double> IsolatedRoots(const fmpz_poly_t squarefree) {
  std::vector<double> roots;
  const slong degree = fmpz_poly_degree(squarefree);
  if (degree < 1) return roots;
  acb_ptr found = _acb_vec_init(degree);
  arb_fmpz_poly_complex_roots(found, squarefree, 0, 64);
  for (slong i = 0; i < degree; ++i) {
    if (!arb_is_zero(acb_imagref(found + i))) continue;
    roots.push_back(arf_get_d(arb_midref(acb_realref(found + i)), ARF_RND_NEAR));
  }
  _acb_vec_clear(found, degree);
  return roots;
}

// The distinct roots of a line's cubic z with a multiple root, exactly: such
// a cubic over the rationals has only rational roots. `common` is the
// greatest common divisor of z and its derivative (the multiple root t0,
// once or twice), `squarefree` z without it: t0 alone, or t0 and the other
// root, whose sum is -s1 / s2. The rounded cubic cannot place them: its
// rounding moves a triple root by the cube root of that rounding, pixels
// at deep zooms.
std::vector<double> MultipleRootLine(const fmpz_poly_t common, const fmpz_poly_t squarefree) {
  fmpq_t root, other;
  fmpq_init(root);
  fmpq_init(other);
  std::vector<double> roots;
  if (fmpz_poly_degree(squarefree) == 1) {
    // -s0 / s1
    fmpz_poly_get_coeff_fmpz(fmpq_numref(root), squarefree, 0);
    fmpz_neg(fmpq_numref(root), fmpq_numref(root));
    fmpz_poly_get_coeff_fmpz(fmpq_denref(root), squarefree, 1);
    fmpq_canonicalise(root);
    roots.push_back(fmpq_get_d(root));
  } else {
    // t0 = -c0 / c1 (the multiple root is double here), the other -s1 / s2 - t0.
    fmpz_poly_get_coeff_fmpz(fmpq_numref(root), common, 0);
    fmpz_neg(fmpq_numref(root), fmpq_numref(root));
    fmpz_poly_get_coeff_fmpz(fmpq_denref(root), common, 1);
    fmpq_canonicalise(root);
    fmpz_poly_get_coeff_fmpz(fmpq_numref(other), squarefree, 1);
    fmpz_neg(fmpq_numref(other), fmpq_numref(other));
    fmpz_poly_get_coeff_fmpz(fmpq_denref(other), squarefree, 2);
    fmpq_canonicalise(other);
    fmpq_sub(other, other, root);
    roots.push_back(fmpq_get_d(root));
    roots.push_back(fmpq_get_d(other));
  }
  fmpq_clear(root);
  fmpq_clear(other);
  return roots;
}

// The number of distinct real roots of the squarefree integer polynomial
// of degree at most 3, from the sign of its discriminant.
int RealRootCount(const fmpz_poly_t p) {
  const slong degree = fmpz_poly_degree(p);
  if (degree < 1) return 0;
  if (degree == 1) return 1;
  fmpz_t a, b, c, d, sum, term;
  fmpz_init(a);
  fmpz_init(b);
  fmpz_init(c);
  fmpz_init(d);
  fmpz_init(sum);
  fmpz_init(term);
  int count;
  if (degree == 2) {
    fmpz_poly_get_coeff_fmpz(a, p, 2);
    fmpz_poly_get_coeff_fmpz(b, p, 1);
    fmpz_poly_get_coeff_fmpz(c, p, 0);
    // b^2 - 4ac
    fmpz_mul(sum, b, b);
    fmpz_mul(term, a, c);
    fmpz_submul_ui(sum, term, 4);
    count = fmpz_sgn(sum) > 0 ? 2 : 0;
  } else {
    fmpz_poly_get_coeff_fmpz(a, p, 3);
    fmpz_poly_get_coeff_fmpz(b, p, 2);
    fmpz_poly_get_coeff_fmpz(c, p, 1);
    fmpz_poly_get_coeff_fmpz(d, p, 0);
    // 18abcd - 4b^3 d + b^2 c^2 - 4ac^3 - 27a^2 d^2
    fmpz_mul(term, a, b);
    fmpz_mul(term, term, c);
    fmpz_mul(term, term, d);
    fmpz_mul_ui(sum, term, 18);
    fmpz_mul(term, b, b);
    fmpz_mul(term, term, b);
    fmpz_mul(term, term, d);
    fmpz_submul_ui(sum, term, 4);
    fmpz_mul(term, b, c);
    fmpz_addmul(sum, term, term);
    fmpz_mul(term, c, c);
    fmpz_mul(term, term, c);
    fmpz_mul(term, term, a);
    fmpz_submul_ui(sum, term, 4);
    fmpz_mul(term, a, d);
    fmpz_mul(term, term, term);
    fmpz_submul_ui(sum, term, 27);
    count = fmpz_sgn(sum) > 0 ? 3 : 1;
  }
  fmpz_clear(a);
  fmpz_clear(b);
  fmpz_clear(c);
  fmpz_clear(d);
  fmpz_clear(sum);
  fmpz_clear(term);
  return count;
}

// The rounded roots matched to the exact count: a pair the rounding
// dropped is put back at the critical point where the rounded cubic comes
// nearest to 0, a pair it added is taken out where two roots lie closest.
// False when the counts cannot be matched so.
bool Matched(const LineFamily& family, long double v, int exact_count, std::vector<double>& roots) {
  const int rounded_count = int(roots.size());
  if (exact_count == rounded_count) return true;
  if (exact_count == rounded_count + 2) {
    long double a[4], points[2];
    LineCubic(family, v, a);
    const int count = CriticalPoints(a, points);
    int best = -1;
    for (int i = 0; i < count; ++i) {
      if (best < 0 || Closeness(family, v, points[i]) < Closeness(family, v, points[best])) {
        best = i;
      }
    }
    if (best < 0 || !(Closeness(family, v, points[best]) <= 1)) return false;
    // Both roots of the pair there.
    roots.insert(roots.end(), 2, double(points[best]));
    return true;
  }
  if (exact_count + 2 == rounded_count) {
    size_t closest = 0;
    for (size_t i = 1; i + 1 < roots.size(); ++i) {
      if (roots[i + 1] - roots[i] < roots[closest + 1] - roots[closest]) closest = i;
    }
    roots.erase(roots.begin() + long(closest), roots.begin() + long(closest) + 2);
    return true;
  }
  return false;
}

// The number of real roots of the squarefree integer polynomial p above
// `at`, by Sturm's theorem on p(at + t); -1 when p vanishes at `at`.
long RootsAbove(const fmpz_poly_t p, double at) {
  fmpq_poly_t moved, shift;
  fmpq_poly_init(moved);
  fmpq_poly_init(shift);
  fmpq_poly_set_fmpz_poly(moved, p);
  fmpq_t place;
  fmpq_init(place);
  arf_t exact;
  arf_init(exact);
  arf_set_d(exact, at);
  arf_get_fmpq(place, exact);
  arf_clear(exact);
  fmpq_poly_set_coeff_fmpq(shift, 0, place);
  fmpq_poly_set_coeff_si(shift, 1, 1);
  fmpq_poly_compose(moved, moved, shift);
  fmpz_poly_t z;
  fmpz_poly_init(z);
  fmpq_poly_get_numerator(z, moved);
  long count = -1;
  if (!fmpz_is_zero(z->coeffs)) {
    slong negative = 0, positive = 0;
    _fmpz_poly_num_real_roots_sturm(&negative, &positive, z->coeffs, z->length);
    count = long(positive);
  }
  fmpz_poly_clear(z);
  fmpq_clear(place);
  fmpq_poly_clear(moved);
  fmpq_poly_clear(shift);
  return count;
}

// The sign of the integer polynomial p at t, exactly.
int SignAt(const fmpz_poly_t p, double t) {
  const int degree = int(fmpz_poly_degree(p));
  fmpz_t value;
  fmpz_init(value);
  ScaledValue(
      DyadicOf(t), degree, degree, [&](int i) { return p->coeffs + i; }, value);
  const int sign = fmpz_sgn(value);
  fmpz_clear(value);
  return sign;
}

// Whether the exact squarefree polynomial has its real roots where the
// rounded ones are: the rounded roots, sorted and gathered into clusters
// less than kClusterGap apart, each cluster's span widened by kReach on
// either side (by a share of the root far outside any picture, where the
// doubles lie further apart) holds exactly as many exact roots as the
// cluster has. Their
// count matching is not enough: near a triple root the rounding of the
// pixel cubic moves a simple root by the cube root of that rounding, many
// pixels at deep zooms, while a pair much closer than a pixel stays one
// cluster and needs no costly isolation. `exact_count` is the number of
// its real roots.
bool RoundedRootsAreExact(const fmpz_poly_t squarefree, int exact_count,
                          std::vector<double> roots) {
  static constexpr double kClusterGap = 1.0 / 32, kReach = 1.0 / 64;
  const auto reach = [](double t) { return std::max(kReach, std::fabs(t) * 0x1p-40); };
  std::sort(roots.begin(), roots.end());
  struct Cluster {
    size_t size;
    double low, high;
  };
  std::vector<Cluster> clusters;
  for (size_t first = 0; first < roots.size();) {
    size_t end = first + 1;
    while (end < roots.size() && roots[end] - roots[end - 1] < kClusterGap) ++end;
    clusters.push_back(
        {end - first, roots[first] - reach(roots[first]), roots[end - 1] + reach(roots[end - 1])});
    first = end;
  }
  // Every root alone in its span, the spans apart, and as many of them as
  // the exact count: a change of sign of the exact polynomial across each
  // span puts a root in each, so exactly one, without Sturm's sequences.
  bool apart_with_sign_changes = roots.size() == size_t(exact_count);
  for (size_t i = 0; apart_with_sign_changes && i < clusters.size(); ++i) {
    const Cluster& c = clusters[i];
    apart_with_sign_changes = c.size == 1 && (i == 0 || clusters[i - 1].high < c.low) &&
                              SignAt(squarefree, c.low) * SignAt(squarefree, c.high) < 0;
  }
  if (apart_with_sign_changes) return true;
  for (const Cluster& c : clusters) {
    const long below = RootsAbove(squarefree, c.low);
    const long above = RootsAbove(squarefree, c.high);
    if (below < 0 || above < 0 || below - above != long(c.size)) return false;
  }
  return true;
}

// The distinct real roots of the squarefree line cubic z (`squarefree`
// the same, primitive): the rounded cubic's sound roots, where its degree
// is the exact one and their count can be matched to the exact count; the
// exact roots isolated otherwise. Isolating them is certain but costs, at
// deep zooms, as much precision as the roots are close together.
void RoundedOrIsolatedRoots(const PreparedLineFamily& rounded, double v, const fmpz_poly_t z,
                            const fmpz_poly_t squarefree, std::vector<double>& roots) {
  LineRoots sound;
  const bool found = FindPreparedLineRoots(rounded, static_cast<long double>(v), kRoundedTolerance,
                                           nullptr, 0, sound) &&
                     !sound.IdenticallyZero;
  long double a[4];
  LineCubic(rounded.Family, v, a);
  const int rounded_degree = a[0] != 0 ? 3 : a[1] != 0 ? 2 : a[2] != 0 ? 1 : 0;
  for (int i = 0; found && i < sound.Count; ++i) roots.push_back(double(sound.Roots[i].Value));
  const int exact_count = found ? RealRootCount(squarefree) : 0;
  if (!found || rounded_degree != fmpz_poly_degree(z) ||
      !Matched(rounded.Family, v, exact_count, roots) ||
      !RoundedRootsAreExact(squarefree, exact_count, roots)) {
    roots = IsolatedRoots(squarefree);
  }
}

}  // namespace

std::vector<double> ExactLines::Roots(bool column, const PreparedLineFamily& rounded, double v,
                                      bool& whole) const {
  // The coefficient of t^j: the sum over i of c v^i t^j, c that of
  // k^i r^j on a column, of k^j r^i on a row; all four times the same
  // power of 2, so that they are integers.
  const Dyadic position = DyadicOf(v);
  fmpz_poly_t z;
  fmpz_poly_init(z);
  fmpz_t sum;
  fmpz_init(sum);
  for (int j = 0; j <= 3; ++j) {
    ScaledValue(
        position, 3 - j, 3, [&](int i) { return column ? c_->c[i][j] : c_->c[j][i]; }, sum);
    fmpz_poly_set_coeff_fmpz(z, j, sum);
  }
  fmpz_clear(sum);
  std::vector<double> roots;
  whole = fmpz_poly_is_zero(z);
  if (!whole) {
    fmpz_poly_t dz, common, squarefree;
    fmpz_poly_init(dz);
    fmpz_poly_init(common);
    fmpz_poly_init(squarefree);
    // The common factor of the coefficients first (at deep zooms it has
    // thousands of digits).
    fmpz_poly_primitive_part(z, z);
    fmpz_poly_derivative(dz, z);
    fmpz_poly_gcd(common, z, dz);
    fmpz_poly_div(squarefree, z, common);
    if (fmpz_poly_degree(common) >= 1) {
      roots = MultipleRootLine(common, squarefree);
    } else {
      RoundedOrIsolatedRoots(rounded, v, z, squarefree, roots);
    }
    fmpz_poly_clear(dz);
    fmpz_poly_clear(common);
    fmpz_poly_clear(squarefree);
  }
  fmpz_poly_clear(z);
  return roots;
}

}  // namespace velmora::plotter
