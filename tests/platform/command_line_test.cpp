// SPDX-License-Identifier: GPL-3.0-or-later
// The velmora command as a user runs it: headless runs with key scripts and
// dumps, refused scripts and options, --help and --version, and the runs that
// once crashed or hung (a directory as key script, a deleted current
// directory, a full standard output, a display server that does not answer).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/png_file.h"
#include "support/headless_run.h"
#include "support/subprocess.h"
#include "velmora_version.h"

namespace {

using testing_vpc::ProcessResult;
using testing_vpc::ReadTextFile;
using testing_vpc::RunProcess;
using testing_vpc::TempWorkDir;

ProcessResult Velmora(const std::vector<std::string>& args) {
  return RunProcess(VELMORA_BINARY, args);
}

TEST(CommandLineTest, HeadlessRunWithoutKeysDumpsTheCreditsBox) {
  TempWorkDir dir;
  const ProcessResult run =
      Velmora({"--headless", "--text-dump", "credits.txt", "--screenshot", "credits.png"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string dump = ReadTextFile("credits.txt");
  EXPECT_EQ(
      dump.substr(0, dump.find('\n')), "╔" + [] {
        std::string line;
        for (int i = 0; i < 78; ++i) line += "═";
        return line;
      }() + "╗");
  EXPECT_NE(dump.find("VELMORA"), std::string::npos);
  std::string error;
  auto shot = vpc::ReadPng("credits.png", error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width_px, 640);
  EXPECT_EQ(shot->height_px, 400);
}

TEST(CommandLineTest, ScriptTypesKeysAndTakesDumpsOnTheWay) {
  TempWorkDir dir;
  const ProcessResult run = Velmora(
      {"--headless", "--keys", "{text:before.txt} -2.5{text:typed.txt}", "--text-dump", "end.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string before = ReadTextFile("before.txt"), typed = ReadTextFile("typed.txt");
  EXPECT_NE(before.find("VELMORA"), std::string::npos);
  EXPECT_EQ(typed.find("VELMORA"), std::string::npos);
  EXPECT_NE(typed.find("-2.5"), std::string::npos);
  // The script ran out right after the last dump: the final screen is the same.
  EXPECT_EQ(ReadTextFile("end.txt"), typed);
}

TEST(CommandLineTest, KeysFileWorksLikeKeys) {
  TempWorkDir dir;
  std::ofstream("keys.txt") << " -2.5\n";
  EXPECT_EQ(Velmora({"--headless", "--keys-file", "keys.txt", "--text-dump", "a.txt"}).exit_code,
            0);
  EXPECT_EQ(Velmora({"--headless", "--keys", " -2.5", "--text-dump", "b.txt"}).exit_code, 0);
  EXPECT_EQ(ReadTextFile("a.txt"), ReadTextFile("b.txt"));
  EXPECT_NE(ReadTextFile("a.txt").find("-2.5"), std::string::npos);
}

TEST(CommandLineTest, MalformedScriptIsRefusedBeforeTheProgramStarts) {
  TempWorkDir dir;
  const ProcessResult run =
      Velmora({"--headless", "--keys", "12{Entr}", "--text-dump", "never.txt"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "velmora: key script, character 3: unknown key {Entr}\n");
  EXPECT_FALSE(std::ifstream("never.txt").good());
}

// A wrong value gets one line; a broken grammar (an unknown option, a value
// missing, an argument) the usage line after it.
TEST(CommandLineTest, BadOptionsGetOneLineAndExitCodeTwo) {
  const std::vector<std::pair<std::vector<std::string>, bool>> bad = {
      {{"--nonsense"}, true},
      {{"extra"}, true},
      {{"--adapter", "svga"}, false},
      {{"--keys"}, true},
      {{"--drive", "C=/tmp"}, false}};
  for (const auto& [args, usage_line] : bad) {
    const ProcessResult run = Velmora(args);
    EXPECT_EQ(run.exit_code, 2) << args[0];
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty()) << args[0];
    const size_t first_end = run.err.find('\n');
    EXPECT_EQ(run.err.substr(first_end + 1), usage_line ? "Usage: velmora [OPTION]...\n" : "")
        << run.err;
    EXPECT_EQ(run.err.rfind("velmora: ", 0), 0u) << run.err;
  }
}

TEST(CommandLineTest, HelpListsTheOptionsAndVersionSaysTheVersion) {
  const ProcessResult help = Velmora({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  for (const char* option :
       {"--headless", "--keys-file", "--adapter", "--drive", "--print-command"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  const ProcessResult version = Velmora({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.substr(0, version.out.find('\n')),
            std::string("velmora (velmora) ") + VELMORA_VERSION);
  EXPECT_NE(version.out.find("\nLicense GPL-3.0-or-later"), std::string::npos) << version.out;
}

TEST(CommandLineTest, WindowWithoutDisplayExitsWithTwo) {
  const ProcessResult run = RunProcess("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                                        "-u", "SDL_VIDEODRIVER", VELMORA_BINARY});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A run that must end with one line on standard error and exit code 2: never
// an abort, never a wait for keys that cannot come. The shell command gets
// the velmora executable as $1 and runs in an empty temporary directory.
struct RefusedRunCase {
  const char* name;
  const char* command;
  const char* reported;
};

std::ostream& operator<<(std::ostream& out, const RefusedRunCase& c) { return out << c.command; }

class RefusedRunTest : public ::testing::TestWithParam<RefusedRunCase> {};

TEST_P(RefusedRunTest, EndsWithOneLineAndExitCodeTwo) {
  TempWorkDir dir;
  // The display cases reach SDL, whose D-Bus library keeps memory to the end
  // of the process; its Wayland library wants a runtime directory to look in.
  const std::string environment =
      "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
      "XDG_RUNTIME_DIR=" +
      dir.path() + " ";
  const ProcessResult run = RunProcess(
      "/bin/sh", {"-c", "export " + environment + "; " + GetParam().command, "sh", VELMORA_BINARY});
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind("velmora: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(GetParam().reported), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    CrashesAndHangs, RefusedRunTest,
    ::testing::Values(
        RefusedRunCase{"KeysFileDirectory", "\"$1\" --headless --keys-file \"$PWD\"",
                       "is a directory"},
        RefusedRunCase{"KeysFileRootInline", "\"$1\" --headless --keys-file=/",
                       "cannot read /: it is a directory"},
        RefusedRunCase{"KeysFileEndless", "\"$1\" --headless --keys-file /dev/zero",
                       "cannot read /dev/zero: longer than 16 MiB"},
        RefusedRunCase{"DeletedCurrentDirectory",
                       "mkdir gone && cd gone && rmdir ../gone && \"$1\" --headless --keys ''",
                       "current directory"},
        RefusedRunCase{"HelpToFullDevice", "\"$1\" --help >/dev/full", "standard output"},
        RefusedRunCase{"VersionToFullDevice", "\"$1\" --version >/dev/full", "standard output"},
        RefusedRunCase{"XServerNotRunning",
                       "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4093 \"$1\"",
                       "DISPLAY=:4093"},
        // Without a runtime directory SDL's Wayland library would complain
        // on its own line before velmora's.
        RefusedRunCase{"XServerNotRunningNoRuntimeDirectory",
                       "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "
                       "DISPLAY=:4093 \"$1\"",
                       "DISPLAY=:4093"},
        RefusedRunCase{"WaylandSocketMissing",
                       "env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY=velmora-no-socket \"$1\"",
                       "WAYLAND_DISPLAY=velmora-no-socket"}),
    [](const auto& info) { return std::string(info.param.name); });

// SDL's invisible drivers are used when asked for by name: the offscreen
// window takes the script's keys up to the program's end.
TEST(CommandLineTest, OffscreenDriverAskedForRuns) {
  TempWorkDir dir;
  const ProcessResult run = RunProcess(
      "/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen",
                       "ASAN_OPTIONS=detect_leaks=0", VELMORA_BINARY, "--keys", "x{Enter}{Enter}S6",
                       "--text-dump", "end.txt"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(ReadTextFile("end.txt").find("cursor"), std::string::npos);
}

// A save that fails in a headless run: the program's error screen as in a
// window, then one line on standard error that names the picture, and exit
// code 3 (the rest of the run as usual), so that a script can tell.
struct FailedSaveCase {
  const char* name;
  const char* drive_answer;
  const char* reported;
};

std::ostream& operator<<(std::ostream& out, const FailedSaveCase& c) { return out << c.name; }

class FailedSaveTest : public ::testing::TestWithParam<FailedSaveCase> {};

TEST_P(FailedSaveTest, EndsWithOneLineNamingThePictureAndExitCodeThree) {
  TempWorkDir dir;
  // The CGA emulation of the VGA (4102 in the options), then a save of
  // PIPPO; the error screen, a key, and the end at the options menu.
  const ProcessResult run =
      Velmora({"--headless", "--drive", "A=.", "--keys",
               std::string("{Enter}{Enter}{Enter}S4102{Enter}{Enter}{Enter}S2") +
                   GetParam().drive_answer + "{Enter}PIPPO{Enter}{Enter} 1{Esc}"});
  EXPECT_EQ(run.exit_code, 3) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind("velmora: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(GetParam().reported), std::string::npos) << run.err;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            0)
      << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, FailedSaveTest,
    ::testing::Values(
        FailedSaveCase{"DriveThatDoesNotExist", "Z", "Z:PIPPO.b11: path not found"},
        FailedSaveCase{"TwoCharacterDriveAnswer", "AB", "PIPPO.b11: the drive answer \"AB\""},
        FailedSaveCase{"DriveAnswerBeyondItsField",
                       "A:\\YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"
                       "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY",
                       "PIPPO.b11: the drive answer \"A:\\YYY"}),
    [](const auto& info) { return std::string(info.param.name); });

// velmora-plot's screen picture in a directory that no longer exists: one
// line of velmora-plot's own that says why, and the exit code of a picture
// that cannot be drawn.
TEST(CommandLineTest, PlotScreenPictureInADeletedDirectorySaysWhyOnce) {
  TempWorkDir dir;
  const ProcessResult run = RunProcess(
      "/bin/sh",
      {"-c", "mkdir gone && cd gone && rmdir ../gone && \"$1\" 'y^2 = x^3 - x' -o \"$2\"", "sh",
       VELMORA_PLOT_BINARY, (std::filesystem::current_path() / "p.png").string()});
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind("velmora-plot: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("current directory"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists("p.png"));
}

}  // namespace
