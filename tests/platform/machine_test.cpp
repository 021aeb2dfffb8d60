// SPDX-License-Identifier: GPL-3.0-or-later
// The machine running a program: when scripted keys arrive, {during:} keys,
// dumps and screenshots at the right moment, the ways a run ends, and the
// power-on reset.
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/console/crt.h"
#include "platform/display/png_file.h"
#include "platform/display/screen_files.h"
#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_history.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "platform/video/video.h"
#include "support/case_name.h"
#include "support/headless_run.h"

namespace {

using testing_vpc::ReadTextFile;
using testing_vpc::RunHeadless;
using testing_vpc::ScreenRow;
using testing_vpc::TempWorkDir;

TEST(ScriptTimingTest, ScriptedKeysWaitUntilTheProgramReads) {
  std::vector<int> polls_seen;
  std::string read;
  ASSERT_EQ(RunHeadless("ab",
                        [&] {
                          // The result of the first poll is recorded as 0 or 1. The later polls
                          // record their index only if they find a key, so a list holding a single
                          // 0 means that no poll found one.
                          polls_seen.push_back(KeyPressed());
                          read += char(ReadKey());
                          // Polling, however often, must not bring up the second key; the ReadKey
                          // after the loop does.
                          for (int i = 0; i < 1000; ++i)
                            if (KeyPressed()) polls_seen.push_back(i);
                          read += char(ReadKey());
                        }),
            0);
  EXPECT_EQ(read, "ab");
  EXPECT_EQ(polls_seen, std::vector<int>{0});
}

// F1 comes as 0 and then 59. One script step delivers both, so the second is already waiting after
// the first read, unlike a separate scripted key.
TEST(ScriptTimingTest, ExtendedKeyArrivesWithBothCharacters) {
  bool waiting_after_zero = false;
  std::vector<int> chars;
  ASSERT_EQ(RunHeadless("{F1}",
                        [&] {
                          chars.push_back(ReadKey());
                          waiting_after_zero = KeyPressed();
                          chars.push_back(ReadKey());
                        }),
            0);
  EXPECT_EQ(chars, (std::vector<int>{0, 59}));
  EXPECT_TRUE(waiting_after_zero);
}

// The Esc is released by the read of x and not by a wait, so a program that polls while it works
// can find it. The y after it is an ordinary key and comes with a read.
TEST(ScriptTimingTest, DuringKeyMeetsPollingWorkAfterThePreviousKeyIsRead) {
  // -1 stands for "not seen", since 0 is a meaningful result for both.
  int polls_before_read = -1, polls_until_esc = -1;
  ASSERT_EQ(RunHeadless("x{during:Esc}y",
                        [&] {
                          polls_before_read = KeyPressed();
                          ReadKey();  // x
                          // The loop ends at the first poll that finds a key. The bound of 100
                          // turns a key that fails to arrive into a failed check instead of an
                          // endless loop.
                          for (int i = 0; i < 100 && polls_until_esc < 0; ++i)
                            if (KeyPressed()) polls_until_esc = i;
                          EXPECT_EQ(ReadKey(), 27);
                          EXPECT_EQ(ReadKey(), 'y');
                        }),
            0);
  EXPECT_EQ(polls_before_read, 0);
  EXPECT_EQ(polls_until_esc, 0);
}

// With no key before it, there is no read to wait for, so the first poll already finds it.
TEST(ScriptTimingTest, DuringKeyAtTheStartIsWaitingAtOnce) {
  bool waiting = false;
  ASSERT_EQ(RunHeadless("{during:q}",
                        [&] {
                          waiting = KeyPressed();
                          EXPECT_EQ(ReadKey(), 'q');
                        }),
            0);
  EXPECT_TRUE(waiting);
}

TEST(ScriptTimingTest, DuringKeyWaitsForBothCharactersOfAnExtendedKey) {
  std::vector<bool> waiting;
  ASSERT_EQ(RunHeadless("{Up}{during:z}",
                        [&] {
                          ReadKey();
                          ReadKey();
                          // Two reads finish the Up key, which makes z available. Reading z then
                          // empties the keyboard, and the second poll finds nothing.
                          waiting.push_back(KeyPressed());
                          ReadKey();
                          waiting.push_back(KeyPressed());
                        }),
            0);
  EXPECT_EQ(waiting, (std::vector<bool>{true, false}));
}

TEST(ScriptActionTest, DumpIsTakenWhenTheProgramNextWaitsBeforeItGetsTheKey) {
  // The dumps have relative names, so they land in the temporary directory, which is the current
  // one while dir lives.
  TempWorkDir dir;
  ASSERT_EQ(RunHeadless("1{text:one.txt}2{shot:two.png}{text:two.txt}3",
                        [] {
                          for (int i = 0; i < 3; ++i) {
                            // An action after a key is carried out when the program asks for its
                            // next key. The second ReadKey thus first writes one.txt, with "got 1"
                            // on the screen, and then returns 2. The third writes both later
                            // files, before the program gets 3.
                            const char ch = char(ReadKey());
                            Write(std::string("got ") + ch);
                            WriteLn();
                          }
                        }),
            0);
  const std::string one = ReadTextFile("one.txt");
  const std::string two = ReadTextFile("two.txt");
  EXPECT_EQ(one.substr(0, 5), "got 1");
  // Checking for what is absent proves the moment: a dump taken too late would already show the
  // answer to the next key.
  EXPECT_EQ(one.find("got 2"), std::string::npos);
  EXPECT_NE(two.find("got 2"), std::string::npos);
  EXPECT_EQ(two.find("got 3"), std::string::npos);
  std::string error;
  auto shot = vpc::ReadPng("two.png", error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width_px, 640);
  EXPECT_EQ(shot->height_px, 400);
}

TEST(RunEndTest, ExhaustedScriptEndsTheRunWithZeroAndWritesTheFinalFiles) {
  TempWorkDir dir;
  bool reached_after_wait = false;
  vpc::MachineConfig config;
  config.headless = true;
  config.key_script = "ok";
  config.text_dump_path = "final.txt";
  config.screenshot_path = "final.png";
  const int code = vpc::RunMachine(config, [&] {
    Write(std::string(1, char(ReadKey())));
    Write(std::string(1, char(ReadKey())));
    // Asking for a key that the script does not have ends the run inside this call, so the line
    // after it is not reached.
    ReadKey();  // the script has no third key
    reached_after_wait = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(reached_after_wait);
  // The screen can still be read after the run has ended, and it must equal the dump written at
  // the end.
  EXPECT_EQ(ReadTextFile("final.txt"), vpc::TextDump());
  EXPECT_EQ(ReadTextFile("final.txt").substr(0, 2), "ok");
  std::string error;
  EXPECT_TRUE(vpc::ReadPng("final.png", error)) << error;
}

TEST(RunEndTest, FinalFilesAreWrittenWhenTheProgramEndsByItself) {
  TempWorkDir dir;
  vpc::MachineConfig config;
  config.headless = true;
  config.text_dump_path = "end.txt";
  EXPECT_EQ(vpc::RunMachine(config, [] { Write("bye"); }), 0);
  EXPECT_EQ(ReadTextFile("end.txt").substr(0, 3), "bye");
}

// Of the three steps, the read plays only Esc. The dump would be due at a next wait that does not
// come, so the dump and x are the two steps reported, and no file is written. The exit code stays
// 0.
TEST(RunEndTest, ScriptLeftUnplayedWhenTheProgramEndsIsReported) {
  TempWorkDir dir;
  testing::internal::CaptureStderr();
  const int code = RunHeadless("{Esc}{text:late.txt}x", [] { ReadKey(); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0);
  EXPECT_NE(err.find("2 step(s) of the key script unplayed"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists("late.txt"));
}

// The program itself ends normally; the failed write alone turns the exit code into 2, and the
// message names the path.
TEST(RunEndTest, UnwritableFinalFileIsReportedAndFailsTheRun) {
  TempWorkDir dir;
  vpc::MachineConfig config;
  config.headless = true;
  config.text_dump_path = "no/such/dir/end.txt";
  testing::internal::CaptureStderr();
  const int code = vpc::RunMachine(config, [] {});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("no/such/dir/end.txt"), std::string::npos) << err;
}

// A dump that fails in mid-run does not stop the program. The failure is remembered and gives exit
// code 2 at the end.
TEST(RunEndTest, UnwritableScriptDumpIsReportedAndFailsTheRun) {
  TempWorkDir dir;
  std::string got;
  testing::internal::CaptureStderr();
  const int code = RunHeadless("{text:no/dir/a.txt}k", [&] { got += char(ReadKey()); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_EQ(got, "k");  // the program still gets its key
  EXPECT_NE(err.find("no/dir/a.txt"), std::string::npos) << err;
}

// Halt does not return to the program, and its argument becomes the exit code. What was written
// before it stays on the screen.
TEST(RunEndTest, HaltEndsAtOnceWithItsCode) {
  bool after_halt = false;
  EXPECT_EQ(RunHeadless("",
                        [&] {
                          Write("x");
                          Halt(3);
                          after_halt = true;
                        }),
            3);
  EXPECT_FALSE(after_halt);
  EXPECT_EQ(ScreenRow(1), "x");
}

TEST(RunEndTest, RunErrorWritesItsLineOnTheConsoleAndStderr) {
  testing::internal::CaptureStderr();
  const int code = RunHeadless("", [] {
    // The text starts in column 5 of row 10 and leaves the cursor in the middle of that line. The
    // error message therefore begins on row 11, and its line end puts the cursor on row 12.
    GotoXY(5, 10);
    Write("busy");
    RunError(101, "SavePicture");
  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 101);
  EXPECT_EQ(err, "Runtime error 101 at SavePicture\n");
  EXPECT_EQ(ScreenRow(11), "Runtime error 101 at SavePicture");
  EXPECT_EQ(WhereY(), 12);
}

TEST(RunEndTest, RunErrorInGraphicsModeShowsTheTextScreen) {
  testing::internal::CaptureStderr();
  const int code = RunHeadless("", [] {
    Write("old text");
    // Setting the flag directly is enough to stand for a program that fails while in graphics
    // mode. The error must switch back to text, where the message takes row 1 in place of the old
    // text.
    vpc::Video().graphics_mode = true;
    RunError(2, "X");
  });
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(vpc::Video().graphics_mode);
  EXPECT_EQ(ScreenRow(1), "Runtime error 2 at X");
}

TEST(RunEndTest, AHeapRequestThatCannotBeMetIsTheOutOfMemoryStop) {
  testing::internal::CaptureStderr();
  // The exception stands in for a real shortage of memory. It is reported as runtime error 203,
  // Turbo Pascal's code for heap overflow, and not as an internal error like the exception in the
  // next test.
  const int code = RunHeadless("", [] { throw std::bad_alloc(); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 203);
  EXPECT_EQ(err, "Runtime error 203 at heap allocation\n");
  EXPECT_EQ(ScreenRow(1), "Runtime error 203 at heap allocation");
}

// An exception that nothing else catches ends the run with one line, not in
// std::terminate.
TEST(RunEndTest, AnExceptionThatNothingCatchesIsReportedInOneLine) {
  testing::internal::CaptureStderr();
  const int code = RunHeadless("", [] { throw std::runtime_error("lost the disk"); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, vpc::kInternalErrorExit);
  EXPECT_EQ(err, "velmora: internal error: lost the disk\n");
}

// Started in a directory that has since been deleted, C: has no current
// directory: the run is refused in one line instead of aborting.
TEST(RunStartTest, DeletedCurrentDirectoryIsRefusedInOneLine) {
  TempWorkDir dir;
  const std::filesystem::path gone = std::filesystem::path(dir.path()) / "gone";
  std::filesystem::create_directory(gone);
  // The directory must be entered before it is removed, which Linux permits; the process is then
  // left without a valid current directory.
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  bool ran = false;
  testing::internal::CaptureStderr();
  const int code = RunHeadless("", [&] { ran = true; });
  const std::string err = testing::internal::GetCapturedStderr();
  // The current directory belongs to the whole process, so it must be a real one again before
  // later tests use relative names.
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(ran);
  // Exactly one line end means exactly one line of message.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("current directory"), std::string::npos) << err;
}

TEST(RunStartTest, MalformedScriptIsRefusedBeforeTheProgramRuns) {
  bool ran = false;
  testing::internal::CaptureStderr();
  const int code = RunHeadless("ab{Bad}", [&] { ran = true; });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(ran);
  // The fault is at offset 2, after "ab", and is shown as character 3 because the message counts
  // from one.
  EXPECT_EQ(err, "velmora: key script, character 3: unknown key {Bad}\n");
}

TEST(RunStartTest, ConfigIsTheOneOfTheRunningMachine) {
  vpc::MachineConfig config;
  config.headless = true;
  config.adapter = vpc::Adapter::Herc;
  config.print_command = "lpr";
  config.drives['A'] = "/tmp";
  // The starting value differs from the configured adapter, so the check cannot pass unless the
  // program has really read the configuration.
  vpc::Adapter seen = vpc::Adapter::Vga;
  std::string command;
  std::map<char, std::string> drives;
  ASSERT_EQ(vpc::RunMachine(config,
                            [&] {
                              seen = vpc::Config().adapter;
                              command = vpc::Config().print_command;
                              drives = vpc::Config().drives;
                            }),
            0);
  EXPECT_EQ(seen, vpc::Adapter::Herc);
  EXPECT_EQ(command, "lpr");
  EXPECT_EQ(drives, config.drives);
}

// One part of the PC: what a first run leaves in it, and whether the next
// run, from its very start, finds it as power-on leaves it.
struct PowerOnCase {
  const char* what;
  // This runs as the whole program of the first run and must end with exit code 0, or the test
  // stops before the second run.
  std::function<void()> leave;
  // This runs inside the second run, before anything else has touched the machine, and returns
  // true if the part is in its power-on state.
  std::function<bool()> at_power_on;
};

void PrintTo(const PowerOnCase& row, std::ostream* out) { *out << row.what; }

class PowerOnTest : public testing::TestWithParam<PowerOnCase> {};

TEST_P(PowerOnTest, EveryRunStartsWithThePartAsPowerOnLeavesIt) {
  TempWorkDir dir;
  std::filesystem::create_directory("a");
  vpc::MachineConfig first;
  first.headless = true;
  // The first run alone has a drive A:. The row for the drive table relies on this to see whether
  // the drive is gone in the second run.
  first.drives['A'] = "a";
  ASSERT_EQ(vpc::RunMachine(first, GetParam().leave), 0);
  bool reset = false;
  // The result is carried out of the run in a variable, and the check below then names the part
  // that was not reset.
  ASSERT_EQ(RunHeadless("", [&] { reset = GetParam().at_power_on(); }), 0);
  EXPECT_TRUE(reset) << GetParam().what;
}

const PowerOnCase kPowerOnCases[] = {
    {"video",
     [] {
       GotoXY(9, 9);
       Write("old");
       Registers regs;
       // With 1 in AH, interrupt 10h sets the cursor shape from CX, here with the bit that hides
       // the cursor. The next run must show the cursor again, at column 1 of row 1, and find row 9
       // empty.
       regs.AX = 0x0100;
       regs.CX = vpc::kCursorHiddenBit;
       Intr(0x10, regs);
     },
     [] {
       const vpc::VideoState& video = vpc::Video();
       return ScreenRow(9).empty() && video.cursor_col == 1 && video.cursor_row == 1 &&
              video.CursorVisible() && !video.graphics_mode;
     }},
    {"keyboard",
     [] {
       vpc::TheKeyboard().Put(std::string{'\0', 59});
       vpc::TheKeyboard().Put("left");
       // This read takes only the zero of the extended key. It leaves its scan code pending and
       // the word "left" queued, so the next run has two kinds of leftover to clear.
       ReadKey();
     },
     [] { return !vpc::TheKeyboard().ScanCodePending() && !KeyPressed(); }},
    {"console",
     [] {
       // Colour 12 on background 1 gives the attribute 1 * 16 + 12 = 0x1C. The character written
       // in column 80 also leaves the console at the right edge of the row.
       TextColor(12);
       TextBackground(1);
       GotoXY(80, 1);
       Write("x");
     },
     [] {
       Write("n");
       // The first character of the new run must land in the top left cell, with light grey on
       // black, which is 0x07. Old colours or an old position would show here.
       return vpc::Video().Cell(1, 1).ch == 'n' && vpc::Video().Cell(1, 1).attr == 0x07;
     }},
    {"graphics library",
     [] {
       RegisterBGIdriver(&LinkedEgaVgaDriver);
       int16_t driver = Detect, mode = 0;
       InitGraph(driver, mode, "");
       // The result of this call is left unread, so an error it sets would still be there for the
       // next run to find.
       SetGraphMode(99);
     },
     [] {
       // This must be read before InitGraph, which sets a result of its own.
       const bool clean = GraphResult() == grOk && vpc::GraphHistory().empty();
       int16_t driver = VGA, mode = 2;
       InitGraph(driver, mode, "");
       // InitGraph reports failure through the driver variable. The second run registers no
       // driver, so a successful start would mean that the registration of the first run had
       // survived.
       return clean && driver == grFileNotFound;
     }},
    {"drive table", [] { vpc::SetDiskFaults('C', {.write_protected = true}); },
     [] {
       SearchRec found;
       // The search on A: fails because that drive belonged to the first run, and the file can be
       // created because the write protection put on C: is gone.
       return FindFirst("A:X", AnyFile, found) == dosPathNotFound &&
              CreateTextFile("written.txt", "line") == dosOk;
     }},
};

INSTANTIATE_TEST_SUITE_P(Parts, PowerOnTest, testing::ValuesIn(kPowerOnCases), NameByWhat());

TEST(RunStartTest, KeysLeftByAnEarlierRunAreGone) {
  // The first program reads a and ends with b and c still in its script.
  ASSERT_EQ(RunHeadless("abc", [] { ReadKey(); }), 0);
  bool waiting = true;
  ASSERT_EQ(RunHeadless("", [&] { waiting = KeyPressed(); }), 0);
  EXPECT_FALSE(waiting);
}

TEST(RunStartTest, WindowWithoutADisplayIsRefusedInOneLine) {
  const char* saved[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::vector<std::pair<std::string, std::string>> restore;
  for (const char* name : saved) {
    // The value is copied before the variable is removed, since the pointer from getenv need not
    // stay valid. Variables that were not set are not recorded and so remain unset afterwards.
    if (const char* value = std::getenv(name)) restore.emplace_back(name, value);
    ::unsetenv(name);
  }
  bool ran = false;
  // The configuration leaves headless off, so the machine has to open a window.
  vpc::MachineConfig config;
  testing::internal::CaptureStderr();
  const int code = vpc::RunMachine(config, [&] { ran = true; });
  const std::string err = testing::internal::GetCapturedStderr();
  // The environment is shared with later tests, so it is restored before the checks. No ASSERT
  // stands between removing and restoring the variables, which could leave the test early.
  for (const auto& [name, value] : restore) ::setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("display"), std::string::npos) << err;
}

}  // namespace
