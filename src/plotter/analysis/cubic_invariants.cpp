// SPDX-License-Identifier: GPL-3.0-or-later
// S and T of a ternary cubic from two identities between its covariants
// (see cubic_invariants.h), each an exact division of forms in FLINT; the
// constants are those of the Hesse cubics x^3 + y^3 + z^3 + 6 m x y z,
// whose Hessians stay in that family.
#include "plotter/analysis/cubic_invariants.h"

#include <array>
#include <cassert>

namespace velmora::plotter {

namespace {

using plane::Form;

// The 3 by 3 matrix of second partial derivatives.
std::array<std::array<Form, 3>, 3> SecondPartials(const Form& f) {
  std::array<std::array<Form, 3>, 3> h;
  for (int i = 0; i < 3; ++i) {
    const Form first = plane::Partial(f, static_cast<plane::Variable>(i));
    for (int j = 0; j < 3; ++j) h[i][j] = plane::Partial(first, static_cast<plane::Variable>(j));
  }
  return h;
}

// d/dt det(M_F + t M_H) at t = 0: the sum of the cofactors of M_F times the
// entries of M_H.
Form HessianDerivative(const Form& f, const Form& hessian) {
  const auto mf = SecondPartials(f);
  const auto mh = SecondPartials(hessian);
  Form sum;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int r1 = (i + 1) % 3, r2 = (i + 2) % 3, c1 = (j + 1) % 3, c2 = (j + 2) % 3;
      // The cyclic order of the rows and columns gives the cofactor's sign.
      const Form cofactor = plane::Sum(plane::Product(mf[r1][c1], mf[r2][c2]),
                                       plane::ScaledBy(plane::Product(mf[r1][c2], mf[r2][c1]), -1));
      sum = plane::Sum(sum, plane::Product(cofactor, mh[i][j]));
    }
  }
  return sum;
}

// The constant of a form of degree 0 (0 for the zero form).
Fraction ConstantOf(const Form& f) {
  Fraction c;
  if (!plane::IsZero(f)) fmpq_mpoly_get_term_coeff_fmpq(c.p, f.p, 0, plane::Ring());
  return c;
}

// value = the constant of the form q divided by d.
void ConstantOver(Fraction& value, const Form& q, long d) {
  Fraction divisor;
  fmpq_set_si(divisor.p, d, 1);
  fmpq_div(value.p, ConstantOf(q).p, divisor.p);
}

Fraction Times(const Fraction& a, const Fraction& b) {
  Fraction r;
  fmpq_mul(r.p, a.p, b.p);
  return r;
}

}  // namespace

CubicInvariants InvariantsOf(const Form& cubic) {
  CubicInvariants v;
  const Form hessian = plane::Hessian(cubic);
  Form quotient;
  // Both identities make their division exact for every cubic.
  [[maybe_unused]] bool exact = plane::Divide(HessianDerivative(cubic, hessian), cubic, quotient);
  assert(exact);
  ConstantOver(v.s, quotient, -15552);
  if (!plane::IsZero(hessian)) {
    // Hess(H) - 80621568 S^2 F = 93312 T H.
    Fraction s2 = Times(v.s, v.s);
    fmpq_mul_si(s2.p, s2.p, -80621568);
    const Form rest = plane::Sum(plane::Hessian(hessian), plane::Scaled(cubic, s2.p));
    exact = plane::Divide(rest, hessian, quotient);
    assert(exact);
    ConstantOver(v.t, quotient, 93312);
  }
  // With H = 0 the cubic is three lines through one point, a binary form
  // that the scalings of the other coordinate shrink to 0: S = T = 0.
  Fraction s3 = Times(v.s, Times(v.s, v.s));
  fmpq_mul_si(s3.p, s3.p, 64);
  fmpq_add(v.discriminant.p, Times(v.t, v.t).p, s3.p);
  v.smooth = !fmpq_is_zero(v.discriminant.p);
  if (v.smooth) {
    fmpq_mul_si(v.j.p, s3.p, 1728);
    fmpq_div(v.j.p, v.j.p, v.discriminant.p);
    // y^2 z - x^3 - A x z^2 - B z^3 has S = A / 27 and T = -4 B / 27.
    fmpq_mul_si(v.weierstrass_a.p, v.s.p, 27);
    fmpq_mul_si(v.weierstrass_b.p, v.t.p, -27);
    fmpq_div_2exp(v.weierstrass_b.p, v.weierstrass_b.p, 2);
  }
  return v;
}

}  // namespace velmora::plotter
