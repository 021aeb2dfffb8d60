// SPDX-License-Identifier: GPL-3.0-or-later
// The axes, scale marks and step labels as they appear on the 640x480
// screen: the marks at the pixels of their values, the axes only where 0 lies
// strictly inside a range and drawing of axes is on, the "ux =" / "uy ="
// labels, and the overflow of the scale.
#include "program/plot/axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/state/program_state.h"
#include "support/plot_machine.h"

namespace velmora::program {

namespace {

using plot_test::ExpectedPixels;
using plot_test::kVga640x480;
using plot_test::RoundingCandidates;

constexpr long double kMargin = 1e-6L;

struct Region {
  double x_min, x_max, y_min, y_max;
};

void SetRegion(const Region& r) {
  State().Region.XMin = r.x_min;
  State().Region.XMax = r.x_max;
  State().Region.YMin = r.y_min;
  State().Region.YMax = r.y_max;
}

long double XUnits(long double x) {
  return (x - State().Region.XMin.ToDouble()) /
         ((State().Region.XMax.ToDouble() - State().Region.XMin.ToDouble()) /
          State().PlotWindow.LastColumn);
}
long double YUnits(long double y) {
  return (y - State().Region.YMin.ToDouble()) /
         ((State().Region.YMax.ToDouble() - State().Region.YMin.ToDouble()) /
          State().PlotWindow.LastRow);
}

// Viewport rows that RowOf may give for y.
std::vector<int64_t> RowCandidates(long double y) {
  std::vector<int64_t> rows;
  for (int64_t up : RoundingCandidates(YUnits(y), kMargin))
    rows.push_back(State().PlotWindow.PlotBottom - up);
  return rows;
}

// The one candidate on which a whole viewport line is set: the drawn axis.
int64_t DrawnLine(const plot_test::PixelSet& pixels, const std::vector<int64_t>& candidates,
                  bool horizontal) {
  const int length =
      horizontal ? State().PlotWindow.LastColumn + 1 : State().PlotWindow.LastRow + 1;
  for (int64_t at : candidates) {
    int set = 0;
    for (int i = 0; i < length; ++i) {
      set += pixels.count(horizontal ? std::make_pair(i, int(at)) : std::make_pair(int(at), i));
    }
    if (set == length) return at;
  }
  return -100;
}

// ---- Axes and marks.

struct MarksCase {
  const char* name;
  Region region;
  bool draw_axes;
  bool horizontal_axis;
  bool vertical_axis;
  std::vector<double> x_marks;  // values that get a mark (some may be clipped)
  std::vector<double> y_marks;
};

void PrintTo(const MarksCase& c, std::ostream* out) { *out << c.name; }

class AxesAndMarks : public testing::TestWithParam<MarksCase> {};

TEST_P(AxesAndMarks, StandAtThePixelsOfTheirValues) {
  const MarksCase& c = GetParam();
  plot_test::PixelSet pixels;
  int64_t axis_row = 0;
  int64_t axis_column = 0;
  ExpectedPixels expected;
  plot_test::RunInGraphics(kVga640x480, "", [&] {
    SetRegion(c.region);
    State().DrawAxes = c.draw_axes;
    SetUpPlotFrame();
    ASSERT_FALSE(State().OverflowFlag);
    pixels = plot_test::ViewportPixels();
    const PlotWindowRecord& w = State().PlotWindow;

    axis_row = w.PlotBottom + 1;
    if (c.horizontal_axis) {
      axis_row = DrawnLine(pixels, RowCandidates(0), true);
      ASSERT_NE(axis_row, -100) << "no horizontal axis at height 0";
      for (int col = 0; col <= w.LastColumn; ++col) expected.Add({col}, {axis_row});
    }
    axis_column = -1;
    if (c.vertical_axis) {
      axis_column = DrawnLine(pixels, RoundingCandidates(XUnits(0), kMargin), false);
      ASSERT_NE(axis_column, -100) << "no vertical axis at x = 0";
      for (int row = 0; row <= w.LastRow; ++row) expected.Add({axis_column}, {row});
    }
    for (double x : c.x_marks) {
      const auto columns = RoundingCandidates(XUnits(x), kMargin);
      expected.Add(columns, {axis_row - 1});
      expected.Add(columns, {axis_row - 2});
    }
    for (double y : c.y_marks) {
      expected.Add({axis_column + 1}, RowCandidates(y));
      expected.Add({axis_column + 2}, RowCandidates(y));
    }
  });
  EXPECT_TRUE(plot_test::MatchesExpected(pixels, expected, std::string("axes-") + c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Regions, AxesAndMarks,
    testing::Values(
        // Step 1 on both axes; the marks at -4 .. 6, the one at 6 clipped.
        MarksCase{"Square",
                  {-5, 5, -5, 5},
                  true,
                  true,
                  true,
                  {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6},
                  {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6}},
        // 0 is the lower y bound: no horizontal axis, x marks on the bottom edge.
        MarksCase{"YFromZero",
                  {-5, 5, 0, 10},
                  true,
                  false,
                  true,
                  {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6},
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        // Axes off: marks along the bottom and the left edge.
        MarksCase{"AxesOff",
                  {-5, 5, -5, 5},
                  false,
                  false,
                  false,
                  {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6},
                  {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6}},
        // A lower bound just above a multiple of the step: -5 gets no mark.
        MarksCase{"LowerBoundOffStep",
                  {-5.3, 4.7, -5, 5},
                  true,
                  true,
                  true,
                  {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6},
                  {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6}},
        // Step 0.05 on x, 0 at the left bound: no vertical axis.
        MarksCase{"SmallStep",
                  {0, 0.5, -5, 5},
                  true,
                  true,
                  false,
                  {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55},
                  {-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6}},
        // Different scales: step 20 on x over -100 .. 100, step 0.5 over 1 .. 4 on y.
        MarksCase{"Stretched",
                  {-100, 100, 1, 4},
                  true,
                  false,
                  true,
                  {-80, -60, -40, -20, 0, 20, 40, 60, 80, 100, 120},
                  {1.5, 2, 2.5, 3, 3.5, 4, 4.5}}));

// ---- Step labels.

struct LabelCase {
  Region region;
  std::string ux;
  std::string uy;
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.ux << " " << c.uy; }

class StepLabels : public testing::TestWithParam<LabelCase> {};

// "ux =" stands with its top at GetMaxY - 3 TH, "uy =" at GetMaxY - 1 - 2 TH,
// at the left edge of the label column.
TEST_P(StepLabels, AreWrittenAtTheFootOfTheLabelColumn) {
  const LabelCase& c = GetParam();
  int32_t th = 0;
  int32_t label_right = 0;
  plot_test::RunInGraphics(kVga640x480, "", [&] {
    SetRegion(c.region);
    SetUpPlotFrame();
    th = PlotTextHeight();
    label_right = State().PlotWindow.PlotLeft - 2;
  });
  const vpc::RgbImage actual = plot_test::ScreenImage();
  const vpc::RgbImage expected = plot_test::ReferenceImage(kVga640x480, [&] {
    OutTextXY(0, GetMaxY() - 3 * th, c.ux);
    OutTextXY(0, GetMaxY() - 1 - 2 * th, c.uy);
  });
  EXPECT_TRUE(
      plot_test::SameArea(actual, expected, 0, 479 - 3 * th, label_right, 479, "labels-" + c.ux));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepLabels,
    testing::Values(LabelCase{{-5, 5, -5, 5}, "ux =1", "uy =1"},
                    LabelCase{{0, 0.5, -5, 5}, "ux =0.05", "uy =1"},
                    LabelCase{{-5, 5, 1, 4}, "ux =1", "uy =0.5"},
                    // A step computed a little above 5000000 is shown as a whole number.
                    LabelCase{{0, 4e7, -4e7, 0}, "ux =5000000", "uy =5000000"},
                    LabelCase{{0, 1e10, 0, 20}, "ux =1000000000", "uy =2"}));

// ---- Overflow of the scale.

struct OverflowCase {
  const char* name;
  Region region;
  bool overflow;
  bool x_label_drawn;
};

void PrintTo(const OverflowCase& c, std::ostream* out) { *out << c.name; }

class ScaleOverflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(ScaleOverflow, SetsTheFlagAndStopsDrawing) {
  const OverflowCase& c = GetParam();
  bool returned = false;
  bool overflow = false;
  bool plot_viewport_current = false;
  int32_t th = 0;
  plot_test::RunInGraphics(kVga640x480, "", [&] {
    SetRegion(c.region);
    SetUpPlotFrame();
    overflow = State().OverflowFlag;
    th = PlotTextHeight();
    ViewPortType v;
    GetViewSettings(v);
    const PlotWindowRecord& w = State().PlotWindow;
    plot_viewport_current = v.x1 == w.PlotLeft && v.y1 == w.PlotTop && v.x2 == w.PlotRight &&
                            v.y2 == w.PlotBottom && v.Clip;
    returned = true;
  });
  ASSERT_TRUE(returned);
  EXPECT_EQ(overflow, c.overflow);
  EXPECT_TRUE(plot_viewport_current);
  const vpc::RgbImage screen = plot_test::ScreenImage();
  const int label_right = State().PlotWindow.PlotLeft - 2;
  EXPECT_EQ(plot_test::AreaIsBlank(screen, 0, 479 - 3 * th, label_right, 479 - 2 * th - 2),
            !c.x_label_drawn);
  EXPECT_EQ(plot_test::AreaIsBlank(screen, 0, 479 - 2 * th, label_right, 479), c.overflow);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, ScaleOverflow,
    testing::Values(OverflowCase{"XRange5e10", {0, 5e10, -5, 5}, true, false},
                    OverflowCase{"XRange1e10", {0, 1e10, -5, 5}, false, true},
                    OverflowCase{"YRange5e10", {-5, 5, -1e10, 4e10}, true, true},
                    OverflowCase{"YRange1e10", {-5, 5, 0, 1e10}, false, true},
                    OverflowCase{"XWidthBeyondReal", {-1e38, 1e38, -5, 5}, true, false},
                    OverflowCase{"YHeightBeyondReal", {-5, 5, -1.5e38, 1e38}, true, false},
                    OverflowCase{"XPixelOfNoSize", {0, 1e-37, -5, 5}, true, false},
                    OverflowCase{"YPixelOfNoSize", {-5, 5, 1e-38, 2e-38}, true, false},
                    OverflowCase{"XFarFromZero", {1e12, 1e12 + 100, -5, 5}, true, false},
                    OverflowCase{"YFarFromZero", {-5, 5, -1e12 - 100, -1e12}, true, true}));

// After an x overflow nothing but the horizontal axis is in the viewport.
TEST(ScaleOverflow, XOverflowLeavesOnlyTheHorizontalAxis) {
  plot_test::PixelSet pixels;
  int64_t axis_row = -1;
  plot_test::RunInGraphics(kVga640x480, "", [&] {
    SetRegion({0, 5e10, -5, 5});
    SetUpPlotFrame();
    pixels = plot_test::ViewportPixels();
    axis_row = DrawnLine(pixels, RowCandidates(0), true);
  });
  ASSERT_NE(axis_row, -100);
  ExpectedPixels expected;
  for (int col = 0; col <= State().PlotWindow.LastColumn; ++col) expected.Add({col}, {axis_row});
  EXPECT_TRUE(plot_test::MatchesExpected(pixels, expected, "x-overflow"));
}

}  // namespace

}  // namespace velmora::program
