// SPDX-License-Identifier: GPL-3.0-or-later
// The program's equation: the ten coefficients of a plane cubic in the
// program's six-byte reals (the coefficient record of
// numeric/cubic_coefficients.h, with its conversion CurveOf to the long
// double coefficients of the sound line roots), and its terms in order.
#pragma once

#include "numeric/cubic_coefficients.h"
#include "numeric/line_roots.h"
#include "numeric/real.h"

namespace velmora::program {

// f(x, y) = X3 x^3 + XY2 x y^2 + X2Y x^2 y + Y3 y^3 + X2 x^2 + XY x y + Y2 y^2
//         + X1 x + Y1 y + Const
using CubicEquation = CubicCoefficients<Real>;

// The fields in the order above, which is the order of CurveCoefficients too.
inline constexpr auto& kEquationTerms = kCubicTerms<Real>;

}  // namespace velmora::program
