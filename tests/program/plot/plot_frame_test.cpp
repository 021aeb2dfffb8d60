// SPDX-License-Identifier: GPL-3.0-or-later
// The plot frame: its geometry over several modes and ASPECT values, the
// frame on the screen, the label column, and the mapping from plane
// coordinates to viewport pixels.
#include "program/plot/plot_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/plot/sweeps.h"
#include "program/state/program_state.h"
#include "support/plot_machine.h"

namespace velmora::program {

namespace {

using plot_test::GraphicsMode;
using plot_test::kVga640x480;

// NaN marks "leave ASPECT alone" because 0 and negative numbers are themselves tested values. NaN
// compares unequal even to itself, so it has to be recognised with std::isnan.
constexpr double kDefaultAspect = std::numeric_limits<double>::quiet_NaN();

struct FrameCase {
  const char* name;
  GraphicsMode mode;
  double aspect;  // NaN: the mode's own ASPECT
  // Expected PlotWindow values; right, bottom and the last indices are inclusive. Each row keeps
  // plot_right = plot_left + plot_width - 1 and last_column = plot_width - 1: 161 + 478 - 1 = 638
  // and 478 - 1 = 477 for the first row.
  int plot_width, plot_height, plot_left, plot_right, plot_bottom, last_column, last_row;
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class FrameGeometry : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameGeometry, FillsPlotWindowAndDrawsTheFrame) {
  const FrameCase& c = GetParam();
  int32_t max_x = 0, max_y = 0, th = 0;
  uint16_t frame_color = 0;
  double aspect = 0;
  // Results of the graphics calls are copied out inside the callback; the PlotWindow record and
  // the screen pixels are read after the run has ended.
  plot_test::RunInGraphics(c.mode, "", [&] {
    // The override has to precede SetUpPlotFrame, which derives the plot width from ASPECT.
    if (!std::isnan(c.aspect)) State().Graphics.ASPECT = c.aspect;
    aspect = State().Graphics.ASPECT.ToDouble();
    SetUpPlotFrame();
    max_x = GetMaxX();
    max_y = GetMaxY();
    frame_color = State().Graphics.FrameColor;
    th = PlotTextHeight();
  });
  // Only the first table row passes NaN, so the value 1.0 belongs to 640x480 VGA. A NaN row for a
  // mode whose pixels are not square would fail here.
  if (std::isnan(c.aspect)) {
    EXPECT_EQ(aspect, 1.0) << "640x480 VGA has square pixels";
  }
  const PlotWindowRecord& w = State().PlotWindow;
  EXPECT_EQ(w.PlotWidth, c.plot_width);
  EXPECT_EQ(w.PlotHeight, c.plot_height);
  EXPECT_EQ(w.PlotLeft, c.plot_left);
  EXPECT_EQ(w.PlotRight, c.plot_right);
  EXPECT_EQ(w.PlotTop, 1);
  EXPECT_EQ(w.PlotBottom, c.plot_bottom);
  EXPECT_EQ(w.LastColumn, c.last_column);
  EXPECT_EQ(w.LastRow, c.last_row);
  // The default region is -5 .. 5 on both axes.
  EXPECT_NEAR(w.XPerPixel.ToDouble(), 10.0 / c.last_column, 1e-11 * 10.0 / c.last_column);
  // The range is divided by the last index, not by the number of pixels: 10 / 477 at 640x480. The
  // two bounds therefore lie exactly 477 steps apart. The tolerance is relative, scaled by the
  // expected value.
  EXPECT_NEAR(w.YPerPixel.ToDouble(), 10.0 / c.last_row, 1e-11 * 10.0 / c.last_row);

  // The frame: from (PlotLeft - 1, 0) to (GetMaxX, GetMaxY). The "uy ="
  // label may reach into its left column when the label column is narrow,
  // so that column is checked above the step labels only.
  const int left = c.plot_left - 1;
  // Each mismatch adds 1. Corner pixels are visited by both loops and may count twice, which does
  // no harm since the only accepted total is 0.
  int off_frame = 0;
  for (int x = left; x <= max_x; ++x) {
    off_frame += plot_test::ScreenPixel(x, 0) != frame_color;
    off_frame += plot_test::ScreenPixel(x, max_y) != frame_color;
  }
  for (int y = 0; y <= max_y; ++y) {
    if (y < max_y - 3 * th) off_frame += plot_test::ScreenPixel(left, y) != frame_color;
    off_frame += plot_test::ScreenPixel(max_x, y) != frame_color;
  }
  EXPECT_EQ(off_frame, 0) << "frame pixels not in FrameColor " << frame_color;
}

// The width is the height divided by ASPECT, rounded to nearest and then limited: 346 / 1.5 =
// 230.67 gives 231, and 478 / 1.25 = 382.4 gives 382. At ASPECT 0.5 the quotient 956 is cut to
// 637. At 500 it is below one column and becomes 2, and zero and negative ASPECT end at the same
// minimum.
INSTANTIATE_TEST_SUITE_P(
    Modes, FrameGeometry,
    testing::Values(
        FrameCase{"Vga640x480", kVga640x480, kDefaultAspect, 478, 478, 161, 638, 478, 477, 477},
        FrameCase{"Vga640x200", {vpc::Adapter::Vga, 0}, 0.5, 396, 198, 243, 638, 198, 395, 197},
        FrameCase{"Cga320x200", {vpc::Adapter::Cga, 1}, 1.2, 165, 198, 154, 318, 198, 164, 197},
        FrameCase{"Herc720x348", {vpc::Adapter::Herc, 0}, 1.5, 231, 346, 488, 718, 346, 230, 345},
        FrameCase{"Ibm8514_1024x768",
                  {vpc::Adapter::Ibm8514, 1},
                  1.0,
                  766,
                  766,
                  257,
                  1022,
                  766,
                  765,
                  765},
        FrameCase{"Aspect1.25", kVga640x480, 1.25, 382, 478, 257, 638, 478, 381, 477},
        // The widest plot leaves one column for the labels.
        FrameCase{"Aspect0.75", kVga640x480, 0.75, 637, 478, 2, 638, 478, 636, 477},
        FrameCase{"Aspect0.5LimitedToWidest", kVga640x480, 0.5, 637, 478, 2, 638, 478, 636, 477},
        // The narrowest plot has two columns.
        FrameCase{"Aspect500LimitedToNarrowest", kVga640x480, 500, 2, 478, 637, 638, 478, 1, 477},
        FrameCase{"Aspect0", kVga640x480, 0, 2, 478, 637, 638, 478, 1, 477},
        FrameCase{"AspectNegative", kVga640x480, -1, 2, 478, 637, 638, 478, 1, 477}));

// ---- The label column.

class LabelColumn : public testing::TestWithParam<GraphicsMode> {};

// The four bounds differ in sign and decimals, so a swapped bound or a number written with
// trailing zeros changes the image. They are set before SetUpPlotFrame because that call writes
// them.
TEST_P(LabelColumn, ShowsTheRangesAndTheStopHint) {
  int32_t th = 0;
  int right = 0;
  plot_test::RunInGraphics(GetParam(), "", [&] {
    State().Region.XMin = -1.5;
    State().Region.XMax = 2.25;
    State().Region.YMin = 10;
    State().Region.YMax = 20;
    SetUpPlotFrame();
    th = PlotTextHeight();
    // The frame's left edge stands at PlotLeft - 1, so this is the last column that belongs to the
    // labels alone.
    right = State().PlotWindow.PlotLeft - 2;
  });
  const vpc::RgbImage actual = plot_test::ScreenImage();
  const vpc::RgbImage expected = plot_test::ReferenceImage(GetParam(), [&] {
    SetColor(GetMaxColor());
    OutTextXY(0, 0, "ascisse");
    OutTextXY(0, th, "da -1.5");
    OutTextXY(0, 2 * th, "a 2.25");
    OutTextXY(0, 4 * th, "ordinate");
    OutTextXY(0, 5 * th, "da 10");
    OutTextXY(0, 6 * th, "a 20");
    OutTextXY(0, 9 * th, "<ESC>=STOP");
  });
  // The comparison ends just below the stop hint, whose text line starts at 9 * th; the step
  // labels at the foot of the column are left out.
  EXPECT_TRUE(plot_test::SameArea(actual, expected, 0, 0, right, 10 * th,
                                  "label-column-" + std::to_string(GetParam().mode)));
}

INSTANTIATE_TEST_SUITE_P(Modes, LabelColumn,
                         testing::Values(kVga640x480, GraphicsMode{vpc::Adapter::Vga, 0}),
                         [](const testing::TestParamInfo<GraphicsMode>& info) {
                           return plot_test::ModeName(info.param);
                         });

// ---- The mapping.

struct MappingCase {
  const char* name;
  bool column;  // ColumnOf, else RowOf
  double value;
  double per_pixel_steps;  // added to value, in pixels of the axis
  int64_t expected;
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class Mapping : public testing::TestWithParam<MappingCase> {};

// The offset is given in pixels and scaled by the step that SetUpPlotFrame has just stored, so a
// case can say "one pixel past the bound" without spelling out a rounded decimal such as 10 / 477.
TEST_P(Mapping, PlacesValuesOnThe640x480Viewport) {
  const MappingCase& c = GetParam();
  int64_t got = 0;
  plot_test::RunInGraphics(kVga640x480, "", [&] {
    SetUpPlotFrame();
    const Real per_pixel = c.column ? State().PlotWindow.XPerPixel : State().PlotWindow.YPerPixel;
    const Real value = Real(c.value) + Real(c.per_pixel_steps) * per_pixel;
    got = c.column ? ColumnOf(value) : RowOf(value);
  });
  EXPECT_EQ(got, c.expected);
}

// Columns count up from XMin, so the bounds fall on 0 and 477. Rows count down from PlotBottom =
// 478: YMax gives 478 - 477 = 1 and YMin gives 478 - 0 = 478, one past LastRow. Positions outside
// the viewport, such as -1 and 478, are returned as they are, not clamped.
INSTANTIATE_TEST_SUITE_P(Values, Mapping,
                         testing::Values(MappingCase{"XMinOnColumn0", true, -5, 0, 0},
                                         MappingCase{"XMaxOnLastColumn", true, 5, 0, 477},
                                         MappingCase{"LeftOfXMin", true, -5, -1, -1},
                                         MappingCase{"YMaxOnRow1", false, 5, 0, 1},
                                         MappingCase{"Row0ShowsAboveYMax", false, 5, 1, 0},
                                         MappingCase{"YMinBelowTheViewport", false, -5, 0, 478},
                                         MappingCase{"OneRowAboveYMin", false, -5, 1, 477},
                                         MappingCase{"ThreeColumnsIn", true, -5, 3, 3}));

// Points far outside the region have no pixel position of 32 bits.
TEST(Mapping, FarPointsHaveNo32BitPosition) {
  int64_t far_right = 0, far_left = 0, far_up = 0, far_down = 0, beyond_real = 0;
  plot_test::RunInGraphics(kVga640x480, "", [&] {
    SetUpPlotFrame();
    // One unit is 47.7 pixels here, so 1e15 lies about 4.8e16 columns out and -1e9 about -4.8e10,
    // both far beyond the 32-bit limit of roughly 2.1e9.
    far_right = ColumnOf(1e15);
    far_left = ColumnOf(-1e9);
    far_up = RowOf(1e30);
    far_down = RowOf(-1e9);
    // 1e300 is too large for Real itself. This case must give exactly kNoInteger, while the other
    // four need only fail FitsInt32.
    beyond_real = RowOf(Real(1e300));
  });
  EXPECT_FALSE(FitsInt32(far_right)) << far_right;
  EXPECT_FALSE(FitsInt32(far_left)) << far_left;
  EXPECT_FALSE(FitsInt32(far_up)) << far_up;
  EXPECT_FALSE(FitsInt32(far_down)) << far_down;
  EXPECT_EQ(beyond_real, kNoInteger);
}

// The curve y = YMax lands on viewport row 1 in every column; y = YMin lands
// one row below the viewport and is clipped, leaving the frame as it was.
TEST(Mapping, HorizontalLinesAtTheBoundsOfTheRegion) {
  plot_test::PixelSet at_top, at_bottom;
  uint8_t frame_color = 0;
  bool frame_row_intact = true;
  // Plots y - height = 0, with all other coefficients reset, and collects its pixels. Both runs
  // share frame_row_intact, so damage in either one is remembered.
  auto run_line = [&](double height, plot_test::PixelSet& pixels) {
    plot_test::RunInGraphics(kVga640x480, "", [&] {
      State().Equation = CubicEquation{};
      State().Equation.Y1 = 1;
      State().Equation.Const = -height;
      SetUpPlotFrame();
      // SetUpPlotFrame has drawn axes and scale marks into the viewport. They are wiped so that
      // the collected pixels are the curve alone, while the geometry it stored stays in place for
      // the sweep.
      ClearViewPort();
      SweepColumns();
      pixels = plot_test::ViewportPixels();
      frame_color = static_cast<uint8_t>(State().Graphics.FrameColor);
      // The viewport starts at screen row 1, so viewport row 478, where YMin maps, is screen row
      // 479: the bottom line of the frame. An unclipped curve would overwrite exactly these
      // pixels.
      for (int x = State().PlotWindow.PlotLeft; x <= State().PlotWindow.PlotRight; ++x) {
        frame_row_intact &= plot_test::ScreenPixel(x, GetMaxY()) == frame_color;
      }
    });
  };
  run_line(5, at_top);
  run_line(-5, at_bottom);
  plot_test::PixelSet row1;
  // LastColumn still holds the value from the second run; it fits the first run too, since both
  // use the same mode and aspect.
  for (int col = 0; col <= State().PlotWindow.LastColumn; ++col) row1.insert({col, 1});
  EXPECT_EQ(at_top, row1);
  EXPECT_TRUE(at_bottom.empty());
  EXPECT_TRUE(frame_row_intact);
}

}  // namespace

}  // namespace velmora::program
