// SPDX-License-Identifier: GPL-3.0-or-later
// The column and row sweeps: for every pixel column (row) the equation is
// read as a cubic in y (in x), solved in closed form, and every real root
// becomes one pixel. Beside the closed form, the sound roots of the same
// cubic (line_roots.h) say which of its roots are there: a closed-form root
// within a pixel of a sound root, along the axis of the roots, is drawn where
// it always was, a sound root that the closed form missed gets its own pixel,
// a closed-form root with no sound root near it is dropped, and a line on
// which the equation vanishes identically is drawn whole. A complete row
// sweep ends by giving a pixel to each vertical tangent or singular point of
// the curve (vertical_tangents.h) that no swept pixel shows, for the ovals
// and isolated points smaller than a pixel. Leans on the equation, the
// solvers, the plot frame's mapping, the graphics library's PutPixel and the
// console's key test.
#include "program/plot/sweeps.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "numeric/line_roots.h"
#include "numeric/poly.h"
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

// The coefficients, highest degree first, of the cubic in the unknown when
// the other variable is v (v2 = v^2, v3 = v^3), each evaluated in the
// grouping its brackets show.
using CoefficientsAt = void (*)(Real v, Real v2, Real v3, Real c[4]);

// The cubic in y on the column at x.
void ColumnCoefficients(Real x, Real x2, Real x3, Real c[4]) {
  const CubicEquation& q = State().Equation;
  c[0] = q.Y3;
  c[1] = q.XY2 * x + q.Y2;
  c[2] = (q.X2Y * x2 + q.XY * x) + q.Y1;
  c[3] = ((q.X3 * x3 + q.X2 * x2) + q.X1 * x) + q.Const;
}

// The cubic in x on the row at y.
void RowCoefficients(Real y, Real y2, Real y3, Real c[4]) {
  const CubicEquation& q = State().Equation;
  c[0] = q.X3;
  c[1] = q.X2Y * y + q.X2;
  c[2] = (q.XY2 * y2 + q.XY * y) + q.X1;
  c[3] = ((q.Y3 * y3 + q.Y2 * y2) + q.Y1 * y) + q.Const;
}

// The position of a root along its own axis, in pixels from the line of
// min (rows up from YMin for a column's root y, columns from XMin for a
// row's root x). A closed-form root's is the pixel that RowOf (ColumnOf)
// gives it, false when there is none in 32 bits; a sound root's is the same
// mapping, (value - min) / per_pixel in long double, before its rounding.
bool ClosedFormRowsUp(Real y, int64_t& up) {
  const int64_t row = RowOf(y);
  if (!FitsInt32(row)) return false;
  up = int64_t{State().PlotWindow.PlotBottom} - row;
  return true;
}

bool ClosedFormColumn(Real x, int64_t& column) {
  column = ColumnOf(x);
  return FitsInt32(column);
}

long double SoundRowsUp(long double y) {
  return (y - State().Region.YMin.ToDouble()) / State().PlotWindow.YPerPixel.ToDouble();
}

long double SoundColumn(long double x) {
  return (x - State().Region.XMin.ToDouble()) / State().PlotWindow.XPerPixel.ToDouble();
}

// Whether a sound root at position u has a 32-bit pixel.
bool HasPixel(long double u) { return std::fabs(u) < 2147483647.0L; }

// Whether the pixel of a sound root at u, Round(u), is at most one from
// pixel: |u - pixel| against 1.5, and only on that boundary the rounding
// itself.
bool WithinOnePixel(long double u, int64_t pixel) {
  const long double distance = std::fabs(u - static_cast<long double>(pixel));
  if (distance != 1.5L) return distance < 1.5L;
  return std::fabs(std::round(u) - static_cast<long double>(pixel)) <= 1;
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
// other axis (as above).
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

// One orientation of the sweep: the cubic of a line in Real for the closed
// form, its family for the sound roots, the pixel of a root along the other
// axis for either solver, and how its pixels are set.
struct LineKind {
  CoefficientsAt coefficients_at;
  LineFamily (*family_of)(const CurveCoefficients&);
  bool (*closed_form_pixel)(Real root, int64_t& pixel);
  long double (*sound_position)(long double root);
  void (*plot_root)(uint32_t k, int64_t pixel);
  void (*plot_whole_line)(uint32_t k);
};

const LineKind kColumns = {ColumnCoefficients, ColumnFamily,   ClosedFormRowsUp,
                           SoundRowsUp,        PlotColumnRoot, PlotWholeColumn};
const LineKind kRows = {RowCoefficients, RowFamily,   ClosedFormColumn,
                        SoundColumn,     PlotRowRoot, PlotWholeRow};

// The sound roots are asked to a sixteenth of a pixel.
constexpr double kSoundTolerancePixels = 1.0 / 16;

// Loads and solves the cubic with coefficients c. False, with nothing solved,
// when a coefficient has left the Real range: that line gets no point.
bool SolveLine(const Real c[4], CubicPoly& p) {
  for (int i = 0; i < 4; ++i) {
    if (c[i].IsOutOfRange()) return false;
  }
  SetCubic(c[0], c[1], c[2], c[3], p);
  SolveCubic(p);
  return true;
}

// Lines 0 to last, the other variable at k * per_pixel + min on line k: one
// closed-form solve and one sound solve per line, the pixels as the banner
// says. The roots are values of the unknown, so the sound roots are asked to
// a sixteenth of the unknown's pixel (root_per_pixel), and a closed-form root
// is near a sound root when their pixels along the unknown's axis are at
// most one apart. False when Esc stopped the sweep.
bool Sweep(uint16_t last, Real per_pixel, Real min, Real root_per_pixel, const LineKind& kind) {
  PreparedLineFamily family;
  PrepareLineFamily(kind.family_of(CurveOf(State().Equation)), family);
  const double tolerance = root_per_pixel.ToDouble() * kSoundTolerancePixels;
  CubicPoly p;
  for (uint32_t k = 0; k <= last; ++k) {
    if (EscTyped()) return false;
    const Real v = Real(static_cast<int>(k)) * per_pixel + min;
    const Real v2 = v * v;
    const Real v3 = v2 * v;
    Real c[4];
    kind.coefficients_at(v, v2, v3, c);
    double hints[3];
    bool has_pixel[3];
    int64_t pixels[3];
    int real_slots = 0;
    if (SolveLine(c, p)) {
      for (const Complex* slot : {&p.Root1, &p.Root2, &p.Root3}) {
        if (!IsReal(*slot)) continue;
        hints[real_slots] = RealPart(*slot).ToDouble();
        has_pixel[real_slots] = kind.closed_form_pixel(RealPart(*slot), pixels[real_slots]);
        ++real_slots;
      }
    }
    LineRoots sound;
    if (!FindPreparedLineRoots(family, v.ToDouble(), tolerance, hints, real_slots, sound)) {
      // No sound answer for a line position or pixel size beyond the Real
      // range: the closed form alone, as it stands.
      for (int i = 0; i < real_slots; ++i) {
        if (has_pixel[i]) kind.plot_root(k, pixels[i]);
      }
      continue;
    }
    if (sound.IdenticallyZero) {
      kind.plot_whole_line(k);
      continue;
    }
    // A closed-form pixel stands for a sound root only when it is within one
    // pixel of every point of the root's enclosure, so that it is within one
    // pixel of the exact root itself.
    long double positions[3], lows[3], highs[3];
    for (int j = 0; j < sound.Count; ++j) {
      positions[j] = kind.sound_position(sound.Roots[j].Value);
      lows[j] = kind.sound_position(sound.Roots[j].Low);
      highs[j] = kind.sound_position(sound.Roots[j].High);
    }
    bool matched[3] = {false, false, false};
    for (int i = 0; i < real_slots; ++i) {
      if (!has_pixel[i]) continue;
      bool near = false;
      for (int j = 0; j < sound.Count; ++j) {
        if (HasPixel(positions[j]) && WithinOnePixel(lows[j], pixels[i]) &&
            WithinOnePixel(highs[j], pixels[i])) {
          matched[j] = near = true;
        }
      }
      if (near) kind.plot_root(k, pixels[i]);
    }
    for (int j = 0; j < sound.Count; ++j) {
      if (!matched[j] && HasPixel(positions[j])) {
        kind.plot_root(k, static_cast<int64_t>(std::round(positions[j])));
      }
    }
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

void SweepColumns() {
  const PlotWindowRecord& w = State().PlotWindow;
  ClearCurvePixels();
  Sweep(w.LastColumn, w.XPerPixel, State().Region.XMin, w.YPerPixel, kColumns);
}

void SweepRows() {
  const PlotWindowRecord& w = State().PlotWindow;
  // A row sweep without a column sweep of its own frame before it starts the
  // record afresh.
  const CurvePixelRecord& pixels = State().CurvePixels;
  if (pixels.Width != w.LastColumn + 1 || pixels.Height != w.LastRow + 1) {
    ClearCurvePixels();
  }
  if (!Sweep(w.LastRow, w.YPerPixel, State().Region.YMin, w.XPerPixel, kRows)) return;
  ShowComponentsBetweenLines();
  State().RowSweepDone = true;
}

}  // namespace velmora::program
