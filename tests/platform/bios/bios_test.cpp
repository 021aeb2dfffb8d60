// BIOS services: the cursor shape and print screen.
#include "platform/bios/bios.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/console/crt.h"
#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/machine.h"
#include "platform/video/video.h"
#include "support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_vpc::TempWorkDir;

void SetCursorShape(uint16_t cx) {
  Registers regs;
  regs.AX = 0x0100;
  regs.CX = cx;
  Intr(0x10, regs);
}

void PrintScreenNow() {
  Registers regs;
  Intr(0x05, regs);
}

TEST(CursorShapeTest, ShowAndHide) {
  struct {
    uint16_t cx;
    bool visible;
  } cases[] = {{0x2000, false}, {0x0607, true}, {0x2607, false}, {0x0007, true}};
  for (auto c : cases) {
    ASSERT_EQ(testing_vpc::RunHeadless("", [&] { SetCursorShape(c.cx); }), 0);
    EXPECT_EQ(vpc::Video().cursor_shape, c.cx);
    EXPECT_EQ(vpc::Video().CursorVisible(), c.visible) << std::hex << c.cx;
  }
}

TEST(CursorShapeTest, OtherVideoFunctionsLeaveTheCursorAlone) {
  ASSERT_EQ(testing_vpc::RunHeadless("",
                                     [] {
                                       Registers regs;
                                       regs.AX = 0x0200;  // set cursor position: not served
                                       regs.CX = 0x2000;
                                       Intr(0x10, regs);
                                     }),
            0);
  EXPECT_TRUE(vpc::Video().CursorVisible());
}

// Writes a program that records its arguments, for --print-command.
std::string WriteRecorder(const std::string& dir) {
  const std::string path = dir + "/record-print";
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << dir
                      << "/printed.txt\"\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(PrintScreenTest, WritesTheNextFreeNumberedPngOfTheScreen) {
  TempWorkDir dir;
  std::ofstream("print-0001.png") << "an earlier print";
  vpc::RgbImage expected;
  ASSERT_EQ(testing_vpc::RunHeadless("",
                                     [&] {
                                       Write("Stampa");
                                       PrintScreenNow();
                                       expected = vpc::RenderScreen(vpc::Video());
                                       PrintScreenNow();
                                     }),
            0);
  std::string error;
  auto second = vpc::ReadPng("print-0002.png", error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(*second, expected);
  EXPECT_TRUE(fs::exists("print-0003.png"));
  EXPECT_FALSE(fs::exists("print-0004.png"));
}

TEST(PrintScreenTest, PrintsAGraphicsScreenAtItsNativeSize) {
  TempWorkDir dir;
  ASSERT_EQ(testing_vpc::RunHeadless("",
                                     [] {
                                       vpc::VideoState& video = vpc::Video();
                                       video.graphics_mode = true;
                                       video.width_px = 320;
                                       video.height_px = 200;
                                       video.pixels.assign(320 * 200, 3);
                                       video.palette[3] = {0xFF, 0x55, 0xFF};
                                       PrintScreenNow();
                                     }),
            0);
  std::string error;
  auto print = vpc::ReadPng("print-0001.png", error);
  ASSERT_TRUE(print) << error;
  EXPECT_EQ(print->width_px, 320);
  EXPECT_EQ(print->height_px, 200);
  EXPECT_EQ(print->At(100, 100), (vpc::Rgb{0xFF, 0x55, 0xFF}));
}

TEST(PrintScreenTest, PrintCommandGetsThePathAsItsOneArgument) {
  TempWorkDir dir;
  vpc::MachineConfig config;
  config.headless = true;
  config.print_command = WriteRecorder(dir.path());
  bool went_on = false;
  ASSERT_EQ(vpc::RunMachine(config,
                            [&] {
                              PrintScreenNow();
                              went_on = true;
                            }),
            0);
  EXPECT_TRUE(went_on);
  std::ifstream recorded(dir.path() + "/printed.txt");
  std::string count, path;
  std::getline(recorded, count);
  std::getline(recorded, path);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(fs::path(path), fs::absolute("print-0001.png"));
  std::string error;
  EXPECT_TRUE(vpc::ReadPng(path, error)) << error;
}

TEST(PrintScreenTest, MissingPrintCommandReportsButTheProgramGoesOn) {
  TempWorkDir dir;
  vpc::MachineConfig config;
  config.headless = true;
  config.print_command = dir.path() + "/no-such-printer";
  bool went_on = false;
  testing::internal::CaptureStderr();
  const int code = vpc::RunMachine(config, [&] {
    PrintScreenNow();
    went_on = true;
  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(went_on);
  EXPECT_NE(err.find("no-such-printer"), std::string::npos) << err;
}

}  // namespace
