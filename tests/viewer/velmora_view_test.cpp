// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-view: a picture block of every mode that fits in one block comes
// back as the same pixels, the driver and mode come from the file name or
// from --driver and --mode, a file that is not a valid block (a directory, an
// endless device) gets a message, exit code 1 and no PNG, and a wrong command
// line (a driver or mode that does not exist, a name that gives neither) gets
// exit code 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "support/case_name.h"
#include "support/graph_machine.h"
#include "support/headless_run.h"
#include "support/host_files.h"
#include "support/plot_machine.h"
#include "support/subprocess.h"

namespace {

namespace fs = std::filesystem;
using testing_vpc::RunProcess;

testing_vpc::ProcessResult View(const std::vector<std::string>& args) {
  return RunProcess(VELMORA_VIEW_BINARY, args);
}

// A screen of stripes in every colour of the mode, so that every bit
// position of the packing meets every colour number.
void DrawStripes() {
  const int colors = GetMaxColor() + 1;
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x / 3 + y / 5) % colors);
  }
}

// Writes the whole screen's image block to `file`; false when the screen
// does not fit in one block.
bool WriteScreenBlock(const fs::path& file) {
  const uint16_t bytes = ImageSize(0, 0, GetMaxX(), GetMaxY());
  GraphResult();
  if (bytes == 0) return false;
  std::string block(bytes, '\0');
  GetImage(0, 0, GetMaxX(), GetMaxY(), block.data());
  WriteHostFile(file, block);
  return true;
}

std::string DigitsOf(int16_t driver, int16_t mode) {
  return std::string(1, std::to_string(driver).front()) + std::to_string(mode).front();
}

vpc::RgbImage ReadPicture(const std::string& png) {
  std::string error;
  const auto image = vpc::ReadPng(png, error);
  EXPECT_TRUE(image) << error;
  return image ? *image : vpc::RgbImage{};
}

TEST(VelmoraView, EveryModeThatFitsComesBackAsTheSamePixels) {
  testing_vpc::TempWorkDir work;
  int viewed = 0;
  for (const testing_vpc::DriverMode& dm : testing_vpc::AllModes()) {
    const std::string name = "PIC.b" + DigitsOf(dm.driver, dm.mode);
    const fs::path dir = fs::path(work.path()) / std::to_string(dm.driver * 10 + dm.mode);
    bool written = false;
    vpc::RgbImage screen;
    testing_vpc::RunInMode(dm.driver, dm.mode, [&] {
      DrawStripes();
      written = WriteScreenBlock(dir / name);
      screen = vpc::RenderScreen(vpc::Video());
    });
    if (!written) continue;
    ++viewed;
    const auto result = View({(dir / name).string()});
    ASSERT_EQ(result.exit_code, 0) << name << ": " << result.err;
    const vpc::RgbImage picture = ReadPicture((dir / name).string() + ".png");
    ASSERT_EQ(picture.width_px, screen.width_px) << name;
    ASSERT_EQ(picture.height_px, screen.height_px) << name;
    EXPECT_TRUE(plot_test::SameArea(
        picture, screen, 0, 0, screen.width_px - 1, screen.height_px - 1,
        "view-driver" + std::to_string(dm.driver) + "-mode" + std::to_string(dm.mode)))
        << name;
  }
  EXPECT_GT(viewed, 0);
}

// A picture of the MCGA 640 x 480 mode, and the screen it shows.
struct McgaPicture {
  std::string block;
  vpc::RgbImage screen;
};

McgaPicture MakeMcgaPicture(const fs::path& dir) {
  McgaPicture picture;
  testing_vpc::RunInMode(MCGA, 5, [&] {
    DrawStripes();
    WriteScreenBlock(dir / "block");
    picture.screen = vpc::RenderScreen(vpc::Video());
  });
  picture.block = ReadHostFile(dir / "block");
  fs::remove(dir / "block");
  return picture;
}

TEST(VelmoraView, DriverAndModeGivenWhenTheNameDoesNotTellThem) {
  testing_vpc::TempWorkDir work;
  const fs::path dir = work.path();
  const McgaPicture picture = MakeMcgaPicture(dir);
  WriteHostFile(dir / "picture.raw", picture.block);
  const auto result =
      View({(dir / "picture.raw").string(), "--driver", "2", "--mode", "5", "-o", "out.png"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const vpc::RgbImage viewed = ReadPicture((dir / "out.png").string());
  EXPECT_TRUE(plot_test::SameArea(viewed, picture.screen, 0, 0, picture.screen.width_px - 1,
                                  picture.screen.height_px - 1, "view-given-mode"));
  EXPECT_EQ(ListHostDir(dir), (std::vector<std::string>{"out.png", "picture.raw"}));
}

struct InvalidCase {
  const char* what;
  std::string file_name;
  // The bytes from a valid MCGA 640 x 480 picture block.
  std::string (*bytes)(const std::string& valid);
  std::vector<std::string> options;
};

void PrintTo(const InvalidCase& row, std::ostream* out) { *out << row.what; }

class InvalidPicture : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidPicture, MessageExitCode1AndNoPng) {
  const InvalidCase& c = GetParam();
  testing_vpc::TempWorkDir work;
  const fs::path dir = work.path();
  const McgaPicture picture = MakeMcgaPicture(dir);
  WriteHostFile(dir / c.file_name, c.bytes(picture.block));
  std::vector<std::string> args = {(dir / c.file_name).string()};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const auto result = View(args);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find(c.file_name), std::string::npos) << result.err;
  EXPECT_EQ(ListHostDir(dir), std::vector<std::string>{c.file_name});
}

INSTANTIATE_TEST_SUITE_P(
    Files, InvalidPicture,
    ::testing::Values(
        InvalidCase{"empty", "PIC.b25", [](const std::string&) { return std::string(); }, {}},
        InvalidCase{"header only",
                    "PIC.b25",
                    [](const std::string& valid) { return valid.substr(0, 4); },
                    {}},
        InvalidCase{"one byte short",
                    "PIC.b25",
                    [](const std::string& valid) { return valid.substr(0, valid.size() - 1); },
                    {}},
        InvalidCase{"one byte too many",
                    "PIC.b25",
                    [](const std::string& valid) { return valid + '\0'; },
                    {}},
        InvalidCase{"header of another size",
                    "PIC.b25",
                    // 320 x 200 at 1 bit per pixel, sized to match its header.
                    [](const std::string&) {
                      return std::string("\x3F\x01\xC7\x00", 4) + std::string(40 * 200, '\x55');
                    },
                    {}},
        InvalidCase{"mode given of another size",
                    "PIC.b25",
                    [](const std::string& valid) { return valid; },
                    {"--driver", "1", "--mode", "4"}}),
    NameByWhat());

// Files that are no picture files at all: a directory, a device without end.
// Only as much is read as a whole screen of the mode holds.
TEST(VelmoraView, DirectoryOrEndlessDeviceExitCode1) {
  testing_vpc::TempWorkDir work;
  fs::create_directory(fs::path(work.path()) / "D.b11");
  const std::vector<std::vector<std::string>> command_lines = {
      {"D.b11"},
      {"D.b11", "--driver", "2", "--mode", "5"},
      {"/dev/zero", "--driver", "1", "--mode", "1"},
      {"/dev/zero", "-o", "zero.png", "--driver", "9", "--mode", "2"}};
  for (const auto& args : command_lines) {
    const auto result = View(args);
    EXPECT_EQ(result.exit_code, 1) << ::testing::PrintToString(args) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(args[0]), std::string::npos) << result.err;
  }
  EXPECT_EQ(ListHostDir(work.path()), std::vector<std::string>{"D.b11"});
  EXPECT_TRUE(ListHostDir(fs::path(work.path()) / "D.b11").empty());
}

TEST(VelmoraView, MissingFileExitCode1) {
  testing_vpc::TempWorkDir work;
  const auto result = View({"NOFILE.b25"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("NOFILE.b25"), std::string::npos);
  EXPECT_TRUE(ListHostDir(work.path()).empty());
}

// A wrong command line: exit code 2 and a message that says what is wrong,
// whether or not FILE is a valid picture (here it is one, of PIC.b25).
struct WrongCommandLine {
  std::vector<std::string> args;
  const char* said;
};

void PrintTo(const WrongCommandLine& row, std::ostream* out) {
  *out << ::testing::PrintToString(row.args);
}

class WrongCommandLineTest : public ::testing::TestWithParam<WrongCommandLine> {};

TEST_P(WrongCommandLineTest, ExitCode2WithTheReasonAndNoPng) {
  testing_vpc::TempWorkDir work;
  const fs::path dir = work.path();
  const McgaPicture picture = MakeMcgaPicture(dir);
  for (const char* name : {"PIC.b25", "picture.raw", "PIC.b77"})
    WriteHostFile(dir / name, picture.block);
  const auto result = View(GetParam().args);
  EXPECT_EQ(result.exit_code, 2) << result.err;
  EXPECT_NE(result.err.find(GetParam().said), std::string::npos) << result.err;
  EXPECT_EQ(ListHostDir(dir), (std::vector<std::string>{"PIC.b25", "PIC.b77", "picture.raw"}));
}

INSTANTIATE_TEST_SUITE_P(
    Options, WrongCommandLineTest,
    ::testing::Values(
        WrongCommandLine{{}, "no FILE"}, WrongCommandLine{{"PIC.b25", "B.b25"}, "more than one"},
        WrongCommandLine{{"PIC.b25", "--driver", "2"}, "go together"},
        WrongCommandLine{{"PIC.b25", "-x"}, "unknown option -x"},
        WrongCommandLine{{"PIC.b25", "-o"}, "-o needs a value"},
        WrongCommandLine{{"PIC.b25", "--driver", "two", "--mode", "5"}, "--driver: not a driver"},
        WrongCommandLine{{"PIC.b25", "--driver", "-1", "--mode", "5"}, "--driver: not a driver"},
        WrongCommandLine{{"PIC.b25", "--driver", "2", "--mode", "-1"}, "--mode: not a mode"},
        // A driver or a mode that does not exist.
        WrongCommandLine{{"PIC.b25", "--driver", "11", "--mode", "0"}, "no driver 11"},
        WrongCommandLine{{"PIC.b25", "--driver", "0", "--mode", "0"}, "no driver 0"},
        WrongCommandLine{{"PIC.b25", "--driver", "9", "--mode", "7"}, "driver 9 has no mode 7"},
        // A name that does not give the driver and mode, and no --driver.
        WrongCommandLine{{"picture.raw"}, "does not end in the driver and mode digits"},
        WrongCommandLine{{"PIC.b77"}, "digits 77 name no driver and mode"}));

// A help that cannot be written is an output that cannot be written (exit
// code 1), not a wrong command line.
TEST(VelmoraView, HelpToAFullDeviceExitCode1) {
  const auto result =
      RunProcess("/bin/sh", {"-c", "\"$1\" --help >/dev/full", "sh", VELMORA_VIEW_BINARY});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("standard output"), std::string::npos) << result.err;
}

TEST(VelmoraView, HelpNamesTheOptions) {
  const auto result = View({"--help"});
  EXPECT_EQ(result.exit_code, 0);
  for (const char* option : {"-o OUT.png", "--driver D", "--mode M", ".png appended"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
