// SPDX-License-Identifier: GPL-3.0-or-later
// The invariants of a ternary cubic form F under linear changes of
// coordinates: Aronhold's S (degree 4) and T (degree 6), normalised as
// Salmon does, so that x^3 + y^3 + z^3 + 6 m x y z has S = m - m^4 and
// T = 1 - 20 m^3 - 8 m^6; the discriminant T^2 + 64 S^3, zero exactly for
// the singular cubics; the j-invariant 1728 * 64 S^3 / (T^2 + 64 S^3); and
// the Weierstrass form y^2 = x^3 + A x + B of the real Jacobian. All are
// exact rationals, found from the covariants (plane_form.h): the Hessian H,
// the derivative of Hess(F + t H) at t = 0, which is -15552 S F, and
// Hess(H) = 80621568 S^2 F + 93312 T H.
#pragma once

#include "plotter/analysis/exact_fraction.h"
#include "plotter/analysis/plane_form.h"

namespace velmora::plotter {

struct CubicInvariants {
  Fraction s, t, discriminant;
  // Only for a nonzero discriminant.
  bool smooth = false;
  Fraction j;
  // y^2 = x^3 + A x + B, for a smooth cubic: the cubic itself for a cubic in
  // that form, and a form with the same real points up to a real change of
  // coordinates for every smooth real cubic (each has a real flex).
  Fraction weierstrass_a, weierstrass_b;
};

// For a form of degree 3.
CubicInvariants InvariantsOf(const plane::Form& cubic);

}  // namespace velmora::plotter
