// SPDX-License-Identifier: GPL-3.0-or-later
// The plain figure: the sweeps over pixel columns and rows of the cubic in
// pixel units (figure/pixel_cubic.h) with the sound real roots of
// numeric/line_roots.h (its families prepared once for the whole sweep),
// each line at its exact integer position; then the critical lines, the
// double line and the singular points of the exact analysis of that cubic.
// A line whose roots the rounding of the cubic cannot decide is solved
// exactly instead (figure/exact_lines.h). The sweeps run on a small pool
// of threads (std::jthread), which take blocks of lines in turn.
#include "plotter/figure/figure_picture.h"

#include <flint/flint.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "plotter/figure/exact_lines.h"

namespace {

constexpr vpc::Rgb kPalette[] = {{255, 255, 255}, {0, 0, 0}, {0xA0, 0xA0, 0xA0}, {255, 0, 0}};

// The offsets of the ring around a singular point: the pixels at a distance
// of 2 to sqrt(5), a ring 5 pixels across.
constexpr int kRing[][2] = {{-2, -1}, {-2, 0}, {-2, 1}, {2, -1}, {2, 0}, {2, 1},
                            {-1, -2}, {0, -2}, {1, -2}, {-1, 2}, {0, 2}, {1, 2}};

// The roots on a line are asked to a quarter of a pixel.
constexpr long double kRootTolerance = 0.25L;

struct Canvas {
  PalettePicture& picture;
  // The curve along the columns (t = r) and along the rows (t = k), made
  // ready once.
  PreparedLineFamily columns, rows;
  // The exact curve, for the lines the rounded one cannot decide.
  const ExactLines* exact;

  // The pixel nearest to a position in pixel units; far outside as -1.
  static long Pixel(long double u, int size) {
    if (!(u > -1 && u < size)) return -1;
    return std::lround(u);
  }
  long Column(long double k) const { return Pixel(k, picture.width_px); }
  long Row(long double r) const { return Pixel(r, picture.height_px); }
  void Set(long column, long row, uint8_t color) {
    if (column < 0 || row < 0 || column >= picture.width_px || row >= picture.height_px) return;
    picture.At(int(column), int(row)) = color;
  }
  void FillColumn(long column, uint8_t color) {
    for (long r = 0; r < picture.height_px; ++r) Set(column, r, color);
  }
  void FillRow(long row, uint8_t color) {
    for (long k = 0; k < picture.width_px; ++k) Set(k, row, color);
  }
};

// The curve on the column (or row) at position v, drawn on pixel line
// `line`: a black pixel at each real root, the whole line when the curve
// contains it.
void SweepLineAt(Canvas& c, bool column, long double v, long line) {
  const PreparedLineFamily& family = column ? c.columns : c.rows;
  const int pixels = column ? c.picture.height_px : c.picture.width_px;
  if (c.exact && NeedsExactLine(family.Family, v, -1, pixels)) {
    bool whole = false;
    const std::vector<double> roots = c.exact->Roots(column, family, double(v), whole);
    if (whole) column ? c.FillColumn(line, kFigureBlack) : c.FillRow(line, kFigureBlack);
    for (double t : roots) {
      column ? c.Set(line, c.Row(t), kFigureBlack) : c.Set(c.Column(t), line, kFigureBlack);
    }
    return;
  }
  LineRoots roots;
  if (!FindPreparedLineRoots(family, v, kRootTolerance, nullptr, 0, roots)) return;
  if (roots.IdenticallyZero)
    column ? c.FillColumn(line, kFigureBlack) : c.FillRow(line, kFigureBlack);
  for (int i = 0; i < roots.Count; ++i) {
    const long double t = roots.Roots[i].Value;
    column ? c.Set(line, c.Row(t), kFigureBlack) : c.Set(c.Column(t), line, kFigureBlack);
  }
}

// Lines are handed out in blocks of this many: enough that the threads
// seldom meet at the counter, few enough that a run of slow lines (exact
// ones, near a tangency) does not leave the others idle; neighbouring
// blocks of columns seldom share a cache line of a row.
constexpr int kBlockLines = 64;

// The most threads a sweep takes, however many the machine has.
constexpr int kMostSweepThreads = 8;

// The column (or row) sweep of lines 0 to lines - 1 on up to `threads`
// threads. A line writes only pixels of its own column (or row), and only
// black ones over what was drawn before the sweep, so the picture is the
// same whichever thread draws which line, in whatever order. A thread that
// cannot be started leaves its share to the others.
void SweepLines(Canvas& c, bool column, int lines, int threads) {
  std::atomic<int> next{0};
  const auto sweep = [&] {
    for (int first = next.fetch_add(kBlockLines, std::memory_order_relaxed); first < lines;
         first = next.fetch_add(kBlockLines, std::memory_order_relaxed)) {
      const int end = std::min(lines, first + kBlockLines);
      for (int line = first; line < end; ++line) SweepLineAt(c, column, line, line);
    }
  };
  const int blocks = (lines + kBlockLines - 1) / kBlockLines;
  std::vector<std::jthread> helpers;
  for (int i = 1; i < std::min(threads, blocks); ++i) {
    try {
      // The exact lines use FLINT, which keeps a cache of big integers for
      // each thread; a thread that ends frees its own.
      helpers.emplace_back([&] {
        sweep();
        flint_cleanup();
      });
    } catch (const std::system_error&) {
      break;
    }
  }
  sweep();
}

void DrawAxes(Canvas& c, const PixelGrid& grid) {
  const ExactRegion& r = grid.region;
  if (Sign(r.y_min) < 0 && Sign(r.y_max) > 0) c.FillRow(c.Row(RowOfZero(grid)), kFigureGrey);
  if (Sign(r.x_min) < 0 && Sign(r.x_max) > 0) {
    c.FillColumn(c.Column(ColumnOfZero(grid)), kFigureGrey);
  }
}

// The rings first, so that the curve drawn afterwards stays black where it
// crosses them.
void DrawRings(Canvas& c, const CurveFacts& facts) {
  for (const SingularPoint& p : facts.singular_points) {
    const long column = c.Column(p.x), row = c.Row(p.y);
    if (column < 0 || row < 0) continue;
    for (const auto& d : kRing) c.Set(column + d[0], row + d[1], kFigureRed);
  }
}

// The critical lines at their exact positions, the points where the curve
// touches them, the double line, and the singular points, all in pixel
// units.
void DrawFacts(Canvas& c, bool rows, const CurveFacts& facts) {
  for (const CriticalLine& line : facts.critical_x) {
    const long column = c.Column(line.value);
    if (line.whole_line) c.FillColumn(column, kFigureBlack);
    SweepLineAt(c, true, line.value, column);
    for (double r : line.touching) c.Set(column, c.Row(r), kFigureBlack);
  }
  if (rows) {
    for (const CriticalLine& line : facts.critical_y) {
      const long row = c.Row(line.value);
      if (line.whole_line) c.FillRow(row, kFigureBlack);
      SweepLineAt(c, false, line.value, row);
      for (double k : line.touching) c.Set(c.Column(k), row, kFigureBlack);
    }
  }
  for (const SingularLine& line : facts.singular_lines) {
    // a k + b r + c = 0 on every column it is not parallel to, and on every row.
    if (line.b != 0) {
      for (int k = 0; k < c.picture.width_px; ++k) {
        c.Set(k, c.Row((-line.c - line.a * k) / line.b), kFigureBlack);
      }
    }
    if (line.a != 0 && rows) {
      for (int r = 0; r < c.picture.height_px; ++r) {
        c.Set(c.Column((-line.c - line.b * r) / line.a), r, kFigureBlack);
      }
    }
    if (line.b == 0) c.FillColumn(c.Column(-line.c / line.a), kFigureBlack);
  }
  for (const SingularPoint& p : facts.singular_points) {
    c.Set(c.Column(p.x), c.Row(p.y), kFigureBlack);
  }
}

}  // namespace

PalettePicture DrawFigure(const FigureRequest& request) {
  const int cores = int(std::thread::hardware_concurrency());
  return DrawFigure(request, std::clamp(cores, 1, kMostSweepThreads));
}

PalettePicture DrawFigure(const FigureRequest& request, int threads) {
  PalettePicture picture =
      BlankPalettePicture(request.grid.width_px, request.grid.height_px, kFigureWhite,
                          std::vector<vpc::Rgb>(std::begin(kPalette), std::end(kPalette)));
  std::optional<ExactLines> exact;
  if (request.exact_curve) exact.emplace(*request.exact_curve);
  Canvas c{picture, {}, {}, exact ? &*exact : nullptr};
  PrepareLineFamily(ColumnFamily(request.curve), c.columns);
  PrepareLineFamily(RowFamily(request.curve), c.rows);

  if (request.axes) DrawAxes(c, request.grid);
  const bool facts = request.facts && request.curve_facts;
  if (facts) DrawRings(c, *request.curve_facts);

  SweepLines(c, true, picture.width_px, threads);
  if (request.rows) SweepLines(c, false, picture.height_px, threads);
  if (facts) DrawFacts(c, request.rows, *request.curve_facts);
  return picture;
}
