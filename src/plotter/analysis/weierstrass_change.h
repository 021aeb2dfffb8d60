// SPDX-License-Identifier: GPL-3.0-or-later
// The real projective change of coordinates that takes a smooth cubic to
// its Weierstrass form y^2 = x^3 + A x + B through one of its real flexes:
// the flex to (0 : 1 : 0) with its tangent to the line at infinity, then
// the square in y completed, the x^2 term moved away and the scales of x and
// y set. The steps are exact on the rounded flex (FLINT's fractions of
// doubles), so the matrix is good to about the doubles' precision.
#pragma once

#include <array>

#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/plane_form.h"

namespace velmora::plotter {

using ChangeMatrix = std::array<std::array<double, 3>, 3>;

// (X, Y, Z) = M (u, v, w) takes the smooth cubic F = 0 to
// v^2 w = u^3 + A u w^2 + B w^3 (F(M v) a multiple of that form), for the
// given real flex and its tangent and the exact A, B of the cubic's
// invariants. False when the rounded steps cannot tell the scale.
bool WeierstrassChange(const plane::Form& cubic, const StudyFlex& flex, const Fraction& a,
                       const Fraction& b, ChangeMatrix& m);

}  // namespace velmora::plotter
