// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics library: adapters, detection, drivers and their modes, mode
// names, aspect ratios, palettes and colour masking.
#include "platform/graph/graph_modes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/display/screen_files.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/video/video.h"
#include "support/graph_machine.h"

namespace {

using testing_vpc::RunInMode;
using testing_vpc::RunOnAdapter;
using vpc::Adapter;

struct ModeShape {
  // Pixels across and down, and the number of colours, so the highest coordinates and colour
  // number are one less.
  int width, height, colors;
};

// One adapter with the driver that detection has to choose for it and that driver's mode range.
// Detection enters hi_mode, so hi_mode and the last entry of modes have to describe the same mode.
struct AdapterCase {
  const char* label;
  Adapter adapter;
  int16_t driver;
  int16_t lo_mode, hi_mode;
  // Indexed by mode - lo_mode, not by mode: EGAMono's single mode 3 is element 0.
  std::vector<ModeShape> modes;  // lo_mode .. hi_mode
};

void PrintTo(const AdapterCase& c, std::ostream* out) {
  *out << c.label << " driver " << c.driver << " modes " << c.lo_mode << ".." << c.hi_mode;
}

const ModeShape k320x200x4{320, 200, 4};
const ModeShape k640x200x2{640, 200, 2};

// The label also becomes part of the test's name, so it has to be unique and made of letters and
// digits. Each adapter and each driver has one row, which lets the two lookups below stop at the
// first match.
const AdapterCase kAdapters[] = {
    {"CGA", Adapter::Cga, CGA, 0, 4, {k320x200x4, k320x200x4, k320x200x4, k320x200x4, k640x200x2}},
    {"MCGA",
     Adapter::Mcga,
     MCGA,
     0,
     5,
     {k320x200x4, k320x200x4, k320x200x4, k320x200x4, k640x200x2, {640, 480, 2}}},
    {"EGA", Adapter::Ega, EGA, 0, 1, {{640, 200, 16}, {640, 350, 16}}},
    {"EGA64", Adapter::Ega64, EGA64, 0, 1, {{640, 200, 16}, {640, 350, 4}}},
    {"EGAMono", Adapter::EgaMono, EGAMono, 3, 3, {{640, 350, 2}}},
    {"Herc", Adapter::Herc, HercMono, 0, 0, {{720, 348, 2}}},
    {"ATT400",
     Adapter::Att400,
     ATT400,
     0,
     5,
     {k320x200x4, k320x200x4, k320x200x4, k320x200x4, k640x200x2, {640, 400, 2}}},
    {"VGA", Adapter::Vga, VGA, 0, 2, {{640, 200, 16}, {640, 350, 16}, {640, 480, 16}}},
    {"PC3270", Adapter::Pc3270, PC3270, 0, 0, {{720, 350, 2}}},
    {"IBM8514", Adapter::Ibm8514, IBM8514, 0, 1, {{640, 480, 256}, {1024, 768, 256}}},
};

// The label of an adapter in the table above.
std::string AdapterLabel(Adapter adapter) {
  for (const AdapterCase& c : kAdapters) {
    if (c.adapter == adapter) return c.label;
  }
  return "Adapter" + std::to_string(static_cast<int>(adapter));
}

// The label of a graphics driver number.
std::string DriverLabel(int16_t driver) {
  // Gives the adapter's label from the same table, so HercMono is shown as "Herc".
  for (const AdapterCase& c : kAdapters) {
    if (c.driver == driver) return c.label;
  }
  return "Driver" + std::to_string(driver);
}

class AdapterTest : public testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterTest, DetectionEntersTheHighestModeOfTheAdapter) {
  const AdapterCase& c = GetParam();
  RunOnAdapter(c.adapter, [&] {
    testing_vpc::RegisterAllLinked();
    // driver is read and written: Detect goes in, the driver found comes back, and the 0 in mode
    // gives way to the highest mode.
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.hi_mode);
    EXPECT_EQ(GetGraphMode(), c.hi_mode);
    const ModeShape& hi = c.modes.back();
    EXPECT_EQ(GetMaxX(), hi.width - 1);
    EXPECT_EQ(GetMaxY(), hi.height - 1);
    EXPECT_TRUE(vpc::Video().graphics_mode);
    // In a graphics mode the dump is one line, for a VGA "graphics 640x480 driver 9 mode 2".
    EXPECT_EQ(vpc::TextDump(), "graphics " + std::to_string(hi.width) + "x" +
                                   std::to_string(hi.height) + " driver " +
                                   std::to_string(c.driver) + " mode " + std::to_string(c.hi_mode) +
                                   "\n");
  });
}

TEST_P(AdapterTest, EveryModeHasItsSizeColoursAndName) {
  const AdapterCase& c = GetParam();
  RunInMode(c.driver, c.hi_mode, [&] {
    // -5 is neither a mode nor the -1 given for an unknown driver, so an argument left unset is
    // noticed.
    int16_t lo = -5, hi = -5;
    GetModeRange(c.driver, lo, hi);
    EXPECT_EQ(lo, c.lo_mode);
    EXPECT_EQ(hi, c.hi_mode);
    for (int16_t mode = c.lo_mode; mode <= c.hi_mode; ++mode) {
      SCOPED_TRACE("mode " + std::to_string(mode));
      const ModeShape& shape = c.modes[mode - c.lo_mode];
      SetGraphMode(mode);
      EXPECT_EQ(GraphResult(), grOk);
      EXPECT_EQ(GetGraphMode(), mode);
      EXPECT_EQ(GetMaxX(), shape.width - 1);
      EXPECT_EQ(GetMaxY(), shape.height - 1);
      EXPECT_EQ(GetMaxColor(), shape.colors - 1);
      const vpc::VideoState& video = vpc::Video();
      EXPECT_EQ(video.width_px, shape.width);
      EXPECT_EQ(video.height_px, shape.height);
      // The screen holds one element per pixel whatever the number of colours, unlike the packed
      // rows of an image block.
      EXPECT_EQ(video.pixels.size(), size_t(shape.width) * shape.height);
      EXPECT_EQ(video.driver, c.driver);
      EXPECT_EQ(video.mode, mode);
      const std::string name = GetModeName(mode);
      EXPECT_LE(name.size(), 25u);
      // Position 0 means the name starts with the size, as in "640 x 480 VGA Hi".
      EXPECT_EQ(name.find(std::to_string(shape.width) + " x " + std::to_string(shape.height)), 0u)
          << name;
    }
    // One past the range is refused and the mode in force stays; the loop has just left that at
    // hi_mode.
    SetGraphMode(static_cast<int16_t>(c.hi_mode + 1));
    EXPECT_EQ(GraphResult(), grInvalidMode);
    EXPECT_EQ(GetGraphMode(), c.hi_mode);
  });
}

INSTANTIATE_TEST_SUITE_P(Adapters, AdapterTest, testing::ValuesIn(kAdapters),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(GraphModeNames, AreDistinctWithinADriver) {
  RunInMode(VGA, 2, [] {
    EXPECT_EQ(GetModeName(0), "640 x 200 VGA Lo");
    EXPECT_EQ(GetModeName(2), "640 x 480 VGA Hi");
    EXPECT_NE(GetModeName(1), GetModeName(0));
  });
  // The names belong to the driver in use: mode 1 is "320 x 200 CGA C1" here and a VGA name above.
  // A number the driver lacks gives an empty name and grInvalidMode.
  RunInMode(CGA, 4, [] {
    EXPECT_EQ(GetModeName(1), "320 x 200 CGA C1");
    EXPECT_EQ(GetModeName(4), "640 x 200 CGA Hi");
    EXPECT_EQ(GetModeName(9), "");
    EXPECT_EQ(GraphResult(), grInvalidMode);
  });
}

// The adapters of the EGA and VGA class also run the CGA and MCGA drivers;
// other adapters run only their own driver.
struct EmulationCase {
  Adapter adapter;
  // Says whether the adapter runs these drivers besides its own. It is false for Cga and Mcga even
  // though each runs its native driver, which the test checks for separately.
  bool runs_cga_and_mcga;
};

void PrintTo(const EmulationCase& c, std::ostream* out) {
  *out << AdapterLabel(c.adapter) << (c.runs_cga_and_mcga ? " runs" : " does not run")
       << " the CGA and MCGA drivers";
}

class EmulationTest : public testing::TestWithParam<EmulationCase> {};

TEST_P(EmulationTest, CgaAndMcgaDriversRunOnlyOnEgaAndVgaClassAdapters) {
  const EmulationCase& c = GetParam();
  RunOnAdapter(c.adapter, [&] {
    testing_vpc::RegisterAllLinked();
    struct Start {
      int16_t driver, mode;
    };
    for (const Start start : {Start{CGA, 1}, Start{MCGA, 5}}) {
      // Fresh copies for each start, because a failed InitGraph overwrites driver with the error
      // code.
      int16_t driver = start.driver, mode = start.mode;
      InitGraph(driver, mode, "");
      // Reading the result clears it, so it is kept here for the branches below.
      const int16_t result = GraphResult();
      const bool native = testing_vpc::NativeAdapter(start.driver) == c.adapter;
      if (c.runs_cga_and_mcga || native) {
        EXPECT_EQ(result, grOk) << "driver " << start.driver;
        EXPECT_EQ(GetGraphMode(), start.mode);
      } else {
        EXPECT_EQ(result, grNotDetected) << "driver " << start.driver;
        EXPECT_EQ(driver, grNotDetected);
      }
      CloseGraph();
    }
    // A driver of another family never runs.
    int16_t driver = c.adapter == Adapter::Herc ? PC3270 : HercMono, mode = 0;
    // The Herc adapter tries PC3270, since HercMono is its native driver and would start.
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grNotDetected);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, EmulationTest,
    testing::Values(EmulationCase{Adapter::Cga, false}, EmulationCase{Adapter::Mcga, false},
                    EmulationCase{Adapter::Ega, true}, EmulationCase{Adapter::Ega64, true},
                    EmulationCase{Adapter::EgaMono, true}, EmulationCase{Adapter::Herc, false},
                    EmulationCase{Adapter::Att400, false}, EmulationCase{Adapter::Vga, true},
                    EmulationCase{Adapter::Pc3270, true}, EmulationCase{Adapter::Ibm8514, true}),
    [](const auto& info) { return AdapterLabel(info.param.adapter); });

TEST(GraphInit, NeedsTheDriverRegisteredFirst) {
  RunOnAdapter(Adapter::Vga, [] {
    int16_t driver = Detect, mode = 0;
    // Detection alone is not enough: with nothing registered the start fails, the error code comes
    // back in driver as well, and the screen does not enter a graphics mode.
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grFileNotFound);
    EXPECT_EQ(driver, grFileNotFound);
    EXPECT_FALSE(vpc::Video().graphics_mode);
    // GraphResult is cleared by reading it.
    EXPECT_EQ(GraphResult(), grOk);

    // This one driver serves both CGA and MCGA, and registering it returns CGA. Detection still
    // fails because it picks VGA, whose driver is not registered yet; asking for MCGA by name
    // succeeds on the same adapter.
    EXPECT_EQ(RegisterBGIdriver(&LinkedCgaDriver), CGA);
    driver = Detect;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grFileNotFound);
    driver = MCGA;
    mode = 5;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(GetMaxY(), 479);

    EXPECT_EQ(RegisterBGIdriver(&LinkedEgaVgaDriver), EGA);
    driver = Detect;
    // Called while MCGA mode 5 is still open: a new start needs no CloseGraph in between.
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(GetDriverName(), "EGAVGA");
  });
}

TEST(GraphInit, RejectsWhatIsNotADriverOrAMode) {
  RunOnAdapter(Adapter::Vga, [] {
    EXPECT_EQ(RegisterBGIdriver(nullptr), grInvalidDriver);
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    EXPECT_EQ(RegisterBGIfont(nullptr), grInvalidFont);
    EXPECT_EQ(GraphResult(), grInvalidFont);
    testing_vpc::RegisterAllLinked();
    // 11 is one above PC3270, the highest driver number, and mode 3 below is one above VGA's
    // highest mode.
    int16_t driver = 11, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    driver = VGA;
    mode = 3;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grInvalidMode);
    int16_t lo = 0, hi = 0;
    // For an unknown driver both ends become -1, which replaces the zeros set before the call.
    GetModeRange(42, lo, hi);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, -1);
    EXPECT_EQ(GraphResult(), grInvalidDriver);
  });
}

TEST(GraphInit, EveryRunStartsUninitialisedWithNothingRegistered) {
  RunOnAdapter(Adapter::Vga, [] {
    testing_vpc::RegisterAllLinked();
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    SetGraphMode(7);  // leaves an error behind
  });
  RunOnAdapter(Adapter::Vga, [] {
    // Read first, because GetGraphMode without a started driver sets an error itself. The first
    // run left grInvalidMode, an open mode and registered drivers; none of them may carry over.
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(GetGraphMode(), -1);
    EXPECT_EQ(GraphResult(), grNoInitGraph);
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grFileNotFound);
  });
}

TEST(GraphInit, CloseGraphKeepsTheRegistrations) {
  RunInMode(VGA, 2, [] {
    CloseGraph();
    EXPECT_FALSE(vpc::Video().graphics_mode);
    EXPECT_EQ(GetGraphMode(), -1);
    EXPECT_EQ(GraphResult(), grNoInitGraph);
    PutPixel(0, 0, 15);  // nothing to draw on; must not fail
    // Starts without registering again, and with another driver than the one closed, so the
    // registrations have to outlive CloseGraph.
    int16_t driver = CGA, mode = 1;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(GetMaxX(), 319);
  });
}

// xasp / yasp is the displayed width of a pixel over its height on a 4:3 screen.
struct AspectCase {
  int16_t driver, mode;
  // Scaled so that 10000 means square: 10000 * (4 * height) / (3 * width), rounded to the nearest.
  // 640 x 350 gives 7291.67, so 7292; 720 x 348 gives 6444.4, so 6444.
  uint16_t xasp;
};

void PrintTo(const AspectCase& c, std::ostream* out) {
  *out << DriverLabel(c.driver) << " mode " << c.mode << " xasp " << c.xasp;
}

class AspectTest : public testing::TestWithParam<AspectCase> {};

TEST_P(AspectTest, GivesThePixelShapeOnAFourByThreeScreen) {
  const AspectCase& c = GetParam();
  RunInMode(c.driver, c.mode, [&] {
    uint16_t xasp = 0, yasp = 0;
    GetAspectRatio(xasp, yasp);
    EXPECT_EQ(yasp, 10000);
    EXPECT_EQ(xasp, c.xasp);
  });
}

INSTANTIATE_TEST_SUITE_P(Modes, AspectTest,
                         testing::Values(AspectCase{VGA, 2, 10000}, AspectCase{VGA, 1, 7292},
                                         AspectCase{VGA, 0, 4167}, AspectCase{CGA, 1, 8333},
                                         AspectCase{CGA, 4, 4167}, AspectCase{MCGA, 5, 10000},
                                         AspectCase{HercMono, 0, 6444}, AspectCase{ATT400, 5, 8333},
                                         AspectCase{PC3270, 0, 6481}, AspectCase{IBM8514, 1, 10000},
                                         AspectCase{EGAMono, 3, 7292}),
                         [](const auto& info) {
                           return DriverLabel(info.param.driver) + "Mode" +
                                  std::to_string(info.param.mode);
                         });

const vpc::Rgb kBlack{0, 0, 0};
const vpc::Rgb kWhite{0xFF, 0xFF, 0xFF};
const vpc::Rgb kLightCyan{0x55, 0xFF, 0xFF};
const vpc::Rgb kLightMagenta{0xFF, 0x55, 0xFF};
const vpc::Rgb kBlue{0x00, 0x00, 0xAA};

TEST(GraphPalette, SixteenColourModesShowTheEgaColours) {
  RunInMode(VGA, 2, [] {
    const auto& palette = vpc::Video().palette;
    EXPECT_EQ(palette[0], kBlack);
    EXPECT_EQ(palette[1], kBlue);
    EXPECT_EQ(palette[11], kLightCyan);
    EXPECT_EQ(palette[15], kWhite);
  });
}

TEST(GraphPalette, CgaModeOneIsPaletteC1AndTheBackgroundCanChange) {
  RunInMode(CGA, 1, [] {
    // A reference, not a copy: the later checks read the entries as SetBkColor and SetGraphMode
    // have changed them.
    auto& palette = vpc::Video().palette;
    EXPECT_EQ(palette[0], kBlack);
    EXPECT_EQ(palette[1], kLightCyan);
    EXPECT_EQ(palette[2], kLightMagenta);
    EXPECT_EQ(palette[3], kWhite);
    // The background is a palette change: entry 0 takes colour 1 of the sixteen, blue. Setting a
    // mode puts back background 0 and black.
    SetBkColor(1);
    EXPECT_EQ(GetBkColor(), 1);
    EXPECT_EQ(palette[0], kBlue);
    SetGraphMode(0);
    EXPECT_EQ(GetBkColor(), 0);
    EXPECT_EQ(palette[0], kBlack);
    EXPECT_NE(palette[1], kLightCyan);  // palette C0
  });
}

TEST(GraphPalette, TwoColourModesAreBlackAndWhite) {
  for (const auto& [driver, mode] :
       {std::pair<int16_t, int16_t>{CGA, 4}, {MCGA, 5}, {HercMono, 0}, {EGAMono, 3}}) {
    RunInMode(driver, mode, [] {
      EXPECT_EQ(vpc::Video().palette[0], kBlack);
      // Entry 1 need not be pure white, only something other than black.
      EXPECT_NE(vpc::Video().palette[1], kBlack);
    });
  }
}

TEST(GraphPalette, TwoHundredFiftySixColoursStartWithTheSixteen) {
  RunInMode(IBM8514, 1, [] {
    const auto& palette = vpc::Video().palette;
    const vpc::GraphModeInfo* vga = vpc::FindGraphMode(VGA, 2);
    // Stops before the pointer is used below if the mode is not found.
    ASSERT_NE(vga, nullptr);
    const auto sixteen = vpc::GraphModePalette(*vga);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(palette[i], sixteen[i]) << i;
    int distinct = 0;
    // Counts the entries that differ from the one before them; of 240 compared, more than 200 have
    // to.
    for (int i = 16; i < 256; ++i) distinct += palette[i] != palette[i - 1];
    EXPECT_GT(distinct, 200);
  });
}

// stored is color with the bits above the mode's highest colour removed, not color cut down to the
// maximum: 27 in 16 colours gives 27 & 15 = 11.
struct MaskCase {
  int16_t driver, mode;
  uint16_t color, stored;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
  *out << DriverLabel(c.driver) << " mode " << c.mode << " colour " << c.color << " stored as "
       << c.stored;
}

class ColorMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(ColorMaskTest, ColourNumbersAboveTheHighestAreMasked) {
  const MaskCase& c = GetParam();
  RunInMode(c.driver, c.mode, [&] {
    // A freshly set mode draws in its highest colour.
    EXPECT_EQ(GetColor(), GetMaxColor());
    SetColor(c.color);
    EXPECT_EQ(GetColor(), c.stored);
    PutPixel(5, 5, c.color);
    EXPECT_EQ(GetPixel(5, 5), c.stored);
  });
}

// 300 & 255 is 44, and 2 & 1 is 0, so colour 2 in a two-colour mode comes out as the background.
INSTANTIATE_TEST_SUITE_P(Modes, ColorMaskTest,
                         testing::Values(MaskCase{CGA, 1, 15, 3}, MaskCase{CGA, 1, 13, 1},
                                         MaskCase{CGA, 4, 15, 1}, MaskCase{CGA, 4, 2, 0},
                                         MaskCase{VGA, 2, 27, 11}, MaskCase{VGA, 2, 15, 15},
                                         MaskCase{EGA64, 1, 11, 3}, MaskCase{IBM8514, 0, 300, 44}),
                         [](const auto& info) {
                           return DriverLabel(info.param.driver) + "Mode" +
                                  std::to_string(info.param.mode) + "Colour" +
                                  std::to_string(info.param.color);
                         });

}  // namespace
