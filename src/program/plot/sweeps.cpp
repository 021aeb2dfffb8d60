// SPDX-License-Identifier: GPL-3.0-or-later
// The column and row sweeps: for every pixel column (row) the equation is
// read as a cubic in y (in x), solved in closed form and soundly, and every
// root the two agree on becomes one pixel, by the line procedure that every
// sweep of the curve shares (numeric/line_sweep.h); a line on which the
// equation vanishes identically is drawn whole. A complete row
// sweep ends by giving a pixel to each vertical tangent or singular point of
// the curve (vertical_tangents.h) that no swept pixel shows, for the ovals
// and isolated points smaller than a pixel. Leans on the equation, the
// line sweep, the plot frame's mapping, the graphics library's PutPixel and
// the console's key test.
#include "program/plot/sweeps.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "numeric/line_sweep.h"
#include "numeric/vertical_tangents.h"
#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/pc_keys.h"
#include "program/plot/plot_frame.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

// The curve is drawn in colour 15 whatever the colour settings.
constexpr uint16_t kCurveColor = 15;

// The once-per-line key test: reads one waiting character, if any, and tells
// whether it was Esc. Any other character is consumed and has no effect.
bool EscTyped() {
  if (!KeyPressed()) return false;
  return ReadKey() == kEscChar;
}

// The position of a sound root along its own axis, in pixels from the line
// of min (rows up from YMin for a point's y, columns from XMin for its x),
// as the sweeps place their sound roots.
long double SoundRowsUp(long double y) {
  return (y - State().Region.YMin.ToDouble()) / State().PlotWindow.YPerPixel.ToDouble();
}

long double SoundColumn(long double x) {
  return (x - State().Region.XMin.ToDouble()) / State().PlotWindow.XPerPixel.ToDouble();
}

void ClearCurvePixels() {
  const PlotWindowRecord& w = State().PlotWindow;
  CurvePixelRecord& r = State().CurvePixels;
  r.Width = w.LastColumn + 1;
  r.Height = w.LastRow + 1;
  r.Bits.assign((static_cast<size_t>(r.Width) * static_cast<size_t>(r.Height) + 63) / 64, 0);
}

bool InViewport(int64_t column, int64_t row) {
  const CurvePixelRecord& r = State().CurvePixels;
  return column >= 0 && column < r.Width && row >= 0 && row < r.Height;
}

size_t BitIndex(int64_t column, int64_t row) {
  return static_cast<size_t>(row) * static_cast<size_t>(State().CurvePixels.Width) +
         static_cast<size_t>(column);
}

bool IsCurvePixel(int64_t column, int64_t row) {
  if (!InViewport(column, row)) return false;
  const size_t i = BitIndex(column, row);
  return (State().CurvePixels.Bits[i / 64] >> (i % 64)) & 1;
}

void SetCurvePixel(int32_t column, int32_t row) {
  PutPixel(column, row, kCurveColor);
  if (!InViewport(column, row)) return;
  const size_t i = BitIndex(column, row);
  State().CurvePixels.Bits[i / 64] |= uint64_t{1} << (i % 64);
}

// The pixel of a root on line k of a sweep, from its position along the
// other axis (rows up from the plot's bottom for a column's root, columns
// from the left for a row's).
void PlotColumnRoot(uint32_t n, int64_t up) {
  const int64_t row = int64_t{State().PlotWindow.PlotBottom} - up;
  if (FitsInt32(row)) SetCurvePixel(static_cast<int32_t>(n), static_cast<int32_t>(row));
}

void PlotRowRoot(uint32_t m, int64_t column) {
  SetCurvePixel(static_cast<int32_t>(column),
                State().PlotWindow.PlotBottom - static_cast<int32_t>(m));
}

// The whole line inside the plot, for a cubic that vanishes identically.
void PlotWholeColumn(uint32_t n) {
  for (int32_t row = 0; row <= State().PlotWindow.LastRow; ++row) {
    SetCurvePixel(static_cast<int32_t>(n), row);
  }
}

void PlotWholeRow(uint32_t m) {
  const PlotWindowRecord& w = State().PlotWindow;
  for (int32_t column = 0; column <= w.LastColumn; ++column) {
    SetCurvePixel(column, w.PlotBottom - static_cast<int32_t>(m));
  }
}

// One orientation of the sweep: its lines, and how the pixels of a line
// are set.
struct LineKind {
  SweptLines lines;
  void (*plot_root)(uint32_t k, int64_t pixel);
  void (*plot_whole_line)(uint32_t k);
};

constexpr LineKind kColumns = {kColumnLines, PlotColumnRoot, PlotWholeColumn};
constexpr LineKind kRows = {kRowLines, PlotRowRoot, PlotWholeRow};

// The sound roots are asked to a sixteenth of a pixel.
constexpr double kSoundTolerancePixels = 1.0 / 16;

// Lines 0 to last, the other variable at k * per_pixel + min on line k, each
// line's pixels by the closed form checked by the sound roots
// (numeric/line_sweep.h) on the unknown's axis from root_min by
// root_per_pixel. False when Esc stopped the sweep. The lines are counted
// in counts. The orientation is a template argument, so that each sweep
// sets its pixels without a call through a pointer.
template <const LineKind& kind>
bool Sweep(uint16_t last, Real per_pixel, Real min, Real root_min, Real root_per_pixel,
           LineRootStatistics& counts) {
  LineSweep sweep;
  StartClosedFormLineSweep(State().Equation, kind.lines, {root_min, root_per_pixel},
                           kSoundTolerancePixels, sweep);
  LinePixels pixels;
  for (uint32_t k = 0; k <= last; ++k) {
    if (EscTyped()) return false;
    const Real v = Real(static_cast<int>(k)) * per_pixel + min;
    SweepClosedFormLine(sweep, v, counts, pixels);
    if (pixels.Whole) kind.plot_whole_line(k);
    for (int i = 0; i < pixels.Count; ++i) kind.plot_root(k, pixels.Positions[i]);
  }
  return true;
}

// After a complete row sweep: every point of the curve with a vertical
// tangent, and every singular point, that lies in the plot with no curve
// pixel within one pixel of its own gets that pixel. Every oval has such
// points, and an isolated point is one, so a component that slips between
// the lines of both sweeps (smaller than a pixel) is shown all the same;
// elsewhere the sweeps' pixels are already there and nothing changes.
void ShowComponentsBetweenLines() {
  const PlotWindowRecord& w = State().PlotWindow;
  const PlotRegion& region = State().Region;
  const double x_pixel = w.XPerPixel.ToDouble(), y_pixel = w.YPerPixel.ToDouble();
  // The strip of the plot's columns, half a pixel beyond the outer ones;
  // each point to within 1/128 pixel.
  CurvePoint points[kMaxVerticalTangentPoints];
  const int count = FindVerticalTangentPoints(
      CurveOf(State().Equation), region.XMin.ToDouble() - x_pixel / 2,
      region.XMax.ToDouble() + x_pixel / 2, x_pixel / 128, y_pixel / 128, points);
  for (int i = 0; i < count; ++i) {
    const long double u = SoundColumn(points[i].X), up = SoundRowsUp(points[i].Y);
    if (!HasPixel(u) || !HasPixel(up)) continue;
    const int64_t column = static_cast<int64_t>(std::round(u));
    const int64_t row = int64_t{w.PlotBottom} - static_cast<int64_t>(std::round(up));
    if (!InViewport(column, row)) continue;
    bool shown = false;
    for (int64_t dc = -1; dc <= 1 && !shown; ++dc) {
      for (int64_t dr = -1; dr <= 1 && !shown; ++dr) {
        shown = IsCurvePixel(column + dc, row + dr);
      }
    }
    if (!shown) SetCurvePixel(static_cast<int32_t>(column), static_cast<int32_t>(row));
  }
}

}  // namespace

LineRootStatistics SweepColumns() {
  const PlotWindowRecord& w = State().PlotWindow;
  const PlotRegion& region = State().Region;
  ClearCurvePixels();
  LineRootStatistics counts{0, 0};
  Sweep<kColumns>(w.LastColumn, w.XPerPixel, region.XMin, region.YMin, w.YPerPixel, counts);
  return counts;
}

LineRootStatistics SweepRows() {
  const PlotWindowRecord& w = State().PlotWindow;
  // A row sweep without a column sweep of its own frame before it starts the
  // record afresh.
  const CurvePixelRecord& pixels = State().CurvePixels;
  if (pixels.Width != w.LastColumn + 1 || pixels.Height != w.LastRow + 1) {
    ClearCurvePixels();
  }
  const PlotRegion& region = State().Region;
  LineRootStatistics counts{0, 0};
  if (!Sweep<kRows>(w.LastRow, w.YPerPixel, region.YMin, region.XMin, w.XPerPixel, counts)) {
    return counts;
  }
  ShowComponentsBetweenLines();
  State().RowSweepDone = true;
  return counts;
}

}  // namespace velmora::program
