// SPDX-License-Identifier: GPL-3.0-or-later
// The plain figure of velmora-plot (--size WxH): white background, the
// curve in black, grey axes, red rings around the singular points; pixel
// column k at x = XMin + k (XMax - XMin) / (W - 1), row r at
// y = YMax - r (YMax - YMin) / (H - 1). Everything is drawn in pixel units:
// the curve is the cubic g(k, r) of figure/pixel_cubic.h, and the facts are
// those of g's exact analysis.
#pragma once

#include "numeric/line_roots.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/figure/palette_picture.h"
#include "plotter/figure/picture_choices.h"
#include "plotter/figure/pixel_cubic.h"

// Palette indices of the figure.
enum FigureColor : uint8_t { kFigureWhite, kFigureBlack, kFigureGrey, kFigureRed };

struct FigureRequest : PictureChoices {
  PixelGrid grid;  // each side 2 to 16384
  // g(k, r) rounded (RoundedPixelCubic); curve_facts are those of the exact
  // g over PixelRegion(grid), in pixel units.
  CurveCoefficients curve;
  // The exact g, which decides the lines that its rounding cannot
  // (figure/exact_lines.h); null to sweep the rounded curve alone.
  const ExactCubic* exact_curve = nullptr;
};

// One sound solve per pixel column (and per row unless rows is false), a
// black pixel for every real root; then the facts. The sweeps run on up to
// `threads` threads (at least one), by default on as many as the machine
// has, up to 8; the picture is the same for every number.
PalettePicture DrawFigure(const FigureRequest& request);
PalettePicture DrawFigure(const FigureRequest& request, int threads);
