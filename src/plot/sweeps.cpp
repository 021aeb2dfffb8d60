// The column and row sweeps: for every pixel column (row) the equation is
// read as a cubic in y (in x), solved in closed form, and every real root
// becomes one pixel. Leans on the equation, the polynomial solver, the plot
// frame's mapping, the graphics library's PutPixel and the console's key test.
#include "plot/sweeps.h"

#include <cstdint>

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
// solve per line, one pixel per real root slot in slot order. False when Esc
// stopped the sweep.
bool Sweep(uint16_t last, Real per_pixel, Real min, CoefficientsAt coefficients_at,
           PlotRoot plot_root) {
  CubicPoly p;
  for (uint32_t k = 0; k <= last; ++k) {
    if (EscTyped()) return false;
    const Real v = Real(static_cast<int>(k)) * per_pixel + min;
    const Real v2 = v * v;
    const Real v3 = v2 * v;
    Real c[4];
    coefficients_at(v, v2, v3, c);
    if (!SolveLine(c, p)) continue;
    for (const Complex* slot : {&p.Root1, &p.Root2, &p.Root3}) {
      if (IsReal(*slot)) plot_root(k, RealPart(*slot));
    }
  }
  return true;
}

}  // namespace

void SweepColumns() {
  Sweep(PlotWindow.LastColumn, PlotWindow.XPerPixel, XMin, ColumnCoefficients, PlotColumnRoot);
}

void SweepRows() {
  if (Sweep(PlotWindow.LastRow, PlotWindow.YPerPixel, YMin, RowCoefficients, PlotRowRoot)) {
    RowSweepDone = true;
  }
}
