// SPDX-License-Identifier: GPL-3.0-or-later
// The curve of a pixel figure as an SVG drawing without Cairo, for the
// explorer page: the polylines and isolated points of traced_curve.h, traced
// along the exact graph of the curve, written as SVG paths and circles over
// a white canvas of the figure's size, pixel k's centre at coordinate k.
#pragma once

#include <string>

#include "plotter/analysis/exact_cubic.h"
#include "plotter/figure/pixel_cubic.h"

namespace velmora::plotter {

// The SVG of cubic = 0 over the grid's pixels, `title` (the equation) in
// its <title>. False, with the reason, when the curve's graph fails (the
// zero polynomial, FLINT failing).
[[nodiscard]] bool TracedCurveSvg(const ExactCubic& cubic, const PixelGrid& grid,
                                  const std::string& title, std::string& svg, std::string& error);

}  // namespace velmora::plotter
