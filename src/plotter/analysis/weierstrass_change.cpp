// SPDX-License-Identifier: GPL-3.0-or-later
// The Weierstrass change of a smooth cubic, step by step (see
// weierstrass_change.h). In coordinates where the flex is (0 : 1 : 0) and
// its tangent Z = 0, the tangent meets the curve only there, so
// F = c X^3 + Z (alpha Y^2 + beta X Y + gamma Y Z + delta X^2 + epsilon X Z
// + zeta Z^2).
#include "plotter/analysis/weierstrass_change.h"

#include <cmath>

namespace velmora::plotter {

namespace {

using Vector = std::array<double, 3>;

Vector Cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

ChangeMatrix Times(const ChangeMatrix& a, const ChangeMatrix& b) {
  ChangeMatrix r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
    }
  }
  return r;
}

// The double d as the fraction it is: its 53-bit mantissa times 2^exponent.
void SetExactly(fmpq_t q, double d) {
  int exponent = 0;
  SetInteger(fmpq_numref(q), static_cast<int64_t>(std::ldexp(std::frexp(d, &exponent), 53)));
  fmpz_one(fmpq_denref(q));
  if (exponent >= 53) {
    fmpq_mul_2exp(q, q, static_cast<ulong>(exponent - 53));
  } else {
    fmpq_div_2exp(q, q, static_cast<ulong>(53 - exponent));
  }
}

plane::Matrix Exactly(const ChangeMatrix& m) {
  plane::Matrix exact;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) SetExactly(exact[i][j].p, m[i][j]);
  }
  return exact;
}

// The coefficient of X^i Y^j Z^(3-i-j), rounded.
double CoefficientOf(const plane::Form& f, int i, int j) {
  const Fraction c = plane::Coefficient(f, i, j);
  return fmpq_get_d(c.p);
}

}  // namespace

bool WeierstrassChange(const plane::Form& cubic, const StudyFlex& flex, const Fraction& a_exact,
                       const Fraction& b_exact, ChangeMatrix& m) {
  const Vector p = flex.point.at_infinity ? Vector{flex.point.x, flex.point.y, 0}
                                          : Vector{flex.point.x, flex.point.y, 1};
  const Vector t{flex.tangent.a, flex.tangent.b, flex.tangent.c};
  // Columns: a second point q of the tangent, the flex, a point r off the
  // tangent (t itself, since t . t > 0).
  Vector q = Cross(t, p);
  const ChangeMatrix to_flex{{{q[0], p[0], t[0]}, {q[1], p[1], t[1]}, {q[2], p[2], t[2]}}};
  if (Dot(q, q) == 0) return false;
  const plane::Form f0 = plane::Transformed(cubic, Exactly(to_flex));
  const double c = CoefficientOf(f0, 3, 0), alpha = CoefficientOf(f0, 0, 2),
               beta = CoefficientOf(f0, 1, 1), gamma = CoefficientOf(f0, 0, 1),
               delta = CoefficientOf(f0, 2, 0), epsilon = CoefficientOf(f0, 1, 0),
               zeta = CoefficientOf(f0, 0, 0);
  if (c == 0 || alpha == 0) return false;
  // Y = Y' - (beta X + gamma Z) / (2 alpha) completes the square.
  const ChangeMatrix square{{{1, 0, 0}, {-beta / (2 * alpha), 1, -gamma / (2 * alpha)}, {0, 0, 1}}};
  const double d1 = delta - beta * beta / (4 * alpha);
  const double e1 = epsilon - beta * gamma / (2 * alpha);
  const double z1 = zeta - gamma * gamma / (4 * alpha);
  // X = X' - s Z with s = d1 / (3c) removes X^2 Z.
  const double s = d1 / (3 * c);
  const ChangeMatrix shift{{{1, 0, -s}, {0, 1, 0}, {0, 0, 1}}};
  const double e2 = e1 - d1 * d1 / (3 * c);
  const double f2 = -c * s * s * s + d1 * s * s - e1 * s + z1;
  // alpha y^2 = -c x^3 - e2 x - f2; x = lambda x' with -c lambda^3 = alpha.
  const double lambda = std::cbrt(-alpha / c);
  const double a = -e2 * lambda / alpha, b = -f2 / alpha;
  // x = u^2 x', y = u^3 y' turn (a, b) into (a / u^4, b / u^6) = (A, B).
  const double a_target = fmpq_get_d(a_exact.p), b_target = fmpq_get_d(b_exact.p);
  const double ratio4 = a_target != 0 ? a / a_target : 0, ratio6 = b_target != 0 ? b / b_target : 0;
  double u = 0;
  if (a_target != 0 && ratio4 > 0) {
    u = std::pow(ratio4, 0.25);
  } else if (b_target != 0 && ratio6 > 0) {
    u = std::pow(ratio6, 1.0 / 6);
  }
  if (!(u > 0) || !std::isfinite(u)) return false;
  const ChangeMatrix scale{{{lambda * u * u, 0, 0}, {0, u * u * u, 0}, {0, 0, 1}}};
  m = Times(Times(Times(to_flex, square), shift), scale);
  for (const auto& row : m) {
    for (double entry : row) {
      if (!std::isfinite(entry)) return false;
    }
  }
  return true;
}

}  // namespace velmora::plotter
