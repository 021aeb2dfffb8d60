// SPDX-License-Identifier: GPL-3.0-or-later
// What the graphic options do to the next picture, drawn through the whole
// program: the mode it is drawn in, its frame and colours after a resolution
// choice, the plot rectangle after a typed ASPECT, and the axis lines on and
// off.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/graph_machine.h"
#include "support/graphics_settings.h"
#include "support/plot_machine.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using graphics_test::kToOptionsMenu;
using graphics_test::QueryLibraryMode;
using plot_test::ScreenPixel;
using screen_test::RunScripted;
using vpc::Adapter;

// Option 2 with centre and radius kept (-5 to 5 on both axes), confirmed:
// the curve is drawn and the plot screen's menu waits.
const std::string kDrawNeighbourhood = "2{Enter}{Enter}{Enter}S";
// Key 1 of the plot screen's menu clears the picture and leaves it.
const std::string kLeavePicture = "1";

// Pixels of DrawColor on screen row y (or column x) within the plot viewport.
int DrawColorPixelsOnRow(int y, uint8_t draw_color) {
  int count = 0;
  for (int x = State().PlotWindow.PlotLeft; x <= State().PlotWindow.PlotRight; ++x)
    count += ScreenPixel(x, y) == draw_color;
  return count;
}
int DrawColorPixelsOnColumn(int x, uint8_t draw_color) {
  int count = 0;
  for (int y = State().PlotWindow.PlotTop; y <= State().PlotWindow.PlotBottom; ++y)
    count += ScreenPixel(x, y) == draw_color;
  return count;
}

struct PictureCase {
  const char* label;
  Adapter adapter;
  std::string choice;  // keys typed in the resolution menu
  int width_px, height_px;
  int16_t driver, mode;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.label << ": keys \"" << c.choice << "\" give " << c.width_px << "x" << c.height_px
      << ", driver " << c.driver << " mode " << c.mode;
}

const PictureCase kPictures[] = {
    {"VgaMed", Adapter::Vga, "4", 640, 350, VGA, 1},
    {"VgaCgaC1", Adapter::Vga, "0", 320, 200, CGA, 1},
    {"VgaMcgaHi", Adapter::Vga, "2", 640, 480, MCGA, 5},
    {"EgaCgaHi", Adapter::Ega, "1", 640, 200, CGA, 4},
    {"EgaMonoMcgaHi", Adapter::EgaMono, "2", 640, 480, MCGA, 5},
    {"CgaModeZero", Adapter::Cga, "0", 320, 200, CGA, 0},
    {"AttHi", Adapter::Att400, "5", 640, 400, ATT400, 5},
    {"Ibm8514Lo", Adapter::Ibm8514, "3", 640, 480, IBM8514, 0},
};

class NextPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NextPicture, IsDrawnInTheChosenModeWithItsFrameAndColours) {
  const PictureCase& c = GetParam();
  // Asked first: a query runs a machine of its own, which replaces the screen.
  const uint16_t max_color = QueryLibraryMode(c.adapter, c.driver, c.mode).max_color;
  const auto run =
      RunScripted(kToOptionsMenu + "41" + c.choice + kDrawNeighbourhood, RunVelmora, c.adapter);
  ASSERT_EQ(run.exit_code, 0);
  const vpc::VideoState& video = vpc::Video();
  ASSERT_TRUE(video.graphics_mode);
  EXPECT_EQ(run.final_dump,
            "graphics " + std::to_string(c.width_px) + "x" + std::to_string(c.height_px) +
                " driver " + std::to_string(c.driver) + " mode " + std::to_string(c.mode) + "\n");
  ASSERT_EQ(video.width_px, c.width_px);
  ASSERT_EQ(video.height_px, c.height_px);

  // The plot rectangle is as wide as ASPECT makes it, framed in FrameColor.
  const int max_x = c.width_px - 1, max_y = c.height_px - 1;
  const int64_t plot_width = Round(Real(max_y - 1) / State().Graphics.ASPECT);
  EXPECT_EQ(State().PlotWindow.PlotWidth, plot_width);
  const int frame_left = max_x - static_cast<int>(plot_width) - 1;
  const uint8_t frame_color = static_cast<uint8_t>(State().Graphics.FrameColor & max_color);
  const uint8_t draw_color = static_cast<uint8_t>(State().Graphics.DrawColor & max_color);
  int frame_misses = 0;
  for (int y = 0; y <= max_y; ++y) {
    frame_misses += ScreenPixel(frame_left, y) != frame_color;
    frame_misses += ScreenPixel(max_x, y) != frame_color;
  }
  for (int x = frame_left; x <= max_x; ++x) {
    frame_misses += ScreenPixel(x, 0) != frame_color;
    frame_misses += ScreenPixel(x, max_y) != frame_color;
  }
  EXPECT_EQ(frame_misses, 0) << testing_vpc::SaveScreenPng(std::string("next-picture-") + c.label);
  EXPECT_NE(ScreenPixel(frame_left - 1, max_y), frame_color) << "the frame is one pixel wide";

  // Axes in DrawColor through the centre of the plot (the region is -5 to 5).
  const int axis_row = State().PlotWindow.PlotTop + static_cast<int>(RowOf(Real(0)));
  const int axis_column = State().PlotWindow.PlotLeft + static_cast<int>(ColumnOf(Real(0)));
  EXPECT_GE(DrawColorPixelsOnRow(axis_row, draw_color), State().PlotWindow.PlotWidth * 3 / 4)
      << testing_vpc::SaveScreenPng(std::string("next-picture-axes-") + c.label);
  EXPECT_GE(DrawColorPixelsOnColumn(axis_column, draw_color),
            State().PlotWindow.PlotHeight * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Choices, NextPicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.label); });

// Axis lines off: neither axis is drawn, the marks stand on the bottom and
// left edges of the plot; switched on again, the axes come back.
TEST(NextPictureAxes, OffLeavesOnlyTheMarksAndOnAgainDrawsThem) {
  struct Case {
    std::string toggles;
    bool axes;
  };
  for (const Case& c : {Case{"42 ", false}, {"42 42 ", true}}) {
    SCOPED_TRACE(c.toggles);
    RunScripted(kToOptionsMenu + c.toggles + kDrawNeighbourhood, RunVelmora);
    ASSERT_TRUE(vpc::Video().graphics_mode);
    const auto draw_color = static_cast<uint8_t>(State().Graphics.DrawColor);
    const int axis_row = State().PlotWindow.PlotTop + static_cast<int>(RowOf(Real(0)));
    const int axis_column = State().PlotWindow.PlotLeft + static_cast<int>(ColumnOf(Real(0)));
    const int on_row = DrawColorPixelsOnRow(axis_row, draw_color);
    const int on_column = DrawColorPixelsOnColumn(axis_column, draw_color);
    // Written only when a check fails (a failure message is built only then).
    const auto picture = [&] {
      return testing_vpc::SaveScreenPng("axes-" + std::to_string(c.toggles.size()));
    };
    if (c.axes) {
      EXPECT_GE(on_row, State().PlotWindow.PlotWidth * 3 / 4) << picture();
      EXPECT_GE(on_column, State().PlotWindow.PlotHeight * 3 / 4) << picture();
    } else {
      EXPECT_LT(on_row, State().PlotWindow.PlotWidth / 4) << picture();
      EXPECT_LT(on_column, State().PlotWindow.PlotHeight / 4) << picture();
      // Eleven x marks on the bottom row of the viewport, y marks in its first column.
      EXPECT_GE(DrawColorPixelsOnRow(State().PlotWindow.PlotBottom, draw_color), 10) << picture();
      EXPECT_GE(DrawColorPixelsOnColumn(State().PlotWindow.PlotLeft, draw_color), 10) << picture();
    }
  }
}

// A typed ASPECT of 1.2 narrows the 640 x 480 plot from 478 to 398 pixels,
// and stays for the next picture until a resolution is chosen.
TEST(NextPictureAspect, TypedValueNarrowsThePlotAndSurvivesReplotting) {
  struct Case {
    std::string keys;
    int plot_width;
  };
  const std::string typed = "431.2{Enter}";
  for (const Case& c : {Case{kDrawNeighbourhood, 478},
                        {typed + kDrawNeighbourhood, 398},
                        {typed + kDrawNeighbourhood + kLeavePicture + kDrawNeighbourhood, 398},
                        {typed + "415" + kDrawNeighbourhood, 478}}) {
    SCOPED_TRACE(c.keys);
    RunScripted(kToOptionsMenu + c.keys, RunVelmora);
    ASSERT_TRUE(vpc::Video().graphics_mode);
    EXPECT_EQ(State().PlotWindow.PlotWidth, c.plot_width);
    const int frame_left = 639 - c.plot_width - 1;
    EXPECT_EQ(ScreenPixel(frame_left, 240), State().Graphics.FrameColor)
        << testing_vpc::SaveScreenPng("aspect-frame");
    EXPECT_EQ(ScreenPixel(frame_left - 1, 479), 0);
  }
}

}  // namespace

}  // namespace velmora::program
