// SPDX-License-Identifier: GPL-3.0-or-later
// The coordinate axes, the scale marks at a step of 1, 2 or 5 times a power
// of ten, and the "ux =" / "uy =" step labels at the foot of the label
// column. Leans on the plot frame (PlotWindow and its mapping), the graphics
// library and the real-number text of the screen kit.
#include "program/plot/axes.h"

#include <string>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/screen/real_io.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

// The largest step whose marks can be placed in 32-bit arithmetic.
const Real kLargestStep = Real(2147483647);

// Round(range / step) as the 16-bit step count; a quotient without a 16-bit
// value (only for a step that has underflowed to 0) gives 0.
int16_t StepCount(Real range, Real step) {
  const int64_t n = Round(range / step);
  return (n >= INT16_MIN && n <= INT16_MAX) ? static_cast<int16_t>(n) : 0;
}

// Numeric trouble in the scale: a step of no use for placing marks (an
// out-of-range value compares false, so it is caught by the first test).
bool StepUnusable(Real step) { return !(step > Real(0)) || step > kLargestStep; }

// A pixel size that is 0 or has left the Real range.
bool PixelSizeUnusable(Real per_pixel) { return !(per_pixel > Real(0)); }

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

// Reports numeric trouble in the scale; false for the caller to return.
bool Fail() {
  State().OverflowFlag = true;
  return false;
}

// The scale of one axis: the step, the step count n, and the distance in
// pixels from the lower bound of the first mark (o) and between marks (s).
struct AxisScale {
  Real step;
  int16_t n = 0;
  Real s;
  Real o;
};

// Chooses the step for the range min .. max drawn at per_pixel units per
// pixel, with the marks at the multiples from Round(min / step) + 1 on. False,
// with OverflowFlag set, when the step or that first multiple does not fit.
bool LayOutScale(Real min, Real max, Real per_pixel, AxisScale& scale) {
  ChooseScaleStep(max - min, scale.step, scale.n);
  int64_t first = 0;
  if (StepUnusable(scale.step) || !FirstMark(min, scale.step, first)) return Fail();
  scale.s = scale.step / per_pixel;
  scale.o = (Real(first) * scale.step - min) / per_pixel;
  return true;
}

// Pixels from the lower bound to mark k: Round(k s + o); false when that has
// no 32-bit value.
bool MarkOffset(const AxisScale& scale, int k, int32_t& offset) {
  const int64_t rounded = Round(Real(k) * scale.s + scale.o);
  if (!FitsInt32(rounded)) return false;
  offset = static_cast<int32_t>(rounded);
  return true;
}

// Writes name and the step at (0, y) in the viewport (0, 0)-(right, bottom),
// then makes the plot viewport current again.
void WriteStepLabel(const std::string& name, Real step, int32_t right, int32_t bottom, int32_t y) {
  SetViewPort(0, 0, right, bottom, true);
  OutTextXY(0, y, name + RealToText(StepLabelValue(step)));
  SetPlotViewPort();
}

// Horizontal axis, x marks and the "ux =" label; false on numeric trouble.
bool DrawXScale(int32_t th) {
  const PlotWindowRecord& w = State().PlotWindow;
  const PlotRegion& region = State().Region;
  int32_t axis_row = w.PlotBottom + 1;
  if (region.YMin < Real(0) && region.YMax > Real(0) && State().DrawAxes) {
    axis_row = static_cast<int32_t>(RowOf(Real(0)));
    Line(0, axis_row, w.LastColumn, axis_row);
  }
  AxisScale scale;
  if (!LayOutScale(region.XMin, region.XMax, w.XPerPixel, scale)) return false;
  for (int k = 0; k <= scale.n; ++k) {
    int32_t column = 0;
    if (MarkOffset(scale, k, column)) Line(column, axis_row - 1, column, axis_row - 2);
  }
  WriteStepLabel("ux =", scale.step, w.PlotLeft - 2, w.PlotBottom + 1, GetMaxY() - 3 * th);
  return true;
}

// Vertical axis, y marks and the "uy =" label; false on numeric trouble.
bool DrawYScale(int32_t th) {
  const PlotWindowRecord& w = State().PlotWindow;
  const PlotRegion& region = State().Region;
  int32_t axis_column = -1;
  if (region.XMin < Real(0) && region.XMax > Real(0) && State().DrawAxes) {
    axis_column = static_cast<int32_t>(ColumnOf(Real(0)));
    Line(axis_column, 0, axis_column, w.LastRow);
  }
  AxisScale scale;
  if (!LayOutScale(region.YMin, region.YMax, w.YPerPixel, scale)) return false;
  for (int k = 0; k <= scale.n; ++k) {
    int32_t up = 0;
    if (MarkOffset(scale, k, up)) {
      Line(axis_column + 1, w.PlotBottom - up, axis_column + 2, w.PlotBottom - up);
    }
  }
  WriteStepLabel("uy =", scale.step, w.PlotLeft - 1, w.PlotBottom, w.PlotBottom - 2 * th);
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
  const PlotWindowRecord& w = State().PlotWindow;
  SetPlotViewPort();
  const int32_t th = PlotTextHeight();
  // A region whose width or height has left the Real range, or whose pixels
  // have no size, cannot be scaled.
  if (PixelSizeUnusable(w.XPerPixel) || PixelSizeUnusable(w.YPerPixel)) {
    Fail();
    return;
  }
  if (DrawXScale(th)) DrawYScale(th);
}

}  // namespace velmora::program
