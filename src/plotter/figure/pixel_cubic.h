// SPDX-License-Identifier: GPL-3.0-or-later
// The curve of a plain figure in pixel units: the cubic with the picture's
// column and row numbers as its unknowns, formed exactly from the exact
// coefficients and region (FLINT rationals), so that the sweeps solve a
// well-conditioned cubic on integer lines at any zoom and the analysis names
// its points in pixels directly.
#pragma once

#include <string>

#include "numeric/line_roots.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

// The picture's pixel grid over an exact region: column k at
// x = XMIN + k (XMAX - XMIN) / (W - 1), row r at y = YMAX - r (YMAX - YMIN) / (H - 1).
struct PixelGrid {
  ExactRegion region;
  int width_px, height_px;  // each at least 2
};

// g(k, r) = f(x(k), y(r)) exactly, in the order of the coefficients of f
// (k in place of x, r in place of y).
ExactCubic PixelCubic(const ExactCubic& f, const PixelGrid& grid);

// The rectangle of the plane that the pixels cover, in pixel units: the
// column and row numbers from -1/2 to W - 1/2 and H - 1/2.
ExactRegion PixelRegion(const PixelGrid& grid);

// The column where x = 0 and the row where y = 0, unrounded (the nearest
// doubles of the exact positions).
double ColumnOfZero(const PixelGrid& grid);
double RowOfZero(const PixelGrid& grid);

// g times a power of two that brings its largest coefficient into [1/2, 1),
// each coefficient then rounded to the nearest long double once: a curve
// within a hundredth of a pixel of g's on pictures up to 16384 pixels wide,
// except on the lines across branches much closer than a pixel, which the
// figure solves exactly (see pixel_cubic.cpp). False, with the reason,
// when a nonzero coefficient would fall below the normal long doubles (the coefficients span more
// than 2^16381, about 1e4931).
[[nodiscard]] bool RoundedPixelCubic(const ExactCubic& g, CurveCoefficients& curve,
                                     std::string& error);

}  // namespace velmora::plotter
