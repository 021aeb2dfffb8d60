// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion of the program's equation to long double coefficients.
#include "program/state/cubic_equation.h"

namespace velmora::program {

CurveCoefficients CurveOf(const CubicEquation& q) {
  return {q.X3.ToDouble(), q.XY2.ToDouble(), q.X2Y.ToDouble(), q.Y3.ToDouble(), q.X2.ToDouble(),
          q.XY.ToDouble(), q.Y2.ToDouble(),  q.X1.ToDouble(),  q.Y1.ToDouble(), q.Const.ToDouble()};
}

}  // namespace velmora::program
