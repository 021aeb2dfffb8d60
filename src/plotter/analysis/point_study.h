// SPDX-License-Identifier: GPL-3.0-or-later
// What a curve is like at one of its real points, exactly: the gradient,
// whether the point is singular, and for a singular point its kind from the
// tangent cone (the Hessian quadratic form on the lines through the point,
// or the cubic itself at a triple point) with its real tangent lines; and
// the roundings of points and lines that the study reports.
#pragma once

#include <array>

#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/plane_form.h"

namespace velmora::plotter {

namespace plane {

// Where the study reports points: the region they are flagged in, and
// whether the minimal polynomials of their coordinates are worth their cost
// (a resultant whose size grows with the coefficients').
struct PointContext {
  ExactRegion region;
  bool minimal_polynomials = true;
};

// F and its first and second partial derivatives, formed once.
struct Derivatives {
  Form f;
  std::array<Form, 3> first;
  std::array<std::array<Form, 3>, 3> second;
};
Derivatives DerivativesOf(const Form& f);

std::array<QPoly, 3> Gradient(const Derivatives& d, const Point& p);
bool IsSingular(const Derivatives& d, const Point& p);

// The kind and real tangents of a singular point (not on a multiple line).
StudySingularPoint SingularPointStudy(const Derivatives& d, Point& p, const PointContext& context);

// The point rounded, flagged when in the closed region (decided exactly),
// with the minimal polynomials of its coordinates when the context asks.
StudyPoint StudyPointOf(Point& p, const PointContext& context);
// The line l0 X + l1 Y + l2 Z = 0, its coefficients in Q(a) at p's root.
StudyLine StudyLineOf(Point& p, const std::array<QPoly, 3>& l);
// The line through two points given by their coordinates.
StudyLine LineThrough(const std::array<double, 3>& a, const std::array<double, 3>& b);
// A line from approximate coefficients (the line at infinity when a = b = 0).
StudyLine NormalisedLine(double a, double b, double c);

}  // namespace plane

}  // namespace velmora::plotter
