// SPDX-License-Identifier: GPL-3.0-or-later
// Closed-form roots of real polynomials of degree up to three, on layered
// records: each solver whose leading coefficient is 0 hands the work to the
// layer below and copies that layer's last root into its own slot, so every
// slot is always written. Arithmetic is grouped exactly as the formulas read,
// because with a 40-bit real the grouping decides the last digits. Leans on
// the complex values and constants of complex.h.
//
// A root that cannot be computed because an intermediate leaves the Real
// range is stored out of range in both parts (see MakeComplex): such a slot
// never counts as real, and its RealPart shows the marker.
#include "numeric/poly.h"

namespace velmora {

namespace {

void StoreOutOfRange(Complex& slot) { MakeComplex(Real::OutOfRange(), Real::OutOfRange(), slot); }

// The depressed cubic A3*t^3 + A1*t + A0 (A2 = 0, A3 != 0), normalised to
// t^3 + p*t + q.
void SolveDepressedCubic(CubicPoly& poly) {
  const Real p = poly.A1 / poly.A3;
  const Real q = poly.A0 / poly.A3;
  const Real delta = (q * q) / Real(4) + ((p * p) * p) / Real(27);
  if (delta.IsOutOfRange()) {
    StoreOutOfRange(poly.Root1);
    StoreOutOfRange(poly.Root2);
    StoreOutOfRange(poly.Root3);
    return;
  }
  if (delta > Epsilon) {
    // One real root and a complex pair (Cardano).
    const Real h = q / Real(2);
    const Real s = Sqrt(delta);
    const Real u = CubeRoot(s - h);
    const Real v = CubeRoot((-s) - h);
    MakeComplex(u + v, Real(0), poly.Root1);
    MakeComplex((u + v) / Real(-2), (u - v) * HalfSqrt3, poly.Root2);
    MakeComplex((u + v) / Real(-2), (v - u) * HalfSqrt3, poly.Root3);
  } else if (delta >= -Epsilon) {
    // A double root (a triple one when p = q = 0).
    const Real w = CubeRoot((-q) / Real(2));
    MakeComplex(Real(2) * w, Real(0), poly.Root1);
    MakeComplex(-w, Real(0), poly.Root2);
    poly.Root3 = poly.Root2;
  } else {
    // Three distinct real roots: t = 2*sqrt(R)*cos(theta), cos(3*theta) = K.
    const Real r = (-p) / Real(3);
    const Real s = Sqrt((r * r) * r);
    Real k = (-q) / (Real(2) * s);
    // Rounding can push K just beyond [-1, 1] next to a double root.
    if (k > Real(1)) k = Real(1);
    if (k < Real(-1)) k = Real(-1);
    Real phi;
    if (k > Epsilon) {
      phi = ArcTan(Sqrt(Real(1) - k * k) / k);
    } else if (k < -Epsilon) {
      phi = ArcTan(Sqrt(Real(1) - k * k) / k) + Pi;
    } else {
      phi = HalfPi;
    }
    const Real t = Sqrt(r) * Real(2);
    const Real theta1 = phi / Real(3);
    const Real theta2 = (Real(2) * Pi + phi) / Real(3);
    const Real theta3 = (Real(4) * Pi + phi) / Real(3);
    MakeComplex(Cos(theta1) * t, Real(0), poly.Root1);
    MakeComplex(Cos(theta2) * t, Real(0), poly.Root2);
    MakeComplex(Cos(theta3) * t, Real(0), poly.Root3);
  }
}

// The full cubic (A2 != 0, A3 != 0): substitute x = t - A2/(3*A3), solve the
// depressed cubic in t and shift its roots back.
void SolveReducedCubic(CubicPoly& poly) {
  const Real a3 = poly.A3, a2 = poly.A2, a1 = poly.A1, a0 = poly.A0;
  const Real q = a2 * a2;
  const Real p1 = a1 - q / (Real(3) * a3);
  const Real p0 = ((Real(2) * a2) * q) / ((a3 * a3) * Real(27)) - (a1 * a2) / (Real(3) * a3) + a0;
  CubicPoly reduced;
  SetCubic(a3, Real(0), p1, p0, reduced);
  SolveCubic(reduced);
  const Real shift = (-a2) / (Real(3) * a3);
  poly.Root1 = reduced.Root1;
  AddToComplex(shift, Real(0), poly.Root1);
  poly.Root2 = reduced.Root2;
  AddToComplex(shift, Real(0), poly.Root2);
  poly.Root3 = reduced.Root3;
  AddToComplex(shift, Real(0), poly.Root3);
}

}  // namespace

void SetLinear(Real a1, Real a0, LinearPoly& p) {
  p.A1 = FlushedToZero(a1);
  p.A0 = FlushedToZero(a0);
}

void SetQuadratic(Real a2, Real a1, Real a0, QuadraticPoly& p) {
  SetLinear(a1, a0, p);
  p.A2 = FlushedToZero(a2);
}

void SetCubic(Real a3, Real a2, Real a1, Real a0, CubicPoly& p) {
  SetQuadratic(a2, a1, a0, p);
  p.A3 = FlushedToZero(a3);
}

void SolveLinear(LinearPoly& p) {
  if (p.A1 == Real(0)) {
    // No root, or every x when A0 = 0: reported as a real root at 0. An
    // out-of-range constant term leaves nothing to report.
    if (p.A0.IsOutOfRange()) {
      StoreOutOfRange(p.Root1);
    } else {
      p.Root1 = ComplexZero;
    }
    return;
  }
  MakeComplex((-p.A0) / p.A1, Real(0), p.Root1);
}

void SolveQuadratic(QuadraticPoly& p) {
  if (p.A2 == Real(0)) {
    SolveLinear(p);
    p.Root2 = p.Root1;
    return;
  }
  // An out-of-range D fails both tests below; its square root keeps the
  // marker in both slots.
  Real d = p.A1 * p.A1 - (Real(4) * p.A2) * p.A0;
  if (d < -Epsilon) {
    const Real s = Sqrt(-d);
    const Real re = (-p.A1) / (Real(2) * p.A2);
    MakeComplex(re, (-s) / (Real(2) * p.A2), p.Root1);
    MakeComplex(re, s / (Real(2) * p.A2), p.Root2);
    return;
  }
  if (d < Epsilon) d = Real(0);
  const Real t = Sqrt(d);
  MakeComplex(((-p.A1) - t) / (Real(2) * p.A2), Real(0), p.Root1);
  MakeComplex(((-p.A1) + t) / (Real(2) * p.A2), Real(0), p.Root2);
}

void SolveCubic(CubicPoly& p) {
  if (p.A3 == Real(0)) {
    SolveQuadratic(p);
    p.Root3 = p.Root2;
  } else if (p.A2 != Real(0)) {
    SolveReducedCubic(p);
  } else {
    SolveDepressedCubic(p);
  }
}

}  // namespace velmora
