// SPDX-License-Identifier: GPL-3.0-or-later
// Complex values made with the zero threshold, the sign-keeping real cube
// root, and the constants of the root solvers. Leans on the Real type only.
#include "numeric/complex.h"

namespace velmora {

Real HalfSqrt3;
Real Pi;
Real HalfPi;

Real CubeRoot(Real x) {
  if (x > Real(0)) return Exp(Ln(x) / Real(3));
  if (x < Real(0)) return -Exp(Ln(-x) / Real(3));
  return x;  // 0, or the out-of-range marker, which stays
}

void InitNumericConstants() {
  HalfSqrt3 = Sqrt(Real(3)) / Real(2);
  Pi = Real(3.14159265358979323846);
  HalfPi = Pi / Real(2);
}

}  // namespace velmora
