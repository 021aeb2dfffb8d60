// Complex values made with the zero threshold, the sign-keeping real cube
// root, and the constants of the root solvers. Leans on the Real type only.
#include "numeric/complex.h"

const Real Epsilon = Real(1e-10);
const Complex ComplexZero = {Real(), Real()};

Real HalfSqrt3;
Real Pi;
Real HalfPi;

Real FlushedToZero(Real x) { return Abs(x) < Epsilon ? Real(0) : x; }

void MakeComplex(Real re, Real im, Complex& z) {
  if (re.IsOutOfRange() || im.IsOutOfRange()) {
    z.Re = Real::OutOfRange();
    z.Im = Real::OutOfRange();
    return;
  }
  z.Re = FlushedToZero(re);
  z.Im = FlushedToZero(im);
}

void AddToComplex(Real re, Real im, Complex& z) {
  const Real sum_re = z.Re + re;
  const Real sum_im = z.Im + im;
  MakeComplex(sum_re, sum_im, z);
}

Real RealPart(const Complex& z) { return z.Re; }

bool IsReal(const Complex& z) { return z.Im == Real(0); }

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
