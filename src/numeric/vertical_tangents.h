// SPDX-License-Identifier: GPL-3.0-or-later
// The points of a plane cubic curve where its tangent is vertical and its
// singular points (an isolated real point among them): the real solutions of
// f = 0 and df/dy = 0, found exactly in a strip of a plot. Every oval of the
// curve has such points (where x is least and greatest on it), so a picture
// that sets their pixels misses no component however small. Leans on
// Boost.Multiprecision's big integers (header-only) and on the curve record
// of line_roots.h.
#pragma once

#include "numeric/line_roots.h"

namespace velmora {

// A point of the plane.
struct CurvePoint {
  long double X, Y;
};

constexpr int kMaxVerticalTangentPoints = 6;

// The real points of the curve with f = df/dy = 0 whose x lies in
// [x_low, x_high], at most six: x within x_accuracy (exact bisection) and y
// within y_accuracy (the exact rational formula of the multiple root of the
// point's column) of the true point, up to the rounding of the last step to
// long double. They are the x-roots of the discriminant of f as a cubic (or
// quadratic) in y, with their one multiple root y each. Nothing is reported
// when that discriminant vanishes identically (then every component of the
// curve is a line) or when f has degree 1 or less in y (no component of it
// is bounded), nor for a column on which f vanishes identically. Every
// coefficient of curve must be a double exactly; an input that is not
// finite, an accuracy that is not > 0 or an empty strip gives 0. Bounded in
// time: a few hundred bisection steps at most, each a sign of a polynomial
// of degree six or less, in long double where its error bound decides and
// exactly otherwise. What depends on the curve alone (the discriminant and
// its Sturm sequence) is kept for the curve last asked about, so that the
// pictures of one curve pay for it once; not reentrant across threads.
int FindVerticalTangentPoints(const CurveCoefficients& curve, double x_low, double x_high,
                              double x_accuracy, double y_accuracy,
                              CurvePoint points[kMaxVerticalTangentPoints]);

}  // namespace velmora
