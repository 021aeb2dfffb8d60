// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the graphics configuration on every adapter: what detection
// finds, the mode in force after set-up and after the title sequence, and
// the entries of the resolution list.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "program/graphics/graph_config.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/graph_machine.h"
#include "support/graphics_settings.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using vpc::Adapter;

// An entry of the resolution list: a fixed emulation name, or the name the
// library gives to one of the adapter's own modes.
struct EntryName {
  // When set, NameOf returns this text as it is and never consults own_mode; nullptr marks an
  // entry whose name comes from the library.
  const char* fixed;
  // Mode number within the adapter's detected driver; the fixed entries hold -1 here, which is not
  // looked up.
  int16_t own_mode;
};
constexpr EntryName Own(int16_t mode) { return {nullptr, mode}; }
constexpr EntryName kCgaC1 = {"320 x 200 CGA C1", -1};
constexpr EntryName kCgaHi = {"640 x 200 CGA Hi", -1};
constexpr EntryName kMcgaHi = {"640 x 480 MCGA Hi", -1};

// One row feeds both parameterised tests: the set-up test checks high_mode and entries, the title
// test checks title_mode.
struct AdapterCase {
  // Becomes the last part of the test name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* label;
  Adapter adapter;
  int16_t detected_driver;
  int16_t high_mode;   // in force after SetUpGraphics
  int16_t title_mode;  // in force after the title sequence
  // In list order: position i is compared with ModeNames[i], and the size less one with LastEntry.
  std::vector<EntryName> entries;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter
// when a test fails.
void PrintTo(const AdapterCase& c, std::ostream* os) {
  *os << c.label << ": detected driver " << c.detected_driver << ", high mode " << c.high_mode
      << ", title mode " << c.title_mode << ", " << c.entries.size() << " menu entries";
}

// Cga is the one row whose two modes differ: 4 after set-up, 1 after the title sequence. Where the
// three fixed names are listed they take entries 0 to 2, so on Vga the driver's mode 0 is entry 3.
const AdapterCase kAdapters[] = {
    {"Cga", Adapter::Cga, CGA, 4, 1, {Own(0), Own(1), Own(2), Own(3), Own(4)}},
    {"Mcga", Adapter::Mcga, MCGA, 5, 5, {Own(0), Own(1), Own(2), Own(3), Own(4), Own(5)}},
    {"Ega", Adapter::Ega, EGA, 1, 1, {kCgaC1, kCgaHi, kMcgaHi, Own(0), Own(1)}},
    {"Ega64", Adapter::Ega64, EGA64, 1, 1, {kCgaC1, kCgaHi, kMcgaHi, Own(0), Own(1)}},
    {"EgaMono", Adapter::EgaMono, EGAMono, 3, 3, {kCgaC1, kCgaHi, kMcgaHi, Own(3)}},
    {"Ibm8514", Adapter::Ibm8514, IBM8514, 1, 1, {kCgaC1, kCgaHi, kMcgaHi, Own(0), Own(1)}},
    {"Herc", Adapter::Herc, HercMono, 0, 0, {Own(0)}},
    {"Att400", Adapter::Att400, ATT400, 5, 5, {Own(0), Own(1), Own(2), Own(3), Own(4), Own(5)}},
    {"Vga", Adapter::Vga, VGA, 2, 2, {kCgaC1, kCgaHi, kMcgaHi, Own(0), Own(1), Own(2)}},
    {"Pc3270", Adapter::Pc3270, PC3270, 0, 0, {kCgaC1, kCgaHi, kMcgaHi, Own(0)}},
};

std::string NameOf(const AdapterCase& c, const EntryName& entry) {
  if (entry.fixed != nullptr) return entry.fixed;
  // Asking the library for the name keeps the expectation tied to the driver's own wording instead
  // of a copy in the table.
  return graphics_test::QueryLibraryMode(c.adapter, c.detected_driver, entry.own_mode).name;
}

class AdapterSetUp : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterSetUp, DetectsTheAdapterAndListsItsResolutions) {
  const AdapterCase& c = GetParam();
  // The starting values differ from what every row expects, so a callback that stored nothing
  // would fail the checks.
  struct Seen {
    bool graphics_on = false;
    int driver_shown = -1, mode_shown = -1;
  } seen;
  testing_vpc::RunOnAdapter(c.adapter, [&] {
    // Drivers have to be registered before SetUpGraphics, which otherwise ends the run with a
    // graphics error.
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    SetUpGraphics();
    seen = {vpc::Video().graphics_mode, vpc::Video().driver, vpc::Video().mode};
  });
  EXPECT_EQ(State().Graphics.DetectedDriver, c.detected_driver);
  EXPECT_EQ(State().Graphics.GraphDriver, c.detected_driver);
  EXPECT_EQ(State().Graphics.HiMode, c.high_mode);
  EXPECT_EQ(State().Graphics.GraphMode, c.high_mode);
  EXPECT_TRUE(seen.graphics_on);
  EXPECT_EQ(seen.driver_shown, c.detected_driver);
  EXPECT_EQ(seen.mode_shown, c.high_mode);
  // LastEntry is an index, not a count: the six Vga entries give 5. A mismatch stops the test
  // before names are compared at wrong positions.
  ASSERT_EQ(State().Graphics.LastEntry, static_cast<int16_t>(c.entries.size()) - 1);
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    EXPECT_EQ(State().Graphics.ModeNames[i], NameOf(c, c.entries[i])) << "entry " << i;
  }
}

TEST_P(AdapterSetUp, TitleSequenceLeavesTheStartModeAndTextScreen) {
  const AdapterCase& c = GetParam();
  struct Seen {
    bool graphics_on = true;
    int16_t library_mode = -1;
    uint16_t color = 0, max_color = 0, bk_color = 99;
  } seen;
  const auto run = screen_test::RunScripted(
      "x",
      [&] {
        RegisterLinkedDrivers();
        RegisterLinkedFont();
        TitleSequence();
        // The library calls are made inside the run, after the title sequence: the library still
        // reports the title mode although the screen is back in text.
        seen = {vpc::Video().graphics_mode, GetGraphMode(), GetColor(), GetMaxColor(),
                GetBkColor()};
      },
      c.adapter);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(State().Graphics.GraphMode, c.title_mode);
  EXPECT_EQ(seen.library_mode, c.title_mode);
  EXPECT_FALSE(seen.graphics_on);
  EXPECT_EQ(seen.color, seen.max_color);
  EXPECT_EQ(seen.bk_color, 0);
}

// Monochrome EGA also keeps its own mode's name in entry 6, past the list's
// end: the current-resolution line of the menu reads it from there.
TEST(AdapterSetUpEgaMono, OwnModeNameAlsoInEntrySix) {
  testing_vpc::RunOnAdapter(Adapter::EgaMono, [] {
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    SetUpGraphics();
  });
  // The list on this adapter ends at entry 3, which already holds the name of mode 3; entry 6 must
  // repeat that name.
  EXPECT_EQ(State().Graphics.ModeNames[6],
            graphics_test::QueryLibraryMode(Adapter::EgaMono, EGAMono, 3).name);
}

INSTANTIATE_TEST_SUITE_P(Adapters, AdapterSetUp, ::testing::ValuesIn(kAdapters),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

}  // namespace velmora::program
