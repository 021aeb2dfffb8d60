// The exact line cubics: g's coefficients kept as FLINT rationals, the
// line's cubic formed exactly at the exact value of its position, made
// squarefree over the integers, and its real roots isolated by Arb (which
// returns the real roots with an imaginary part of exactly 0).
#include "figure/exact_lines.h"

#include <acb.h>
#include <arb_fmpz_poly.h>
#include <arf.h>
#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>

#include <cmath>

namespace {

// The rounding of each coefficient (2^-64 of it) and the forming of the
// line's cubic in long double, with room to spare.
constexpr long double kErrorShare = 0x1p-58L;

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

bool NeedsExactLine(const LineFamily& family, long double v, long double low, long double high) {
  long double a[4], m[4];
  LineCubic(family, v, a);
  LineCubic(Magnitudes(family), std::fabs(v), m);
  // The points where the derivative 3 a0 t^2 + 2 a1 t + a2 vanishes, and the
  // ends of the range (where a pair of roots may leave it).
  long double points[4] = {low, high, 0, 0};
  int count = 2;
  const long double q2 = 3 * a[0], q1 = 2 * a[1], q0 = a[2];
  if (q2 != 0) {
    const long double d = q1 * q1 - 4 * q2 * q0;
    if (d >= 0) {
      // Without the cancellation of -q1 + s: the larger root first, the
      // other from the product of the two.
      const long double w = -q1 - std::copysign(std::sqrt(d), q1);
      points[count++] = w / (2 * q2);
      if (w != 0) points[count++] = 2 * q0 / w;
    } else {
      // No real critical point; the nearest to one is the vertex of the
      // derivative.
      points[count++] = -q1 / (2 * q2);
    }
  } else if (q1 != 0) {
    points[count++] = -q0 / q1;
  }
  for (int i = 0; i < count; ++i) {
    const long double t = points[i];
    if (!(t >= low && t <= high)) continue;
    const long double bound = kErrorShare * Value(m, std::fabs(t));
    if (std::fabs(Value(a, t)) <= bound) return true;
  }
  return false;
}

struct ExactLines::Coefficients {
  fmpq_t c[4][4];  // c[p][q]: the coefficient of k^p r^q
};

ExactLines::ExactLines(const ExactCubic& g) : c_(new Coefficients) {
  for (auto& row : c_->c) {
    for (auto& q : row) fmpq_init(q);
  }
  for (int term = 0; term < kCoefficientCount; ++term) {
    const auto [p, q] = kCoefficientPowers[term];
    fmpz_set_str(fmpq_numref(c_->c[p][q]), g.coefficients[term].numerator.c_str(), 10);
    fmpz_set_str(fmpq_denref(c_->c[p][q]), g.coefficients[term].denominator.c_str(), 10);
    fmpq_canonicalise(c_->c[p][q]);
  }
}

ExactLines::~ExactLines() {
  for (auto& row : c_->c) {
    for (auto& q : row) fmpq_clear(q);
  }
  delete c_;
}

std::vector<double> ExactLines::Roots(bool column, double v, double low, double high,
                                      bool& whole) const {
  fmpq_t position, power, term, sum;
  fmpq_init(position);
  fmpq_init(power);
  fmpq_init(term);
  fmpq_init(sum);
  arf_t exact;
  arf_init(exact);
  arf_set_d(exact, v);
  arf_get_fmpq(position, exact);
  arf_clear(exact);
  fmpq_poly_t line;
  fmpq_poly_init(line);
  // The coefficient of t^j: the sum over i of c v^i t^j, c that of
  // k^i r^j on a column, of k^j r^i on a row.
  for (int j = 0; j <= 3; ++j) {
    fmpq_zero(sum);
    fmpq_one(power);
    for (int i = 0; i + j <= 3; ++i) {
      fmpq_mul(term, column ? c_->c[i][j] : c_->c[j][i], power);
      fmpq_add(sum, sum, term);
      fmpq_mul(power, power, position);
    }
    fmpq_poly_set_coeff_fmpq(line, j, sum);
  }
  std::vector<double> roots;
  whole = fmpq_poly_is_zero(line);
  if (!whole && fmpq_poly_degree(line) >= 1) {
    fmpz_poly_t z, dz, common, squarefree;
    fmpz_poly_init(z);
    fmpz_poly_init(dz);
    fmpz_poly_init(common);
    fmpz_poly_init(squarefree);
    fmpq_poly_get_numerator(z, line);
    fmpz_poly_derivative(dz, z);
    fmpz_poly_gcd(common, z, dz);
    fmpz_poly_div(squarefree, z, common);
    const slong degree = fmpz_poly_degree(squarefree);
    if (degree >= 1) {
      acb_ptr found = _acb_vec_init(degree);
      arb_fmpz_poly_complex_roots(found, squarefree, 0, 64);
      for (slong i = 0; i < degree; ++i) {
        if (!arb_is_zero(acb_imagref(found + i))) continue;
        const double t = arf_get_d(arb_midref(acb_realref(found + i)), ARF_RND_NEAR);
        if (t >= low && t <= high) roots.push_back(t);
      }
      _acb_vec_clear(found, degree);
    }
    fmpz_poly_clear(z);
    fmpz_poly_clear(dz);
    fmpz_poly_clear(common);
    fmpz_poly_clear(squarefree);
  }
  fmpq_poly_clear(line);
  fmpq_clear(position);
  fmpq_clear(power);
  fmpq_clear(term);
  fmpq_clear(sum);
  return roots;
}
