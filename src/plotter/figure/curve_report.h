// SPDX-License-Identifier: GPL-3.0-or-later
// The --report of velmora-plot: the equation and the facts of the curve as
// JSON (nlohmann-json), every number rounded to 12 significant digits.
#pragma once

#include <string>

#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

// {"equation": [the ten coefficients in the order X3, XY2, X2Y, Y3, X2, XY,
// Y2, X1, Y1, Const], "singular_points": [{"x", "y", "type"}],
// "singular_lines": [{"a", "b", "c"}], "critical_x": [...], "critical_y":
// [...], "asymptotic_directions": [[dx, dy], ...], "coefficients": {"x3",
// ..., "1"}, "region": {...}, "study": {...}}, on one line ending in a
// newline; without a study (null), "study_error": why, in its place. The
// study's fields are named in the manual; a number beyond the double range
// is the largest double of its sign, never null.
std::string CurveReport(const ExactCubic& cubic, const CurveFacts& facts, const ExactRegion& region,
                        const CubicStudy* study, const std::string& study_error);

// x rounded to 12 significant digits (the largest double of its sign for
// an infinity).
double Rounded12(double x);

}  // namespace velmora::plotter
