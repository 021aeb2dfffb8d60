// SPDX-License-Identifier: GPL-3.0-or-later
// The ten coefficients of a plane cubic in the program's six-byte reals, the
// same ten in term order for code that runs over them, and the one
// conversion to the long double coefficients of the sound line roots.
#pragma once

#include "numeric/line_roots.h"
#include "numeric/real.h"

namespace velmora::program {

// f(x, y) = X3 x^3 + XY2 x y^2 + X2Y x^2 y + Y3 y^3 + X2 x^2 + XY x y + Y2 y^2
//         + X1 x + Y1 y + Const
struct CubicEquation {
  Real X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const;
};

// The fields in the order above, which is the order of CurveCoefficients too.
inline constexpr Real CubicEquation::*kEquationTerms[] = {
    &CubicEquation::X3, &CubicEquation::XY2,  &CubicEquation::X2Y, &CubicEquation::Y3,
    &CubicEquation::X2, &CubicEquation::XY,   &CubicEquation::Y2,  &CubicEquation::X1,
    &CubicEquation::Y1, &CubicEquation::Const};

// The same cubic in long double; every Real converts exactly.
CurveCoefficients CurveOf(const CubicEquation& equation);

}  // namespace velmora::program
