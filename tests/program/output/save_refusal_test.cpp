// SPDX-License-Identifier: GPL-3.0-or-later
// Saving refused: in the EGA and VGA modes 1 and 2, and wherever the whole
// screen does not fit in one image block, the band of four centred lines
// naming the mode; after a key the picture and the side menu are back and no
// file has been touched.
#include <gtest/gtest.h>

#include <string>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/state/program_state.h"
#include "support/case_name.h"
#include "support/plot_machine.h"
#include "support/save_session.h"

namespace velmora::program {

namespace {

using save_test::KeysToPlot;
using save_test::LastScreen;
using save_test::PlotScreen;
using save_test::SaveSession;

struct RefusalCase {
  const char* what;
  vpc::Adapter adapter;
  std::string resolution;  // entry of the resolution menu; empty: the start-up mode
  int16_t mode;            // the adapter's own mode that is then in use
  std::string mode_name;   // as the driver names it
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.what; }

class SaveRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SaveRefused, ShowsTheBandThenPutsThePictureBack) {
  const RefusalCase& c = GetParam();
  const std::string name = CaseName(c.what);
  SaveSession waiting;
  ASSERT_EQ(waiting.Run(c.adapter, KeysToPlot(c.resolution) + "2"), 0);
  const vpc::RgbImage band_shown = LastScreen();
  const int th = PlotTextHeight();
  const int max_x = GetMaxX(), max_y = GetMaxY();
  const int plot_left = State().PlotWindow.PlotLeft;

  const vpc::RgbImage expected_band = plot_test::ReferenceImage({c.adapter, c.mode}, [&] {
    const std::string lines[] = {"La procedura di salvataggio su disco",
                                 "non e` implementata per la risoluzione " + c.mode_name,
                                 "Scegli l'emulazione CGA oppure McgaHi !", "PREMI UN TASTO"};
    for (int i = 0; i < 4; ++i) {
      OutTextXY((GetMaxX() - TextWidth(lines[i])) / 2, th * (12 + i), lines[i]);
    }
  });
  EXPECT_TRUE(
      plot_test::SameArea(band_shown, expected_band, 0, th * 12, max_x, th * 16, name + "-band"));
  // Above and below the band the picture stays; only the side menu is gone.
  const vpc::RgbImage plot = PlotScreen(c.adapter, c.resolution);
  EXPECT_TRUE(
      plot_test::SameArea(band_shown, plot, plot_left - 1, 0, max_x, th * 12 - 1, name + "-above"));
  EXPECT_TRUE(plot_test::SameArea(band_shown, plot, 0, th * 17 + 1, max_x, max_y, name + "-below"));
  EXPECT_TRUE(plot_test::AreaIsBlank(band_shown, 0, th * 9, plot_left - 2, th * 12 - 1));
  save_test::ExpectFiles(waiting.dir(), {});

  SaveSession after_key;
  ASSERT_EQ(after_key.Run(c.adapter, KeysToPlot(c.resolution) + "2 "), 0);
  EXPECT_TRUE(plot_test::SameArea(LastScreen(), plot, 0, 0, max_x, max_y, name + "-after"));
  save_test::ExpectFiles(after_key.dir(), {});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SaveRefused,
    ::testing::Values(
        RefusalCase{"VGA mode 1", vpc::Adapter::Vga, "4", 1, "640 x 350 VGA Med"},
        RefusalCase{"VGA mode 2 at start-up", vpc::Adapter::Vga, "", 2, "640 x 480 VGA Hi"},
        RefusalCase{"VGA mode 2 chosen", vpc::Adapter::Vga, "5", 2, "640 x 480 VGA Hi"},
        RefusalCase{"EGA mode 1", vpc::Adapter::Ega, "", 1, "640 x 350 EGA Hi"},
        RefusalCase{"EGA 64 KB mode 1", vpc::Adapter::Ega64, "", 1, "640 x 350 EGA64 Hi"},
        RefusalCase{"IBM 8514 too large for one block", vpc::Adapter::Ibm8514, "", 1,
                    "1024 x 768 8514 Hi"}),
    NameByWhat());

}  // namespace

}  // namespace velmora::program
