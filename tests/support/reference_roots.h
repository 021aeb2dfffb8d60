// SPDX-License-Identifier: GPL-3.0-or-later
// Real roots of a polynomial of degree at most 3 in long double, found
// without closed formulas, as an independent reference for the curve sweeps:
// the polynomial is cut at the roots of its derivative into monotone pieces
// and every sign change is bisected to the last bit.
#pragma once

#include <vector>

struct ReferenceRoot {
  long double value;
  // |p'| at the root: how strongly a small error in the coefficients moves it.
  long double slope;
};

// The distinct real roots of c3 t^3 + c2 t^2 + c1 t + c0 = 0 in increasing
// order. A root where p does not change sign (a double root) is found only
// when p is exactly 0 at the turning point. An identically zero or constant
// polynomial has no roots here.
std::vector<ReferenceRoot> ReferenceRealRoots(long double c3, long double c2, long double c1,
                                              long double c0);

// The points where the derivative 3 c3 t^2 + 2 c2 t + c1 is 0, in increasing
// order (none, one or two).
std::vector<long double> ReferenceTurningPoints(long double c3, long double c2, long double c1);
