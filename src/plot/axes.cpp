// The coordinate axes, the scale marks at a step of 1, 2 or 5 times a power
// of ten, and the "ux =" / "uy =" step labels at the foot of the label
// column. Leans on the plot frame (PlotWindow and its mapping), the graphics
// library and the real-number text of the screen kit.
#include "plot/axes.h"

#include <string>

#include "platform/graph.h"
#include "plot/plot_frame.h"
#include "screen/real_io.h"
#include "shell/equation.h"

namespace {

// The largest step whose marks can be placed in 32-bit arithmetic.
const Real kLargestStep = Real(2147483647);

// Round(range / step) as the 16-bit step count; a quotient without a 16-bit
// value (only for a step that has underflowed to 0) gives 0.
int16_t StepCount(Real range, Real step) {
  const int64_t n = Round(range / step);
  return (n >= INT16_MIN && n <= INT16_MAX) ? static_cast<int16_t>(n) : 0;
}

// Numeric trouble in the scale: a step of no use for placing marks.
bool StepUnusable(Real step) { return !(step > Real(0)) || step > kLargestStep; }

// A pixel size that is 0 or has left the Real range.
bool PixelSizeUnusable(Real per_pixel) {
  return !(per_pixel > Real(0)) || per_pixel.IsOutOfRange();
}

// first := Round(min / step) + 1, the index of the first marked multiple of
// the step; false when it does not fit 32 bits.
bool FirstMark(Real min, Real step, int64_t& first) {
  const int64_t rounded = Round(min / step);
  if (rounded == kNoInteger) return false;
  first = rounded + 1;
  return FitsInt32(first);
}

// The label value: a step above 1 is shown as a whole number.
Real StepLabelValue(Real step) { return step > Real(1) ? Real(Round(step)) : step; }

bool Fail() {
  OverflowFlag = true;
  return false;
}

// Horizontal axis, x marks and the "ux =" label; false on numeric trouble.
bool DrawXScale(int32_t th) {
  const PlotWindowRecord& w = PlotWindow;
  int64_t axis_row = w.PlotBottom + 1;
  if (YMin < Real(0) && YMax > Real(0) && DrawAxes) {
    axis_row = RowOf(Real(0));
    Line(0, static_cast<int32_t>(axis_row), w.LastColumn, static_cast<int32_t>(axis_row));
  }

  Real step;
  int16_t n = 0;
  ChooseScaleStep(XMax - XMin, step, n);
  int64_t first = 0;
  if (StepUnusable(step) || !FirstMark(XMin, step, first)) return Fail();

  const Real s = step / w.XPerPixel;
  const Real o = (Real(first) * step - XMin) / w.XPerPixel;
  for (int k = 0; k <= n; ++k) {
    const int64_t c = Round(Real(k) * s + o);
    if (!FitsInt32(c)) continue;
    const int32_t col = static_cast<int32_t>(c);
    Line(col, static_cast<int32_t>(axis_row - 1), col, static_cast<int32_t>(axis_row - 2));
  }

  SetViewPort(0, 0, w.PlotLeft - 2, w.PlotBottom + 1, true);
  OutTextXY(0, GetMaxY() - 3 * th, "ux =" + RealToText(StepLabelValue(step)));
  SetPlotViewPort();
  return true;
}

// Vertical axis, y marks and the "uy =" label; false on numeric trouble.
bool DrawYScale(int32_t th) {
  const PlotWindowRecord& w = PlotWindow;
  int64_t axis_column = -1;
  if (XMin < Real(0) && XMax > Real(0) && DrawAxes) {
    axis_column = ColumnOf(Real(0));
    Line(static_cast<int32_t>(axis_column), 0, static_cast<int32_t>(axis_column), w.LastRow);
  }

  Real step;
  int16_t n = 0;
  ChooseScaleStep(YMax - YMin, step, n);
  int64_t first = 0;
  if (StepUnusable(step) || !FirstMark(YMin, step, first)) return Fail();

  const Real s = step / w.YPerPixel;
  const Real o = (Real(first) * step - YMin) / w.YPerPixel;
  for (int k = 0; k <= n; ++k) {
    const int64_t up = Round(Real(k) * s + o);
    if (!FitsInt32(up) || !FitsInt32(w.PlotBottom - up)) continue;
    const int32_t row = static_cast<int32_t>(w.PlotBottom - up);
    Line(static_cast<int32_t>(axis_column + 1), row, static_cast<int32_t>(axis_column + 2), row);
  }

  SetViewPort(0, 0, w.PlotLeft - 1, w.PlotBottom, true);
  OutTextXY(0, w.PlotBottom - 2 * th, "uy =" + RealToText(StepLabelValue(step)));
  SetPlotViewPort();
  return true;
}

}  // namespace

void ChooseScaleStep(Real range, Real& step, int16_t& n) {
  const Real ln10 = Ln(Real(10));
  const int64_t e = Int(Ln(range) / ln10);
  step = Exp(ln10 * Real(e));
  n = StepCount(range, step);
  if (n <= 1) {
    step = step / Real(10);
    n = StepCount(range, step);
  }
  if (n == 2) {
    step = step / Real(5);
    n = StepCount(range, step);
  }
  if (n <= 5) {
    step = step / Real(2);
    n = StepCount(range, step);
  }
}

void DrawAxesAndScale() {
  SetPlotViewPort();
  const int32_t th = PlotTextHeight();
  // A region whose width or height has left the Real range, or whose pixels
  // have no size, cannot be scaled.
  if (PixelSizeUnusable(PlotWindow.XPerPixel) || PixelSizeUnusable(PlotWindow.YPerPixel)) {
    Fail();
    return;
  }
  if (DrawXScale(th)) DrawYScale(th);
}
