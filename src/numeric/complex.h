// Complex values with the numeric core's zero threshold, the real cube root
// and the constants the root solvers need.
#pragma once

#include "numeric/real.h"

struct Complex {
  Real Re;
  Real Im;
};

// The zero threshold: parts, coefficients and typed numbers of smaller
// magnitude are stored as exactly 0.
extern const Real Epsilon;
extern const Complex ComplexZero;

// Filled once at start-up by InitNumericConstants.
extern Real HalfSqrt3;
extern Real Pi;
extern Real HalfPi;

// x, or 0 when its magnitude is below Epsilon (exactly Epsilon is kept).
Real FlushedToZero(Real x);
// z := (re, im), each part of magnitude below Epsilon stored as 0. A value
// with a part out of range is stored out of range in both parts, so that it
// never counts as real.
void MakeComplex(Real re, Real im, Complex& z);
// z := z + (re, im), through MakeComplex.
void AddToComplex(Real re, Real im, Complex& z);
Real RealPart(const Complex& z);
// True when the imaginary part is exactly 0.
bool IsReal(const Complex& z);
// Real cube root with the sign of x.
Real CubeRoot(Real x);
void InitNumericConstants();
