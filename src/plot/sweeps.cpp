// The column and row sweeps: for every pixel column (row) the equation is
// read as a cubic in y (in x), solved in closed form, and every real root
// becomes one pixel. Beside the closed form, the sound roots of the same
// cubic (line_roots.h) say which of its roots are there: a closed-form root
// within a pixel of a sound root is drawn where it always was, a sound root
// that the closed form missed gets its own pixel, a closed-form root with no
// sound root near it is dropped, and a line on which the equation vanishes
// identically is drawn whole. Leans on the equation, the two solvers, the
// plot frame's mapping, the graphics library's PutPixel and the console's
// key test.
#include "plot/sweeps.h"

#include <cmath>
#include <cstdint>

#include "numeric/line_roots.h"
#include "numeric/poly.h"
#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/pc_keys.h"
#include "plot/plot_frame.h"
#include "shell/equation.h"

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
  const CubicEquation& q = Equation;
  c[0] = q.Y3;
  c[1] = q.XY2 * x + q.Y2;
  c[2] = (q.X2Y * x2 + q.XY * x) + q.Y1;
  c[3] = ((q.X3 * x3 + q.X2 * x2) + q.X1 * x) + q.Const;
}

// The cubic in x on the row at y.
void RowCoefficients(Real y, Real y2, Real y3, Real c[4]) {
  const CubicEquation& q = Equation;
  c[0] = q.X3;
  c[1] = q.X2Y * y + q.X2;
  c[2] = (q.XY2 * y2 + q.XY * y) + q.X1;
  c[3] = ((q.Y3 * y3 + q.Y2 * y2) + q.Y1 * y) + q.Const;
}

// Sets the pixel of one real root found on line k of a sweep.
using PlotRoot = void (*)(uint32_t k, Real root);

void PlotColumnRoot(uint32_t n, Real y) {
  const int64_t row = RowOf(y);
  if (FitsInt32(row)) PutPixel(static_cast<int32_t>(n), static_cast<int32_t>(row), kCurveColor);
}

void PlotRowRoot(uint32_t m, Real x) {
  const int64_t column = ColumnOf(x);
  if (!FitsInt32(column)) return;
  PutPixel(static_cast<int32_t>(column), PlotWindow.PlotBottom - static_cast<int32_t>(m),
           kCurveColor);
}

// The position of a sound root in pixels from the line of min: the mapping of
// ColumnOf / RowOf, Round((value - min) / per_pixel), in long double; false
// when it is beyond the 32-bit range.
bool PixelOf(long double value, Real min, Real per_pixel, int32_t& pixel) {
  const long double u = std::round((value - min.ToDouble()) / per_pixel.ToDouble());
  if (!(u >= INT32_MIN && u <= INT32_MAX)) return false;
  pixel = static_cast<int32_t>(u);
  return true;
}

void PlotColumnSoundRoot(uint32_t n, long double y) {
  int32_t up;
  if (!PixelOf(y, YMin, PlotWindow.YPerPixel, up)) return;
  const int64_t row = int64_t{PlotWindow.PlotBottom} - up;
  if (FitsInt32(row)) PutPixel(static_cast<int32_t>(n), static_cast<int32_t>(row), kCurveColor);
}

void PlotRowSoundRoot(uint32_t m, long double x) {
  int32_t column;
  if (!PixelOf(x, XMin, PlotWindow.XPerPixel, column)) return;
  PutPixel(column, PlotWindow.PlotBottom - static_cast<int32_t>(m), kCurveColor);
}

// The whole line inside the plot, for a cubic that vanishes identically.
void PlotWholeColumn(uint32_t n) {
  for (int32_t row = 0; row <= PlotWindow.LastRow; ++row) {
    PutPixel(static_cast<int32_t>(n), row, kCurveColor);
  }
}

void PlotWholeRow(uint32_t m) {
  for (int32_t column = 0; column <= PlotWindow.LastColumn; ++column) {
    PutPixel(column, PlotWindow.PlotBottom - static_cast<int32_t>(m), kCurveColor);
  }
}

// One orientation of the sweep: the cubic of a line in Real for the closed
// form, its family for the sound roots, and how its pixels are set.
struct LineKind {
  CoefficientsAt coefficients_at;
  LineFamily (*family_of)(const CurveCoefficients&);
  PlotRoot plot_root;
  void (*plot_sound_root)(uint32_t k, long double root);
  void (*plot_whole_line)(uint32_t k);
};

const LineKind kColumns = {ColumnCoefficients, ColumnFamily, PlotColumnRoot, PlotColumnSoundRoot,
                           PlotWholeColumn};
const LineKind kRows = {RowCoefficients, RowFamily, PlotRowRoot, PlotRowSoundRoot, PlotWholeRow};

CurveCoefficients CurveOfEquation() {
  const CubicEquation& q = Equation;
  return {q.X3.ToDouble(), q.XY2.ToDouble(), q.X2Y.ToDouble(), q.Y3.ToDouble(), q.X2.ToDouble(),
          q.XY.ToDouble(), q.Y2.ToDouble(),  q.X1.ToDouble(),  q.Y1.ToDouble(), q.Const.ToDouble()};
}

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
// says; the closed-form roots are drawn in slot order. False when Esc stopped
// the sweep.
bool Sweep(uint16_t last, Real per_pixel, Real min, const LineKind& kind) {
  PreparedLineFamily family;
  PrepareLineFamily(kind.family_of(CurveOfEquation()), family);
  const double pixel = per_pixel.ToDouble();
  const double tolerance = pixel * kSoundTolerancePixels;
  CubicPoly p;
  for (uint32_t k = 0; k <= last; ++k) {
    if (EscTyped()) return false;
    const Real v = Real(static_cast<int>(k)) * per_pixel + min;
    const Real v2 = v * v;
    const Real v3 = v2 * v;
    Real c[4];
    kind.coefficients_at(v, v2, v3, c);
    Real closed_form[3];
    double hints[3];
    int real_slots = 0;
    if (SolveLine(c, p)) {
      for (const Complex* slot : {&p.Root1, &p.Root2, &p.Root3}) {
        if (!IsReal(*slot)) continue;
        closed_form[real_slots] = RealPart(*slot);
        hints[real_slots] = RealPart(*slot).ToDouble();
        ++real_slots;
      }
    }
    LineRoots sound;
    if (!FindPreparedLineRoots(family, v.ToDouble(), tolerance, hints, real_slots, sound)) {
      // No sound answer for a line position or pixel size beyond the Real
      // range: the closed form alone, as it stands.
      for (int i = 0; i < real_slots; ++i) kind.plot_root(k, closed_form[i]);
      continue;
    }
    if (sound.IdenticallyZero) {
      kind.plot_whole_line(k);
      continue;
    }
    bool matched[3] = {false, false, false};
    for (int i = 0; i < real_slots; ++i) {
      bool near = false;
      for (int j = 0; j < sound.Count; ++j) {
        if (std::fabs(hints[i] - sound.Roots[j].Value) <= pixel) matched[j] = near = true;
      }
      if (near) kind.plot_root(k, closed_form[i]);
    }
    for (int j = 0; j < sound.Count; ++j) {
      if (!matched[j]) kind.plot_sound_root(k, sound.Roots[j].Value);
    }
  }
  return true;
}

}  // namespace

void SweepColumns() { Sweep(PlotWindow.LastColumn, PlotWindow.XPerPixel, XMin, kColumns); }

void SweepRows() {
  if (Sweep(PlotWindow.LastRow, PlotWindow.YPerPixel, YMin, kRows)) RowSweepDone = true;
}
