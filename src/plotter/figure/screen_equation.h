// SPDX-License-Identifier: GPL-3.0-or-later
// The equation and the check of the curve for the screen picture: the
// exact cubic handed to velmora's numbers (six-byte reals, 1e-10 to about
// 1.7e38 in magnitude, 40 bits) so that velmora draws the equation's own
// curve, and the check that it does so on the plot screen's pixels.
#pragma once

#include <string>

#include "plotter/analysis/exact_cubic.h"
#include "program/state/cubic_equation.h"

namespace velmora::plotter {

// The interactive program's record of the equation, which its screens fill in.
using program::CubicEquation;

// f times the power of two that brings every nonzero coefficient into
// velmora's range (none when they are all there already, so that what the
// user typed is what velmora stores), each the nearest Real. False, naming
// the coefficient, when the coefficients span more than velmora's range.
[[nodiscard]] bool ScreenEquation(const ExactCubic& f, CubicEquation& equation, std::string& error);

// After the plot frame is set up for the region: whether the curve of the
// rounded equation on velmora's pixel grid (PlotWindow, and the region's XMin and YMin) lies
// within a pixel of the exact curve of f and covers it within a pixel, and
// whether velmora's numbers place the pixel lines within a sixteenth of a
// pixel. False, with the reason, when not.
[[nodiscard]] bool ScreenCurveIsTrue(const ExactCubic& f, const CubicEquation& equation,
                                     std::string& error);

}  // namespace velmora::plotter
