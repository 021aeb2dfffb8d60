// SPDX-License-Identifier: GPL-3.0-or-later
// Polynomials of degree 1 to 3 as layered records, each layer adding one
// coefficient and one root slot, with closed-form solvers that always fill
// every slot of their layer.
#pragma once

#include "numeric/complex.h"

namespace velmora {

struct LinearPoly {
  Real A1;
  Real A0;
  Complex Root1;
};

struct QuadraticPoly : LinearPoly {
  Real A2;
  Complex Root2;
};

struct CubicPoly : QuadraticPoly {
  Real A3;
  Complex Root3;
};

// Setters store the coefficients (highest degree first), each of magnitude
// below Epsilon as 0.
void SetLinear(Real a1, Real a0, LinearPoly& p);
void SetQuadratic(Real a2, Real a1, Real a0, QuadraticPoly& p);
void SetCubic(Real a3, Real a2, Real a1, Real a0, CubicPoly& p);

void SolveLinear(LinearPoly& p);
void SolveQuadratic(QuadraticPoly& p);
void SolveCubic(CubicPoly& p);

}  // namespace velmora
