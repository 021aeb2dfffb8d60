// SPDX-License-Identifier: GPL-3.0-or-later
// Complex values with the numeric core's zero threshold, the real cube root
// and the constants the root solvers need.
#pragma once

#include "numeric/real.h"

namespace velmora {

struct Complex {
  Real Re;
  Real Im;
};

// The zero threshold: parts, coefficients and typed numbers of smaller
// magnitude are stored as exactly 0.
inline constexpr Real Epsilon = Real(1e-10);
inline constexpr Complex ComplexZero = {Real(), Real()};

// Filled once at start-up by InitNumericConstants.
extern Real HalfSqrt3;
extern Real Pi;
extern Real HalfPi;

// x, or 0 when its magnitude is below Epsilon (exactly Epsilon is kept).
inline Real FlushedToZero(Real x) { return Abs(x) < Epsilon ? Real(0) : x; }
// z := (re, im), each part of magnitude below Epsilon stored as 0. A value
// with a part out of range is stored out of range in both parts, so that it
// never counts as real.
inline void MakeComplex(Real re, Real im, Complex& z) {
  if (re.IsOutOfRange() || im.IsOutOfRange()) {
    z.Re = Real::OutOfRange();
    z.Im = Real::OutOfRange();
    return;
  }
  z.Re = FlushedToZero(re);
  z.Im = FlushedToZero(im);
}
// z := z + (re, im), both sums formed from the old z, through MakeComplex.
inline void AddToComplex(Real re, Real im, Complex& z) {
  const Real sum_re = z.Re + re;
  const Real sum_im = z.Im + im;
  MakeComplex(sum_re, sum_im, z);
}
inline Real RealPart(const Complex& z) { return z.Re; }
// True when the imaginary part is exactly 0.
inline bool IsReal(const Complex& z) { return z.Im == Real(0); }
// Real cube root with the sign of x.
Real CubeRoot(Real x);
void InitNumericConstants();

}  // namespace velmora
