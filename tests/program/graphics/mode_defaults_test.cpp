// SPDX-License-Identifier: GPL-3.0-or-later
// What each driver and mode calls for once it is selected: ASPECT, the text
// scale, the frame and drawing colours, and the text style of graphics text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/state/program_state.h"
#include "support/graph_machine.h"
#include "support/graphics_settings.h"

namespace velmora::program {

namespace {

using graphics_test::QueryLibraryMode;
using graphics_test::ReadSettings;
using graphics_test::SettingsNow;
using vpc::Adapter;

// Starts the graphics configuration on the adapter, switches to the driver
// (closing the adapter's own first, as the resolution menu does) and selects
// the mode; `then` runs in that mode.
void InMode(Adapter adapter, int16_t driver, int16_t mode, const std::function<void()>& then) {
  testing_vpc::RunOnAdapter(adapter, [&] {
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    SetUpGraphics();
    if (driver != State().Graphics.GraphDriver) {
      CloseGraph();
      StartDriver(driver);
    }
    SelectMode(mode);
    then();
  });
}

struct ModeCase {
  Adapter adapter;
  int16_t driver, mode;
  // A value of its own for the mode, or none: the library's aspect ratio.
  std::optional<double> aspect;
  uint16_t frame_color, draw_color;
  int16_t text_scale_x, text_scale_y;
};

const ModeCase kModes[] = {
    // CGA emulation on EGA: a pixel shape of its own in both CGA resolutions.
    {Adapter::Ega, CGA, 0, 1.0, 1, 3, 32, 20},
    {Adapter::Ega, CGA, 1, 1.0, 1, 3, 32, 20},
    {Adapter::Ega, CGA, 3, 1.0, 1, 3, 32, 20},
    {Adapter::Ega, CGA, 4, 0.5, 1, 1, 64, 20},
    {Adapter::Ega, MCGA, 1, std::nullopt, 1, 3, 32, 20},
    {Adapter::Ega, MCGA, 5, std::nullopt, 1, 1, 64, 48},
    {Adapter::Ega, EGA, 0, std::nullopt, 11, 15, 64, 20},
    {Adapter::Ega, EGA, 1, std::nullopt, 11, 15, 64, 35},
    // CGA and MCGA emulation on monochrome EGA.
    {Adapter::EgaMono, CGA, 0, 0.96, 1, 3, 32, 20},
    {Adapter::EgaMono, CGA, 2, 0.96, 1, 3, 32, 20},
    {Adapter::EgaMono, CGA, 4, 0.48, 1, 1, 64, 20},
    {Adapter::EgaMono, MCGA, 3, 0.96, 1, 3, 32, 20},
    {Adapter::EgaMono, MCGA, 4, 0.48, 1, 1, 64, 20},
    {Adapter::EgaMono, MCGA, 5, 1.12, 1, 1, 64, 48},
    {Adapter::EgaMono, EGAMono, 3, std::nullopt, 1, 1, 64, 35},
    // The emulations elsewhere take the library's pixel shape.
    {Adapter::Ega64, CGA, 1, std::nullopt, 1, 3, 32, 20},
    {Adapter::Ega64, CGA, 4, std::nullopt, 1, 1, 64, 20},
    {Adapter::Ega64, EGA64, 1, std::nullopt, 11, 15, 64, 35},
    {Adapter::Vga, CGA, 1, std::nullopt, 1, 3, 32, 20},
    {Adapter::Vga, CGA, 4, std::nullopt, 1, 1, 64, 20},
    {Adapter::Vga, MCGA, 5, 1.0, 1, 1, 64, 48},
    {Adapter::Pc3270, MCGA, 2, std::nullopt, 1, 3, 32, 20},
    {Adapter::Ibm8514, CGA, 1, std::nullopt, 1, 3, 32, 20},
    // Native modes.
    {Adapter::Vga, VGA, 0, std::nullopt, 11, 15, 64, 20},
    {Adapter::Vga, VGA, 1, std::nullopt, 11, 15, 64, 35},
    {Adapter::Vga, VGA, 2, 1.0, 11, 15, 64, 48},
    {Adapter::Cga, CGA, 1, std::nullopt, 1, 3, 32, 20},
    {Adapter::Cga, CGA, 4, std::nullopt, 1, 1, 64, 20},
    {Adapter::Mcga, MCGA, 0, std::nullopt, 1, 3, 32, 20},
    {Adapter::Mcga, MCGA, 5, 1.0, 1, 1, 64, 48},
    {Adapter::Att400, ATT400, 3, std::nullopt, 1, 3, 32, 20},
    {Adapter::Att400, ATT400, 5, std::nullopt, 1, 1, 64, 40},
    {Adapter::Herc, HercMono, 0, std::nullopt, 1, 1, 72, 35},
    {Adapter::Pc3270, PC3270, 0, std::nullopt, 1, 1, 72, 35},
    {Adapter::Ibm8514, IBM8514, 0, 1.0, 255, 255, 64, 48},
    {Adapter::Ibm8514, IBM8514, 1, std::nullopt, 255, 255, 102, 77},
};

std::string Describe(const ModeCase& c) {
  return "adapter " + std::to_string(static_cast<int>(c.adapter)) + " driver " +
         std::to_string(c.driver) + " mode " + std::to_string(c.mode);
}

TEST(ModeDefaults, AspectColoursAndTextScaleOfEveryDriverAndMode) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(Describe(c));
    SettingsNow settings;
    Real asked_again;
    InMode(c.adapter, c.driver, c.mode, [&] {
      settings = ReadSettings();
      asked_again = DefaultAspect();
    });
    EXPECT_EQ(settings.graph_driver, c.driver);
    EXPECT_EQ(settings.graph_mode, c.mode);
    const Real expected_aspect =
        c.aspect ? Real(*c.aspect) : QueryLibraryMode(c.adapter, c.driver, c.mode).aspect;
    EXPECT_EQ(settings.aspect, expected_aspect);
    EXPECT_EQ(asked_again, expected_aspect);
    EXPECT_EQ(settings.frame_color, c.frame_color);
    EXPECT_EQ(settings.draw_color, c.draw_color);
    EXPECT_EQ(settings.text_scale_x, c.text_scale_x);
    EXPECT_EQ(settings.text_scale_y, c.text_scale_y);
  }
}

// The library's own aspect for the emulations on EGA would not be the one
// the program uses there: the table rows above are not the library's value.
TEST(ModeDefaults, EgaEmulationValuesDifferFromTheLibrarys) {
  EXPECT_NE(QueryLibraryMode(Adapter::Ega, CGA, 4).aspect, Real(0.5));
  EXPECT_NE(QueryLibraryMode(Adapter::EgaMono, MCGA, 5).aspect, Real(1.12));
}

struct TextStyleCase {
  Adapter adapter;
  int16_t driver, mode;
};

// Up to 200 lines the default 8x8 font at size 1, whatever the text scale.
TEST(PlotTextStyle, DefaultFontInTwoHundredLineModes) {
  for (const TextStyleCase c : {TextStyleCase{Adapter::Vga, VGA, 0},
                                {Adapter::Cga, CGA, 1},
                                {Adapter::Vga, CGA, 4},
                                {Adapter::Att400, ATT400, 4}}) {
    SCOPED_TRACE("driver " + std::to_string(c.driver) + " mode " + std::to_string(c.mode));
    InMode(c.adapter, c.driver, c.mode, [] {
      SetPlotTextStyle();
      EXPECT_EQ(GraphResult(), grOk);
      EXPECT_EQ(TextHeight("A"), 8);
      EXPECT_EQ(TextWidth("VELMORA"), 7 * 8);
    });
  }
}

// Above 200 lines the triplex font, scaled by the text scale over 96 and 60.
TEST(PlotTextStyle, ScaledTriplexInTallerModes) {
  struct Case {
    TextStyleCase mode;
    uint16_t scale_x, scale_y;
  };
  for (const Case c : {Case{{Adapter::Vga, VGA, 1}, 64, 35},
                       {{Adapter::Ega, EGA, 1}, 64, 35},
                       {{Adapter::EgaMono, EGAMono, 3}, 64, 35},
                       {{Adapter::Herc, HercMono, 0}, 72, 35},
                       {{Adapter::Vga, VGA, 2}, 64, 48}}) {
    SCOPED_TRACE("driver " + std::to_string(c.mode.driver) + " mode " +
                 std::to_string(c.mode.mode));
    InMode(c.mode.adapter, c.mode.driver, c.mode.mode, [&] {
      SetPlotTextStyle();
      ASSERT_EQ(GraphResult(), grOk) << "the linked font must be registered";
      const uint16_t height = TextHeight("A");
      const uint16_t width = TextWidth("VELMORA");
      SetTextStyle(TriplexFont, HorizDir, 1);
      SetUserCharSize(c.scale_x, 96, c.scale_y, 60);
      EXPECT_EQ(height, TextHeight("A"));
      EXPECT_EQ(width, TextWidth("VELMORA"));
      EXPECT_NE(height, 8);
    });
  }
}

// Every layout of the graphics screens counts rows in TH: the save bands
// reach 18 TH, and "ux =" stands at GetMaxY - 3 TH, below the menu area that
// ends at 15 TH. The label column, left of the plot rectangle and its frame,
// holds "da " and a 13-character number.
TEST(PlotTextStyle, FitsTheScreenLayoutsInEveryMode) {
  for (const testing_vpc::DriverMode dm : testing_vpc::AllModes()) {
    SCOPED_TRACE("driver " + std::to_string(dm.driver) + " mode " + std::to_string(dm.mode));
    InMode(testing_vpc::NativeAdapter(dm.driver), dm.driver, dm.mode, [] {
      SetPlotTextStyle();
      ASSERT_EQ(GraphResult(), grOk);
      const int th = TextHeight("A");
      EXPECT_GT(th, 0);
      EXPECT_LE(18 * th, GetMaxY());
      if (GetMaxY() <= 200) {
        EXPECT_EQ(th, 8);
        return;
      }
      EXPECT_LE(15 * th, GetMaxY() - 3 * th);
      if (GetMaxY() == 479) {
        EXPECT_GE(th, 20);
        EXPECT_LE(th, 26);
      }
      // The label column: columns 0 to GetMaxX - PlotWidth - 2.
      const int plot_width = static_cast<int>(Round(Real(GetMaxY() - 1) / State().Graphics.ASPECT));
      const int label_width = GetMaxX() - plot_width - 1;
      for (const char* number :
           {"-1234567.1235", "0.33333333333", "-123456789012", "1234567890123"}) {
        const std::string label = std::string("da ") + number;
        EXPECT_LE(TextWidth(label), label_width) << label;
        ClearDevice();
        OutTextXY(0, th, label);
        EXPECT_LE(testing_vpc::FindInk().x2, label_width - 1) << label;
      }
    });
  }
}

}  // namespace

}  // namespace velmora::program
