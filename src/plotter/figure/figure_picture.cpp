// SPDX-License-Identifier: GPL-3.0-or-later
// The plain figure: the sweeps over pixel columns and rows of the cubic in
// pixel units (figure/pixel_cubic.h) by the line sweep of
// numeric/line_sweep.h (prepared once for the whole sweep, sound roots
// only), each line at its exact integer position; then the critical lines, the
// double line and the singular points of the exact analysis of that cubic.
// A line whose roots the rounding of the cubic cannot decide is solved
// exactly instead (figure/exact_lines.h). The sweeps run on a small pool
// of threads (std::jthread), which take blocks of lines in turn. What is
// drawn is kept as lists of pixels and whole lines, from which the rows of
// the picture are made one by one as they are written.
#include "plotter/figure/figure_picture.h"

#include <flint/flint.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "numeric/line_sweep.h"
#include "plotter/figure/exact_lines.h"

namespace velmora::plotter {

namespace {

constexpr vpc::Rgb kPalette[] = {{255, 255, 255}, {0, 0, 0}, {0xA0, 0xA0, 0xA0}, {255, 0, 0}};

// The offsets of the ring around a singular point: the pixels at a distance
// of 2 to sqrt(5), a ring 5 pixels across.
constexpr int kRing[][2] = {{-2, -1}, {-2, 0}, {-2, 1}, {2, -1}, {2, 0}, {2, 1},
                            {-1, -2}, {0, -2}, {1, -2}, {-1, 2}, {0, 2}, {1, 2}};

// The roots on a line are asked to a quarter of a pixel.
constexpr double kRootTolerancePixels = 0.25;

// The curve along the columns (t = r) and along the rows (t = k), made
// ready once, and the exact curve for the lines the rounded one cannot
// decide; shared by the threads of a sweep, which only read it.
struct Curve {
  int width_px, height_px;
  LineSweep columns, rows;
  const ExactLines* exact;
};

// What one thread draws of the figure, on the shared curve.
struct Canvas {
  const Curve& curve;
  std::vector<FigurePixels::Drawn>& drawn;
  LineRootStatistics counts{0, 0};

  // The pixel nearest to a position in pixel units; far outside as -1.
  static long Pixel(long double u, int size) {
    if (!(u > -1 && u < size)) return -1;
    return std::lround(u);
  }
  long Column(long double k) const { return Pixel(k, curve.width_px); }
  long Row(long double r) const { return Pixel(r, curve.height_px); }
  void Set(long column, long row, uint8_t color) {
    if (column < 0 || row < 0 || column >= curve.width_px || row >= curve.height_px) return;
    drawn.push_back({int32_t(column), int32_t(row), color});
  }
  void FillColumn(long column, uint8_t color) {
    if (column >= 0 && column < curve.width_px) drawn.push_back({int32_t(column), -1, color});
  }
  void FillRow(long row, uint8_t color) {
    if (row >= 0 && row < curve.height_px) drawn.push_back({-1, int32_t(row), color});
  }
};

// The curve on the column (or row) at position v, drawn on pixel line
// `line`: a black pixel at each real root, the whole line when the curve
// contains it. The lines that the rounded cubic cannot decide are the exact
// curve's; the others are the line sweep's, in pixel units.
void SweepLineAt(Canvas& c, bool column, double v, long line) {
  const LineSweep& sweep = column ? c.curve.columns : c.curve.rows;
  const int pixels = column ? c.curve.height_px : c.curve.width_px;
  if (c.curve.exact && NeedsExactLine(sweep.Sound.Family, v, -1, pixels)) {
    bool whole = false;
    const std::vector<double> roots = c.curve.exact->Roots(column, sweep.Sound, v, whole);
    ++c.counts.Exact;
    if (whole) column ? c.FillColumn(line, kFigureBlack) : c.FillRow(line, kFigureBlack);
    for (double t : roots) {
      column ? c.Set(line, c.Row(t), kFigureBlack) : c.Set(c.Column(t), line, kFigureBlack);
    }
    return;
  }
  LinePixels drawn;
  SweepLine(sweep, v, c.counts, drawn);
  if (drawn.Whole) column ? c.FillColumn(line, kFigureBlack) : c.FillRow(line, kFigureBlack);
  for (int i = 0; i < drawn.Count; ++i) {
    const int64_t t = drawn.Positions[i];
    column ? c.Set(line, long(t), kFigureBlack) : c.Set(long(t), line, kFigureBlack);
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
// threads, each drawing into a list of its own (appended to `drawings`) and
// counting its lines on its own (added to `counts` at the end).
// A line draws only black, which shows over every other colour, so the
// figure is the same whichever thread draws which line, in whatever order.
// A thread that cannot be started leaves its share to the others.
void SweepLines(const Curve& curve, bool column, int lines, int threads,
                std::vector<std::vector<FigurePixels::Drawn>>& drawings,
                LineRootStatistics& counts) {
  const int blocks = (lines + kBlockLines - 1) / kBlockLines;
  const size_t first_drawing = drawings.size();
  const size_t sweepers = size_t(std::max(1, std::min(threads, blocks)));
  drawings.resize(first_drawing + sweepers);
  std::vector<LineRootStatistics> counted(sweepers, LineRootStatistics{0, 0});
  std::atomic<int> next{0};
  const auto sweep = [&](size_t i) {
    Canvas c{curve, drawings[first_drawing + i]};
    for (int first = next.fetch_add(kBlockLines, std::memory_order_relaxed); first < lines;
         first = next.fetch_add(kBlockLines, std::memory_order_relaxed)) {
      const int end = std::min(lines, first + kBlockLines);
      for (int line = first; line < end; ++line) SweepLineAt(c, column, line, line);
    }
    counted[i] = c.counts;
  };
  {
    std::vector<std::jthread> helpers;
    for (size_t i = 1; i < sweepers; ++i) {
      try {
        // The exact lines use FLINT, which keeps a cache of big integers
        // for each thread; a thread that ends frees its own.
        helpers.emplace_back([&, i] {
          sweep(i);
          flint_cleanup();
        });
      } catch (const std::system_error&) {
        break;
      }
    }
    sweep(0);
  }
  for (const LineRootStatistics& n : counted) {
    counts.Fast += n.Fast;
    counts.Exact += n.Exact;
  }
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
      for (int k = 0; k < c.curve.width_px; ++k) {
        c.Set(k, c.Row((-line.c - line.a * k) / line.b), kFigureBlack);
      }
    }
    if (line.a != 0 && rows) {
      for (int r = 0; r < c.curve.height_px; ++r) {
        c.Set(c.Column((-line.c - line.b * r) / line.a), r, kFigureBlack);
      }
    }
    if (line.b == 0) c.FillColumn(c.Column(-line.c / line.a), kFigureBlack);
  }
  for (const SingularPoint& p : facts.singular_points) {
    c.Set(c.Column(p.x), c.Row(p.y), kFigureBlack);
  }
}

// Which colour shows where several are drawn on one pixel: the higher
// here, in the order the figure draws them (axes, rings, curve).
constexpr uint8_t kStrength[] = {0, 3, 1, 2};  // white, black, grey, red
static_assert(kFigureWhite == 0 && kFigureBlack == 1 && kFigureGrey == 2 && kFigureRed == 3);

uint8_t Stronger(uint8_t shown, uint8_t drawn) {
  return kStrength[drawn] > kStrength[shown] ? drawn : shown;
}

}  // namespace

FigurePixels::FigurePixels(int width_px, int height_px,
                           const std::vector<std::vector<Drawn>>& drawings)
    : width_px_(width_px),
      height_px_(height_px),
      row_fill_(size_t(height_px), kFigureWhite),
      row_start_(size_t(height_px) + 1, 0) {
  // The lines drawn whole; and the pixels counted by row, then placed.
  std::vector<uint8_t> column_fill(size_t(width_px), kFigureWhite);
  for (const std::vector<Drawn>& drawn : drawings) {
    for (const Drawn& d : drawn) {
      if (d.column < 0) {
        row_fill_[size_t(d.row)] = Stronger(row_fill_[size_t(d.row)], d.color);
      } else if (d.row < 0) {
        column_fill[size_t(d.column)] = Stronger(column_fill[size_t(d.column)], d.color);
      } else {
        ++row_start_[size_t(d.row) + 1];
      }
    }
  }
  for (int k = 0; k < width_px; ++k) {
    if (column_fill[size_t(k)] != kFigureWhite)
      whole_columns_.push_back({k, column_fill[size_t(k)]});
  }
  for (size_t r = 0; r < size_t(height_px); ++r) row_start_[r + 1] += row_start_[r];
  pixels_.resize(row_start_.back());
  std::vector<uint32_t> placed(row_start_.begin(), row_start_.end() - 1);
  for (const std::vector<Drawn>& drawn : drawings) {
    for (const Drawn& d : drawn) {
      if (d.column >= 0 && d.row >= 0) pixels_[placed[size_t(d.row)]++] = {d.column, d.color};
    }
  }
}

std::vector<vpc::Rgb> FigurePixels::Palette() {
  return std::vector<vpc::Rgb>(std::begin(kPalette), std::end(kPalette));
}

void FigurePixels::Row(int row, uint8_t* out) const {
  std::fill(out, out + width_px_, row_fill_[size_t(row)]);
  for (const auto& [column, color] : whole_columns_) out[column] = Stronger(out[column], color);
  for (uint32_t i = row_start_[size_t(row)]; i < row_start_[size_t(row) + 1]; ++i) {
    const auto& [column, color] = pixels_[i];
    out[column] = Stronger(out[column], color);
  }
}

PalettePicture FigurePixels::Picture() const {
  PalettePicture picture = BlankPalettePicture(width_px_, height_px_, kFigureWhite, Palette());
  for (int r = 0; r < height_px_; ++r) Row(r, &picture.At(0, r));
  return picture;
}

FigurePixels DrawFigurePixels(const FigureRequest& request) {
  const int cores = int(std::thread::hardware_concurrency());
  return DrawFigurePixels(request, std::clamp(cores, 1, kMostSweepThreads));
}

FigurePixels DrawFigurePixels(const FigureRequest& request, int threads) {
  assert(threads >= 1);
  assert(request.grid.width_px >= 2 && request.grid.width_px <= 16384);
  assert(request.grid.height_px >= 2 && request.grid.height_px <= 16384);
  std::optional<ExactLines> exact;
  if (request.exact_curve) exact.emplace(*request.exact_curve);
  Curve curve{request.grid.width_px, request.grid.height_px, {}, {}, exact ? &*exact : nullptr};
  // In pixel units, a root's value is its position.
  const PixelAxis pixel_units{0, 1};
  StartLineSweep(request.curve, kColumnLines, pixel_units, kRootTolerancePixels, curve.columns);
  StartLineSweep(request.curve, kRowLines, pixel_units, kRootTolerancePixels, curve.rows);

  // What this thread draws before and after the sweeps, and the sweeps'
  // lists.
  std::vector<FigurePixels::Drawn> own;
  Canvas c{curve, own};
  if (request.axes) DrawAxes(c, request.grid);
  const bool facts = request.facts && request.curve_facts;
  if (facts && request.rings) DrawRings(c, *request.curve_facts);
  std::vector<std::vector<FigurePixels::Drawn>> drawings;
  LineRootStatistics counts{0, 0};
  SweepLines(curve, true, curve.width_px, threads, drawings, counts);
  if (request.rows) SweepLines(curve, false, curve.height_px, threads, drawings, counts);
  if (facts) DrawFacts(c, request.rows, *request.curve_facts);
  counts.Fast += c.counts.Fast;
  counts.Exact += c.counts.Exact;
  drawings.push_back(std::move(own));
  FigurePixels figure(curve.width_px, curve.height_px, drawings);
  figure.set_lines(counts);
  return figure;
}

PalettePicture DrawFigure(const FigureRequest& request) {
  return DrawFigurePixels(request).Picture();
}

PalettePicture DrawFigure(const FigureRequest& request, int threads) {
  return DrawFigurePixels(request, threads).Picture();
}

}  // namespace velmora::plotter
