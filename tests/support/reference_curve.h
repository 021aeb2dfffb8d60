// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels of a plot that the exact curve passes through, found without
// the program's solvers, and how well a drawn picture agrees with them.
//
// Lines a fraction of a pixel apart are taken in both directions; on each,
// the cubic in the other variable is formed in MPFR (256 bits, enough to
// hold every coefficient exactly) from the equation's Real coefficients and
// the line's exact position, the roots of its derivative cut it into
// monotone pieces, and every piece whose ends differ in sign is bisected
// until the pixel of its root is known. A root where the cubic touches 0
// without changing sign is found only when it falls exactly on a cut.
#pragma once

#include <cstddef>

#include "program/state/cubic_equation.h"
#include "support/plot_machine.h"

namespace plot_test {

using velmora::program::CubicEquation;

// The mapping of the plot now set up: column c stands for
// x = x_min + c x_per_pixel and viewport row r for
// y = y_min + (plot_bottom - r) y_per_pixel.
struct PlotGeometry {
  double x_min, y_min, x_per_pixel, y_per_pixel;
  int last_column, last_row, plot_bottom;
};

// The geometry of PlotWindow and the region bounds, read on the machine.
PlotGeometry GeometryNow();

// Viewport pixels (column, row) whose cell the exact curve crosses, sampled
// on `lines_per_pixel` lines per pixel in each direction.
PixelSet ExactCurvePixels(const CubicEquation& equation, const PlotGeometry& geometry,
                          int lines_per_pixel);

struct Agreement {
  double recall;     // share of the reference pixels with a drawn one near
  double precision;  // share of the drawn pixels with a reference one near
  size_t reference_pixels;
  size_t drawn_pixels;
};

// Agreement of `drawn` with `reference`, "near" meaning at most
// `tolerance_px` pixels away in each direction. An empty set counts as
// fully agreeing with anything.
Agreement CompareWithin(const PixelSet& drawn, const PixelSet& reference, int tolerance_px);

}  // namespace plot_test
