// SPDX-License-Identifier: GPL-3.0-or-later
// The picture file holds the image block of the whole screen with the side
// menu area cleared, byte for byte, and velmora-view turns it back into the
// same pixels; the screen and its side menu come back after the save; saving
// again under the same name replaces the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "platform/graph/graph.h"
#include "support/case_name.h"
#include "support/host_files.h"
#include "support/plot_machine.h"
#include "support/save_session.h"
#include "support/subprocess.h"

namespace velmora::program {

namespace {

using save_test::KeysToPlot;
using save_test::LastScreen;
using save_test::SaveSession;

constexpr const char* kSaveAsPippo = "2A{Enter}pippo{Enter}{Enter}";

// The image block of the screen the last run ended on, with the side menu
// area cleared as a save clears it before capturing.
std::string CaptureWithoutMenu() {
  save_test::ClearSideMenuArea();
  std::string block(ImageSize(0, 0, GetMaxX(), GetMaxY()), '\0');
  GetImage(0, 0, GetMaxX(), GetMaxY(), block.data());
  return block;
}

struct PictureCase {
  const char* what;
  vpc::Adapter adapter;
  std::string resolution;
  std::string file;  // the picture file on drive A:
};

void PrintTo(const PictureCase& row, std::ostream* out) { *out << row.what; }

class PictureFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFile, HoldsTheScreenAndViewsAsTheSamePixels) {
  const PictureCase& c = GetParam();
  SaveSession session;
  ASSERT_EQ(session.Run(c.adapter, KeysToPlot(c.resolution) + kSaveAsPippo), 0);
  // The picture and the side menu are back as they were before the save.
  const vpc::RgbImage after_save = LastScreen();
  const vpc::RgbImage before_save = save_test::PlotScreen(c.adapter, c.resolution);
  EXPECT_TRUE(plot_test::SameArea(after_save, before_save, 0, 0, before_save.width_px - 1,
                                  before_save.height_px - 1, CaseName(c.what) + "-after-save"));
  const std::string block = CaptureWithoutMenu();
  const std::string saved = ReadHostFile(session.A() / c.file);
  EXPECT_EQ(saved.size(), block.size());
  EXPECT_TRUE(saved == block) << "the picture file differs from GetImage of the screen";

  const std::string png = (session.dir() / "view.png").string();
  const auto viewer =
      testing_vpc::RunProcess(VELMORA_VIEW_BINARY, {(session.A() / c.file).string(), "-o", png});
  ASSERT_EQ(viewer.exit_code, 0) << viewer.err;
  std::string error;
  const auto viewed = vpc::ReadPng(png, error);
  ASSERT_TRUE(viewed) << error;
  const vpc::RgbImage screen = LastScreen();
  ASSERT_EQ(viewed->width_px, screen.width_px);
  ASSERT_EQ(viewed->height_px, screen.height_px);
  EXPECT_TRUE(plot_test::SameArea(*viewed, screen, 0, 0, screen.width_px - 1, screen.height_px - 1,
                                  CaseName(c.what) + "-viewed"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PictureFile,
    ::testing::Values(PictureCase{"MCGA emulation", vpc::Adapter::Vga, "2", "PIPPO.b25"},
                      PictureCase{"CGA emulation C1", vpc::Adapter::Vga, "0", "PIPPO.b11"},
                      PictureCase{"CGA emulation Hi", vpc::Adapter::Vga, "1", "PIPPO.b14"},
                      PictureCase{"VGA mode 0", vpc::Adapter::Vga, "3", "PIPPO.b90"},
                      PictureCase{"3270 PC", vpc::Adapter::Pc3270, "", "PIPPO.b10"}),
    NameByWhat());

TEST(SavingTwice, ReplacesThePictureFile) {
  SaveSession first;
  ASSERT_EQ(first.Run(vpc::Adapter::Vga, KeysToPlot("2") + kSaveAsPippo), 0);
  const std::string before_rows = ReadHostFile(first.A() / "PIPPO.b25");

  // The row sweep (key 4) adds to the picture between the two saves.
  SaveSession twice;
  ASSERT_EQ(twice.Run(vpc::Adapter::Vga, KeysToPlot("2") + kSaveAsPippo + "4" + kSaveAsPippo), 0);
  const std::string after_rows = ReadHostFile(twice.A() / "PIPPO.b25");
  const vpc::RgbImage after_save = LastScreen();
  EXPECT_TRUE(after_rows == CaptureWithoutMenu());
  // The side menu comes back without "4=COMPLETA", as it was after the row sweep.
  SaveSession completed;
  ASSERT_EQ(completed.Run(vpc::Adapter::Vga, KeysToPlot("2") + "4"), 0);
  const vpc::RgbImage before_save = LastScreen();
  EXPECT_TRUE(plot_test::SameArea(after_save, before_save, 0, 0, before_save.width_px - 1,
                                  before_save.height_px - 1, "completed-after-save"));
  EXPECT_FALSE(after_rows == before_rows) << "the row sweep should have changed the picture";
  save_test::ExpectFiles(twice.dir(), {{"a/PIPPO.b25", save_test::kPictureFile},
                                       {"a/disegni.fil", "PIPPO.b25\r\nPIPPO.b25\r\n"}});
}

}  // namespace

}  // namespace velmora::program
