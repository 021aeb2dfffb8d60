// SPDX-License-Identifier: GPL-3.0-or-later
// The plain figure of velmora-plot (--size WxH): white background, the
// curve in black, grey axes, red rings around the singular points; pixel
// column k at x = XMin + k (XMax - XMin) / (W - 1), row r at
// y = YMax - r (YMax - YMin) / (H - 1). Everything is drawn in pixel units:
// the curve is the cubic g(k, r) of figure/pixel_cubic.h, and the facts are
// those of g's exact analysis.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "numeric/line_roots.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/figure/palette_picture.h"
#include "plotter/figure/picture_choices.h"
#include "plotter/figure/pixel_cubic.h"

namespace velmora::plotter {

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

// A figure as what is drawn on its white background: the pixels set by the
// sweeps and the facts (a few a line), and the lines drawn whole; a row of
// the picture is made from them when it is asked for, so that the whole
// picture (256 MB at 16384x16384) need never be in memory.
class FigurePixels {
 public:
  // A pixel of a colour other than white, or a whole line (column -1 in
  // rows, row -1 in columns) of one.
  struct Drawn {
    int32_t column, row;
    uint8_t color;
  };
  FigurePixels(int width_px, int height_px, const std::vector<std::vector<Drawn>>& drawings);

  int width_px() const { return width_px_; }
  int height_px() const { return height_px_; }
  static std::vector<vpc::Rgb> Palette();
  // The colour numbers of row `row`, width_px of them, into `out`. Where
  // several colours are drawn on one pixel, black shows over red, red over
  // grey, grey over white: the order in which the figure draws them.
  void Row(int row, uint8_t* out) const;
  PalettePicture Picture() const;
  // How the lines of the sweeps and of the facts were settled; the lines
  // that the exact curve decided count as exact.
  const LineRootStatistics& lines() const { return lines_; }
  void set_lines(const LineRootStatistics& lines) { lines_ = lines; }

 private:
  int width_px_, height_px_;
  LineRootStatistics lines_{0, 0};
  // Each row's colour before its pixels (white unless the row is drawn
  // whole), the columns drawn whole with their colours, and each row's
  // pixels: those of row r from row_start_[r] to row_start_[r + 1].
  std::vector<uint8_t> row_fill_;
  std::vector<std::pair<int32_t, uint8_t>> whole_columns_;
  std::vector<uint32_t> row_start_;
  std::vector<std::pair<int32_t, uint8_t>> pixels_;
};

// One sound solve per pixel column (and per row unless rows is false), a
// black pixel for every real root; then the facts. The sweeps run on up to
// `threads` threads (at least one), by default on as many as the machine
// has, up to 8; the figure is the same for every number.
FigurePixels DrawFigurePixels(const FigureRequest& request);
FigurePixels DrawFigurePixels(const FigureRequest& request, int threads);
// The same as a whole picture.
PalettePicture DrawFigure(const FigureRequest& request);
PalettePicture DrawFigure(const FigureRequest& request, int threads);

}  // namespace velmora::plotter
