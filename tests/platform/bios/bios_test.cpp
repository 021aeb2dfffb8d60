// SPDX-License-Identifier: GPL-3.0-or-later
// BIOS services: the cursor shape and print screen.
#include "platform/bios/bios.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/console/crt.h"
#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/machine.h"
#include "platform/video/video.h"
#include "support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_vpc::TempWorkDir;

// Drives the BIOS interrupts from programs run on the headless machine and then inspects what they
// leave behind: the video state, numbered PNG files in the current directory, and standard error.
// Interrupt 10h with AH = 01h sets the cursor shape from CX, as the helper here does. Interrupt 5
// saves the screen and, if a print command is configured, runs it with the picture's path. Small
// shell scripts stand in for the printer, and a flag set after the interrupt shows that the
// program continued.
void SetCursorShape(uint16_t cx) {
  Registers regs;
  regs.AX = 0x0100;
  regs.CX = cx;
  Intr(0x10, regs);
}

// Interrupt 5 takes no inputs, so no register is filled in.
void PrintScreenNow() {
  Registers regs;
  Intr(0x05, regs);
}

TEST(CursorShapeTest, ShowAndHide) {
  // Bit 13 of CX (bit 5 of CH) hides the cursor whatever the scan lines are: 0x0607 and 0x2607
  // differ in that bit alone. The raw CX value must be stored even when it hides the cursor.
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
                                       // Through function 01h this value would hide the cursor, so
                                       // the test fails if the service acts on CX without looking
                                       // at AH.
                                       regs.CX = 0x2000;
                                       Intr(0x10, regs);
                                     }),
            0);
  EXPECT_TRUE(vpc::Video().CursorVisible());
}

// Writes a program that records its arguments, for --print-command.
std::string WriteRecorder(const std::string& dir) {
  const std::string path = dir + "/record-print";
  // The first line written is the argument count, then one line per argument, so a path split at a
  // space would show as a count above 1. The temporary stream closes at the end of this statement,
  // so the script is complete on disk before it is made executable and run.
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
                                       // Rendered right after the first print, with nothing
                                       // written in between, so it must match print-0002.png; the
                                       // second print only has to take the next number.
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
                                       // Pixels are palette indices, one per screen pixel, so the
                                       // whole picture takes the colour set in entry 3.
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
  // The command receives an absolute path, although the picture is saved in the current directory.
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
  // The capture works on the process's file descriptor, so it also holds what a child process
  // writes there. It has to start before the run and be collected before the checks.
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

// A print command that fails: the program goes on, and standard error holds
// exactly one line saying what went wrong.
struct FailingPrinterCase {
  // Also becomes the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* script;  // the printer program's shell script, empty: no program at all
  const char* reported;
};

std::ostream& operator<<(std::ostream& out, const FailingPrinterCase& c) { return out << c.name; }

class FailingPrinterTest : public ::testing::TestWithParam<FailingPrinterCase> {};

TEST_P(FailingPrinterTest, IsReportedInOneLineAndTheProgramGoesOn) {
  TempWorkDir dir;
  const std::string printer = dir.path() + "/printer";
  // With an empty script no file is created, and the configured path leads nowhere.
  if (*GetParam().script) {
    std::ofstream(printer) << "#!/bin/sh\n" << GetParam().script << "\n";
    ::chmod(printer.c_str(), 0755);
  }
  vpc::MachineConfig config;
  config.headless = true;
  config.print_command = printer;
  bool went_on = false;
  testing::internal::CaptureStderr();
  const int code = vpc::RunMachine(config, [&] {
    PrintScreenNow();
    went_on = true;
  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(went_on);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(err.rfind("velmora: print screen: ", 0), 0u) << err;
  EXPECT_NE(err.find(printer), std::string::npos) << err;
  EXPECT_NE(err.find(GetParam().reported), std::string::npos) << err;
}

// In the last script $$ is the shell's own process id, so the printer dies from SIGKILL, number 9,
// instead of exiting with a code. The report has to tell these two endings apart.
INSTANTIATE_TEST_SUITE_P(Printers, FailingPrinterTest,
                         ::testing::Values(FailingPrinterCase{"missing", "", "cannot run"},
                                           FailingPrinterCase{"exit3", "exit 3", "exit code 3"},
                                           FailingPrinterCase{"killed", "kill -KILL $$",
                                                              "signal 9"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintScreenTest, SuccessfulPrintCommandReportsNothing) {
  TempWorkDir dir;
  vpc::MachineConfig config;
  config.headless = true;
  config.print_command = WriteRecorder(dir.path());
  testing::internal::CaptureStderr();
  EXPECT_EQ(vpc::RunMachine(config, [] { PrintScreenNow(); }), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The print command gets standard input, output and error and nothing else
// the program has open.
TEST(PrintScreenTest, PrintCommandInheritsNoOtherDescriptor) {
  TempWorkDir dir;
  // Opened without O_CLOEXEC, so a child would inherit it unless the code that starts the command
  // prevents that. It stays open until the run is over.
  const int open_file = ::open((dir.path() + "/held-open").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(open_file, 3);
  const std::string printer = dir.path() + "/printer";
  // In the child, /dev/fd/N exists only if descriptor N is open there. The answer goes to a file
  // that is read as soon as RunMachine returns, so the command must have finished by then.
  std::ofstream(printer) << "#!/bin/sh\nif [ -e /dev/fd/" << open_file
                         << " ]; then echo inherited; else echo clean; fi > \"" << dir.path()
                         << "/fds.txt\"\n";
  ::chmod(printer.c_str(), 0755);
  vpc::MachineConfig config;
  config.headless = true;
  config.print_command = printer;
  EXPECT_EQ(vpc::RunMachine(config, [] { PrintScreenNow(); }), 0);
  ::close(open_file);
  EXPECT_EQ(testing_vpc::ReadTextFile(dir.path() + "/fds.txt"), "clean\n");
}

}  // namespace
