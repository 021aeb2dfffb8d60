// The points of a plane cubic curve where its tangent is vertical and its
// singular points (an isolated real point among them): the real solutions of
// f = 0 and df/dy = 0, found exactly in a strip of a plot. Every oval of the
// curve has such points (where x is least and greatest on it), so a picture
// that sets their pixels misses no component however small. Leans on
// Boost.Multiprecision's big integers (header-only) and nothing else of the
// program.
#pragma once

#include "numeric/line_roots.h"

// A point in the pixel units of a plot whose column 0 stands for x_min and
// whose height 0 for y_min: Column = (x - x_min) / x_per_pixel and
// Up = (y - y_min) / y_per_pixel.
struct PlotPoint {
  long double Column, Up;
};

constexpr int kMaxVerticalTangentPoints = 6;

// The real points of the curve with f = df/dy = 0 whose Column lies in
// (column_low, column_high], at most six, each within 1/128 pixel in both
// coordinates (the Column by exact bisection, the Up by the exact rational
// formula of the multiple root of the point's column). They are the
// x-roots of the discriminant of f as a cubic (or quadratic) in y, with
// their one multiple root y each. Nothing is reported when that discriminant
// vanishes identically (then every component of the curve is a line) or
// when f has degree 1 or less in y (no component of it is bounded), nor for
// a column on which f vanishes identically. Every coefficient of curve and
// every other input must be a double exactly; an input that is not finite,
// or a pixel size that is not > 0, gives 0. Bounded in time: at most a few
// hundred bisection steps, each an exact evaluation of a polynomial of
// degree six or less.
int FindVerticalTangentPoints(const CurveCoefficients& curve, double x_min, double x_per_pixel,
                              double y_min, double y_per_pixel, double column_low,
                              double column_high, PlotPoint points[kMaxVerticalTangentPoints]);
