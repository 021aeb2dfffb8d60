// The plain figure of velmora-plot (--size WxH): white background, the
// curve in black, grey axes, red rings around the singular points; pixel
// column k at x = XMin + k (XMax - XMin) / (W - 1), row r at
// y = YMax - r (YMax - YMin) / (H - 1).
#pragma once

#include "analysis/curve_facts.h"
#include "figure/palette_picture.h"
#include "figure/picture_choices.h"
#include "numeric/line_roots.h"

// Palette indices of the figure.
enum FigureColor : uint8_t { kFigureWhite, kFigureBlack, kFigureGrey, kFigureRed };

struct FigureRequest : PictureChoices {
  CurveCoefficients curve;
  long double x_min, x_max, y_min, y_max;
  int width_px, height_px;  // each 2 to 16384
};

// The coefficients of the curve, each the double nearest to the exact one.
CurveCoefficients NearestCoefficients(const ExactCubic& cubic);

// One sound solve per pixel column (and per row unless rows is false), a
// black pixel for every real root; then the facts.
PalettePicture DrawFigure(const FigureRequest& request);
