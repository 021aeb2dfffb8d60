// SPDX-License-Identifier: GPL-3.0-or-later
// The ten coefficients of a plane cubic in the program's six-byte reals.
#pragma once

#include "numeric/real.h"

// f(x, y) = X3 x^3 + XY2 x y^2 + X2Y x^2 y + Y3 y^3 + X2 x^2 + XY x y + Y2 y^2
//         + X1 x + Y1 y + Const
struct CubicEquation {
  Real X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const;
};
