// SPDX-License-Identifier: GPL-3.0-or-later
// The --report of velmora-plot: the equation and the facts of the curve as
// JSON (nlohmann-json), every number rounded to 12 significant digits.
#pragma once

#include <string>

#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/exact_cubic.h"

// {"equation": [the ten coefficients in the order X3, XY2, X2Y, Y3, X2, XY,
// Y2, X1, Y1, Const], "singular_points": [{"x", "y", "type"}],
// "singular_lines": [{"a", "b", "c"}], "critical_x": [...], "critical_y":
// [...], "asymptotic_directions": [[dx, dy], ...]}, on one line ending in a
// newline.
std::string CurveReport(const ExactCubic& cubic, const CurveFacts& facts);

// x rounded to 12 significant digits.
double Rounded12(double x);
