// The column and row sweeps: for every pixel column (row) the equation is
// read as a cubic in y (in x), solved in closed form, and every real root
// becomes one pixel. Leans on the equation, the polynomial solver, the plot
// frame's mapping, the graphics library's PutPixel and the console's key test.
#include "plot/sweeps.h"

#include <array>
#include <cstdint>

#include "numeric/poly.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "plot/plot_frame.h"
#include "shell/equation.h"

namespace {

// The curve is drawn in colour 15 whatever the colour settings.
constexpr uint16_t kCurveColor = 15;
constexpr unsigned char kEscChar = 27;

// The once-per-line key test: reads one waiting character, if any, and tells
// whether it was Esc. Any other character is consumed and has no effect.
bool EscTyped() {
  if (!KeyPressed()) return false;
  return ReadKey() == kEscChar;
}

// Loads and solves a3 t^3 + a2 t^2 + a1 t + a0 = 0. False, with nothing
// solved, when a coefficient has left the Real range: that line gets no point.
bool SolveLine(Real a3, Real a2, Real a1, Real a0, CubicPoly& p) {
  if (a3.IsOutOfRange() || a2.IsOutOfRange() || a1.IsOutOfRange() || a0.IsOutOfRange()) {
    return false;
  }
  SetCubic(a3, a2, a1, a0, p);
  SolveCubic(p);
  return true;
}

// The pixel position (through ColumnOf or RowOf) of each root slot that is
// real, in slot order; kNoInteger for a slot that is not real.
std::array<int64_t, 3> RealRootPositions(const CubicPoly& p, int64_t (*position_of)(Real)) {
  std::array<int64_t, 3> positions{};
  const std::array<const Complex*, 3> slots = {&p.Root1, &p.Root2, &p.Root3};
  for (size_t i = 0; i < slots.size(); ++i) {
    positions[i] = IsReal(*slots[i]) ? position_of(RealPart(*slots[i])) : kNoInteger;
  }
  return positions;
}

}  // namespace

void SweepColumns() {
  const CubicEquation& q = Equation;
  CubicPoly p;
  for (uint32_t n = 0; n <= PlotWindow.LastColumn; ++n) {
    if (EscTyped()) return;
    const Real x = Real(static_cast<int>(n)) * PlotWindow.XPerPixel + XMin;
    const Real x2 = x * x;
    const Real x3 = x2 * x;
    const Real a3 = q.Y3;
    const Real a2 = q.XY2 * x + q.Y2;
    const Real a1 = (q.X2Y * x2 + q.XY * x) + q.Y1;
    const Real a0 = ((q.X3 * x3 + q.X2 * x2) + q.X1 * x) + q.Const;
    if (!SolveLine(a3, a2, a1, a0, p)) continue;
    for (int64_t row : RealRootPositions(p, RowOf)) {
      if (FitsInt32(row)) PutPixel(static_cast<int32_t>(n), static_cast<int32_t>(row), kCurveColor);
    }
  }
}

void SweepRows() {
  const CubicEquation& q = Equation;
  CubicPoly p;
  for (uint32_t m = 0; m <= PlotWindow.LastRow; ++m) {
    if (EscTyped()) return;
    const Real y = Real(static_cast<int>(m)) * PlotWindow.YPerPixel + YMin;
    const Real y2 = y * y;
    const Real y3 = y2 * y;
    const Real b3 = q.X3;
    const Real b2 = q.X2Y * y + q.X2;
    const Real b1 = (q.XY2 * y2 + q.XY * y) + q.X1;
    const Real b0 = ((q.Y3 * y3 + q.Y2 * y2) + q.Y1 * y) + q.Const;
    if (!SolveLine(b3, b2, b1, b0, p)) continue;
    const int32_t row = PlotWindow.PlotBottom - static_cast<int32_t>(m);
    for (int64_t column : RealRootPositions(p, ColumnOf)) {
      if (FitsInt32(column)) PutPixel(static_cast<int32_t>(column), row, kCurveColor);
    }
  }
  RowSweepDone = true;
}
