// SPDX-License-Identifier: GPL-3.0-or-later
// The plot screen as a user meets it: the side menu after the column sweep,
// the keys of the command loop, the row sweep completing the picture (and
// stopped with Esc), printing without the menu, and the way back to text
// mode. Screens are taken with {shot:} in the key script and compared as
// decoded pixels.
#include "program/plot/plot_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/console/crt.h"
#include "platform/display/png_file.h"
#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/state/program_state.h"
#include "support/headless_run.h"
#include "support/plot_machine.h"

namespace velmora::program {

namespace {

using plot_test::kVga640x480;

struct ScreenRun {
  bool returned = false;
  bool text_mode_after = false;
  bool cursor_hidden_after = false;
  uint8_t menu_entries = 0;
  int32_t th = 0;
};

// The frame for the default cubic and region, then the plot screen. With
// `read_first_key` one key is read before, so that a {during:} key after it
// arrives while the column sweep runs.
ScreenRun RunScreen(const std::string& keys, bool read_first_key = false,
                    bool row_sweep_done_before = false) {
  ScreenRun run;
  plot_test::RunInGraphics(kVga640x480, keys, [&] {
    if (read_first_key) ReadKey();
    SetUpPlotFrame();
    run.th = PlotTextHeight();
    State().RowSweepDone = row_sweep_done_before;
    RunPlotScreen();
    run.returned = true;
    run.text_mode_after = !vpc::Video().graphics_mode;
    run.cursor_hidden_after = !vpc::Video().CursorVisible();
    run.menu_entries = State().MenuEntryCount;
  });
  return run;
}

vpc::RgbImage Shot(const std::string& name) {
  std::string error;
  auto image = vpc::ReadPng(name, error);
  EXPECT_TRUE(image.has_value()) << error;
  return image.value_or(vpc::RgbImage{});
}

// The side menu with its first `entries` lines, drawn where the menu stands.
vpc::RgbImage MenuReference(int entries) {
  return plot_test::ReferenceImage(kVga640x480, [&] {
    const int32_t th = PlotTextHeight();
    const char* lines[] = {"1=CANCELLA", "2=SAVE    ", "3=STAMPA  ", "4=COMPLETA"};
    for (int i = 0; i < entries; ++i) OutTextXY(1, 9 * th + 1 + i * th, lines[i]);
  });
}

testing::AssertionResult MenuShows(const vpc::RgbImage& shot, int entries, int32_t th,
                                   const std::string& name) {
  return plot_test::SameArea(shot, MenuReference(entries), 0, 9 * th,
                             State().PlotWindow.PlotLeft - 2, 15 * th, name);
}

// The plot viewport of a picture.
testing::AssertionResult SameViewport(const vpc::RgbImage& a, const vpc::RgbImage& b,
                                      const std::string& name) {
  const PlotWindowRecord& w = State().PlotWindow;
  return plot_test::SameArea(a, b, w.PlotLeft, w.PlotTop, w.PlotRight, w.PlotBottom, name);
}

int LitViewportPixels(const vpc::RgbImage& image) {
  const PlotWindowRecord& w = State().PlotWindow;
  int lit = 0;
  for (int y = w.PlotTop; y <= w.PlotBottom; ++y) {
    for (int x = w.PlotLeft; x <= w.PlotRight; ++x) lit += !(image.At(x, y) == vpc::Rgb{});
  }
  return lit;
}

class PlotScreen : public testing::Test {
 protected:
  testing_vpc::TempWorkDir dir_;
  std::string Path(const std::string& name) const { return dir_.path() + "/" + name + ".png"; }
  std::string ShotKey(const std::string& name) const { return "{shot:" + Path(name) + "}"; }
};

TEST_F(PlotScreen, ShowsFourEntriesAfterTheColumnSweep) {
  const ScreenRun run = RunScreen(ShotKey("menu") + "1");
  ASSERT_TRUE(run.returned);
  EXPECT_TRUE(MenuShows(Shot(Path("menu")), 4, run.th, "menu-four"));
  EXPECT_EQ(run.menu_entries, 4);
}

TEST_F(PlotScreen, ANewPictureOffersCompleteAgain) {
  const ScreenRun run = RunScreen(ShotKey("menu") + "1", false, true);
  EXPECT_TRUE(MenuShows(Shot(Path("menu")), 4, run.th, "menu-new-picture"));
}

struct LeaveCase {
  const char* name;
  std::string ignored;  // keys that change nothing
  std::string leave;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class PlotScreenLeave : public PlotScreen, public testing::WithParamInterface<LeaveCase> {};

// Keys not offered change nothing; 1 and Esc leave to text mode with the
// cursor hidden.
TEST_P(PlotScreenLeave, IgnoresOtherKeysAndLeavesToTextMode) {
  const LeaveCase& c = GetParam();
  const ScreenRun run = RunScreen(ShotKey("before") + c.ignored + ShotKey("after") + c.leave);
  ASSERT_TRUE(run.returned);
  EXPECT_TRUE(run.text_mode_after);
  EXPECT_TRUE(run.cursor_hidden_after);
  const vpc::RgbImage before = Shot(Path("before"));
  EXPECT_TRUE(plot_test::SameArea(Shot(Path("after")), before, 0, 0, before.width_px - 1,
                                  before.height_px - 1, std::string("ignored-") + c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PlotScreenLeave,
    testing::Values(LeaveCase{"One", "", "1"}, LeaveCase{"Esc", "", "{Esc}"},
                    LeaveCase{"DigitsLettersAndFunctionKeys",
                              "05789xS {Enter}{Backspace}{F1}{F3}{F10}{Up}{Alt+F2}", "1"},
                    LeaveCase{"ZeroThenEsc", "0", "{Esc}"}));

TEST_F(PlotScreen, CompleteRunsTheRowSweepAndThenIsGone) {
  // After the complete row sweep 4 is ignored: the 1 that comes while it
  // would run a sweep reaches the command loop and leaves.
  const ScreenRun run = RunScreen(ShotKey("columns") + "4" + ShotKey("rows") + "4{during:1}");
  ASSERT_TRUE(run.returned) << "4 ran again after a complete row sweep";
  EXPECT_EQ(run.menu_entries, 3);
  const vpc::RgbImage rows = Shot(Path("rows"));
  EXPECT_TRUE(MenuShows(rows, 3, run.th, "menu-three"));
  EXPECT_GT(LitViewportPixels(rows), LitViewportPixels(Shot(Path("columns"))) + 100)
      << "the row sweep added no pixels";
}

TEST_F(PlotScreen, EscStopsTheRowSweepAndCompleteStaysOffered) {
  const ScreenRun complete = RunScreen("4" + ShotKey("full") + "1");
  ASSERT_TRUE(complete.returned);
  const ScreenRun run = RunScreen(ShotKey("columns") + "4{during:Esc}" + ShotKey("stopped") + "4" +
                                  ShotKey("again") + "1");
  ASSERT_TRUE(run.returned);
  const vpc::RgbImage columns = Shot(Path("columns"));
  const vpc::RgbImage stopped = Shot(Path("stopped"));
  // Stopped before its first row: the picture is that of the column sweep,
  // "<ESC>=STOP" is gone and the menu has its four entries.
  EXPECT_TRUE(SameViewport(stopped, columns, "row-sweep-stopped"));
  EXPECT_TRUE(MenuShows(stopped, 4, run.th, "menu-after-esc"));
  // 4 again runs the whole row sweep.
  const vpc::RgbImage again = Shot(Path("again"));
  EXPECT_TRUE(SameViewport(again, Shot(Path("full")), "row-sweep-again"));
  EXPECT_TRUE(MenuShows(again, 3, run.th, "menu-after-second-sweep"));
}

TEST_F(PlotScreen, EscStopsTheColumnSweep) {
  const ScreenRun run =
      RunScreen("a{during:Esc}" + ShotKey("stopped") + "1", /*read_first_key=*/true);
  ASSERT_TRUE(run.returned);
  // Only the frame's axes and marks: the picture of an empty equation.
  plot_test::RunInGraphics(kVga640x480, "", [] { SetUpPlotFrame(); });
  const vpc::RgbImage frame_only = plot_test::ScreenImage();
  const vpc::RgbImage stopped = Shot(Path("stopped"));
  EXPECT_TRUE(SameViewport(stopped, frame_only, "column-sweep-stopped"));
  EXPECT_TRUE(MenuShows(stopped, 4, run.th, "menu-after-column-esc"));
}

TEST_F(PlotScreen, PrintsWithoutTheMenuAndPutsItBack) {
  const ScreenRun run = RunScreen(ShotKey("before") + "3" + ShotKey("after") + "1");
  ASSERT_TRUE(run.returned);
  const std::string printed_path = dir_.path() + "/print-0001.png";
  ASSERT_TRUE(std::filesystem::exists(printed_path)) << "nothing was printed";
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/print-0002.png"));
  const vpc::RgbImage before = Shot(Path("before"));
  const vpc::RgbImage printed = Shot(printed_path);
  ASSERT_EQ(printed.width_px, before.width_px);
  ASSERT_EQ(printed.height_px, before.height_px);
  // The printed picture is the screen with the menu area blank.
  const int32_t th = run.th;
  const int menu_right = State().PlotWindow.PlotLeft - 2;
  EXPECT_TRUE(plot_test::AreaIsBlank(printed, 0, 9 * th, menu_right, 15 * th));
  vpc::RgbImage without_menu = before;
  for (int y = 9 * th; y <= 15 * th; ++y) {
    for (int x = 0; x <= menu_right; ++x) without_menu.At(x, y) = vpc::Rgb{};
  }
  EXPECT_TRUE(plot_test::SameArea(printed, without_menu, 0, 0, before.width_px - 1,
                                  before.height_px - 1, "printed"));
  // Afterwards the screen is as before, menu included.
  EXPECT_TRUE(plot_test::SameArea(Shot(Path("after")), before, 0, 0, before.width_px - 1,
                                  before.height_px - 1, "after-print"));
}

}  // namespace

}  // namespace velmora::program
