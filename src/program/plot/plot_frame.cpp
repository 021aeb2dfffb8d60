// SPDX-License-Identifier: GPL-3.0-or-later
// The plot frame: the label column with the chosen ranges and the side menu
// below them, the square plot rectangle at the right of the screen, and the
// mapping from plane coordinates to pixels of the plot viewport. Leans on the
// graphics library, the graphics settings (ASPECT, colours, text style), the
// axes module and the region and flags of the program state.
#include "program/plot/plot_frame.h"

#include <cassert>
#include <string>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/plot/axes.h"
#include "program/screen/real_io.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

// Round(height / ASPECT), limited to 2 .. GetMaxX - 2 so that the viewport has
// at least two columns and the label column at least one. A quotient that is
// not at least 2 (ASPECT zero, negative or beyond the Real range) gives 2.
uint16_t SquarePlotWidth(uint16_t height_px) {
  const int32_t widest_px = GetMaxX() - 2;
  const Real width_px = Real(height_px) / State().Graphics.ASPECT;
  if (!(width_px >= Real(2))) return 2;
  if (width_px > Real(widest_px)) return static_cast<uint16_t>(widest_px);
  return static_cast<uint16_t>(Round(width_px));
}

void WriteLabelColumn(const PlotRegion& region, int32_t th) {
  OutTextXY(0, 0, "ascisse");
  OutTextXY(0, th, "da " + RealToText(region.XMin));
  OutTextXY(0, 2 * th, "a " + RealToText(region.XMax));
  OutTextXY(0, 4 * th, "ordinate");
  OutTextXY(0, 5 * th, "da " + RealToText(region.YMin));
  OutTextXY(0, 6 * th, "a " + RealToText(region.YMax));
  OutTextXY(0, 9 * th, "<ESC>=STOP");
}

}  // namespace

void SetPlotViewPort() {
  const PlotWindowRecord& w = State().PlotWindow;
  SetViewPort(w.PlotLeft, w.PlotTop, w.PlotRight, w.PlotBottom, true);
}

void DrawSideMenu() {
  const int32_t th = PlotTextHeight();
  SetViewPort(0, 9 * th, State().PlotWindow.PlotLeft - 2, 15 * th, false);
  OutTextXY(1, 1, "1=CANCELLA");
  OutTextXY(1, 1 + th, "2=SAVE    ");
  OutTextXY(1, 1 + 2 * th, "3=STAMPA  ");
  if (State().RowSweepDone) {
    State().MenuEntryCount = 3;
  } else {
    OutTextXY(1, 1 + 3 * th, "4=COMPLETA");
    State().MenuEntryCount = 4;
  }
  SetPlotViewPort();
}

void ClearMenuLines(int32_t last_line) {
  assert(last_line >= 9);
  const int32_t th = PlotTextHeight();
  SetViewPort(0, 9 * th, State().PlotWindow.PlotLeft - 2, last_line * th, false);
  ClearViewPort();
}

void SetUpPlotFrame() {
  const GraphicsSettings& graphics = State().Graphics;
  SetGraphMode(GetGraphMode());
  SetPlotTextStyle();
  const PlotRegion& region = State().Region;
  WriteLabelColumn(region, PlotTextHeight());

  PlotWindowRecord& w = State().PlotWindow;
  w.PlotRight = GetMaxX() - 1;
  w.PlotTop = 1;
  w.PlotBottom = GetMaxY() - 1;
  w.PlotHeight = static_cast<uint16_t>(w.PlotBottom);
  w.PlotWidth = SquarePlotWidth(w.PlotHeight);
  w.PlotLeft = w.PlotRight + 1 - w.PlotWidth;

  SetColor(graphics.FrameColor);
  Rectangle(w.PlotLeft - 1, w.PlotTop - 1, w.PlotRight + 1, w.PlotBottom + 1);
  SetColor(graphics.DrawColor);

  w.LastColumn = static_cast<uint16_t>(w.PlotWidth - 1);
  w.LastRow = static_cast<uint16_t>(w.PlotHeight - 1);
  w.XPerPixel = (region.XMax - region.XMin) / Real(static_cast<int>(w.LastColumn));
  w.YPerPixel = (region.YMax - region.YMin) / Real(static_cast<int>(w.LastRow));

  DrawAxesAndScale();
}

int64_t ColumnOf(Real x) { return Round((x - State().Region.XMin) / State().PlotWindow.XPerPixel); }

int64_t RowOf(Real y) {
  const PlotWindowRecord& w = State().PlotWindow;
  const int64_t rows_up = Round((y - State().Region.YMin) / w.YPerPixel);
  if (!FitsInt32(rows_up)) return kNoInteger;
  return w.PlotBottom - rows_up;
}

}  // namespace velmora::program
