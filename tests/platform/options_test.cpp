// SPDX-License-Identifier: GPL-3.0-or-later
// The velmora command line: every option, the value forms, and the faults.
#include "platform/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

using Action = vpc::CommandLine::Action;

// The argument list holds only the options, without the program name, so an empty list stands for
// a bare start.
TEST(OptionsTest, NoOptionsRunsTheWindowWithTheDefaults) {
  const vpc::CommandLine line = vpc::ParseCommandLine({});
  EXPECT_EQ(line.action, Action::kRun);
  EXPECT_FALSE(line.config.headless);
  EXPECT_EQ(line.config.adapter, vpc::Adapter::Vga);
  EXPECT_TRUE(line.config.key_script.empty());
  EXPECT_TRUE(line.config.drives.empty());
}

// Values are given in both forms, as the next argument and after an equals sign. In "--drive=D=/"
// the first "=" ends the option name and the second parts the letter from the directory, giving D
// mapped to "/".
TEST(OptionsTest, EveryRunOptionLandsInTheConfiguration) {
  testing_vpc::TempWorkDir dir;
  const vpc::CommandLine line = vpc::ParseCommandLine(
      {"--headless", "--keys", "1{Enter}", "--text-dump", "t.txt", "--screenshot=s.png",
       "--print-command", "lpr", "--adapter", "herc", "--drive", "a=" + dir.path(), "--drive=D=/"});
  // A refused line stops the test here and prints the parser's message, since the configuration
  // checks below mean something only for a run.
  ASSERT_EQ(line.action, Action::kRun) << line.error;
  EXPECT_TRUE(line.config.headless);
  EXPECT_EQ(line.config.key_script, "1{Enter}");
  EXPECT_EQ(line.config.text_dump_path, "t.txt");
  EXPECT_EQ(line.config.screenshot_path, "s.png");
  EXPECT_EQ(line.config.print_command, "lpr");
  EXPECT_EQ(line.config.adapter, vpc::Adapter::Herc);
  // Comparing the whole map also catches an extra drive, and it shows that the lower-case "a" is
  // stored under 'A'.
  EXPECT_EQ(line.config.drives, (std::map<char, std::string>{{'A', dir.path()}, {'D', "/"}}));
}

TEST(OptionsTest, KeysFileIsReadWhole) {
  testing_vpc::TempWorkDir dir;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the parser opens it. A named stream could still hold the text in its buffer.
  std::ofstream("keys.txt") << "12{Enter}\n{Esc}\n";
  const vpc::CommandLine line = vpc::ParseCommandLine({"--headless", "--keys-file", "keys.txt"});
  ASSERT_EQ(line.action, Action::kRun) << line.error;
  EXPECT_EQ(line.config.key_script, "12{Enter}\n{Esc}\n");
}

TEST(OptionsTest, EveryAdapterName) {
  const std::pair<const char*, vpc::Adapter> names[] = {
      {"cga", vpc::Adapter::Cga},         {"mcga", vpc::Adapter::Mcga},
      {"ega", vpc::Adapter::Ega},         {"ega64", vpc::Adapter::Ega64},
      {"egamono", vpc::Adapter::EgaMono}, {"herc", vpc::Adapter::Herc},
      {"att400", vpc::Adapter::Att400},   {"vga", vpc::Adapter::Vga},
      {"pc3270", vpc::Adapter::Pc3270},   {"ibm8514", vpc::Adapter::Ibm8514},
  };
  for (auto [name, adapter] : names) {
    const vpc::CommandLine line = vpc::ParseCommandLine({"--adapter", name});
    EXPECT_EQ(line.action, Action::kRun) << name;
    EXPECT_EQ(line.config.adapter, adapter) << name;
  }
}

// Help and version are reported even when a run option comes before them.
TEST(OptionsTest, HelpAndVersion) {
  EXPECT_EQ(vpc::ParseCommandLine({"--help"}).action, Action::kHelp);
  EXPECT_EQ(vpc::ParseCommandLine({"--headless", "-h"}).action, Action::kHelp);
  EXPECT_EQ(vpc::ParseCommandLine({"--headless", "--version"}).action, Action::kVersion);
  const std::string help = vpc::HelpText();
  // The space after "--keys" matters: without it the search would also succeed on "--keys-file"
  // alone.
  for (const char* option : {"--headless", "--keys ", "--keys-file", "--text-dump", "--screenshot",
                             "--print-command", "--adapter", "--drive", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

struct BadLine {
  std::vector<std::string> args;
  const char* message_part;
};

// GoogleTest finds this operator through the type of its argument and uses it to show the
// arguments of a failing row; otherwise it would print raw bytes.
std::ostream& operator<<(std::ostream& out, const BadLine& bad) {
  for (const std::string& arg : bad.args) out << arg << ' ';
  return out;
}

class BadOptionsTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadOptionsTest, RefusedWithOneLine) {
  const vpc::CommandLine line = vpc::ParseCommandLine(GetParam().args);
  EXPECT_EQ(line.action, Action::kError);
  // Only a part of the message is compared, so the wording around it can change without touching
  // the rows.
  EXPECT_NE(line.error.find(GetParam().message_part), std::string::npos) << line.error;
  EXPECT_EQ(line.error.find('\n'), std::string::npos);
}

// Each row becomes a test of its own, numbered by its position, so a row put in the middle
// renumbers those after it. The drive rows differ in what is at fault: "AB" and "1" are not single
// letters, "A=" lacks a directory, and "A" with "a" counts as one drive given twice.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadOptionsTest,
    ::testing::Values(
        BadLine{{"--frobnicate"}, "unknown option --frobnicate"},
        BadLine{{"-x"}, "unknown option -x"}, BadLine{{"file.txt"}, "takes no arguments"},
        BadLine{{"--keys"}, "--keys needs a value"},
        BadLine{{"--headless", "--text-dump"}, "--text-dump needs a value"},
        BadLine{{"--screenshot="}, "non-empty"}, BadLine{{"--headless=yes"}, "takes no value"},
        BadLine{{"--keys", "a", "--keys-file", "k"}, "once"},
        BadLine{{"--keys-file", "/no/such/keys"}, "cannot read /no/such/keys"},
        BadLine{{"--adapter", "svga"}, "unknown adapter svga"},
        BadLine{{"--drive", "AB=/tmp"}, "expected X=DIR"},
        BadLine{{"--drive", "1=/tmp"}, "expected X=DIR"},
        BadLine{{"--drive", "A="}, "expected X=DIR"}, BadLine{{"--drive", "C=/tmp"}, "C:"},
        BadLine{{"--drive", "A=/tmp", "--drive", "a=/"}, "mapped twice"},
        BadLine{{"--drive", "B=/no/such/dir"}, "not a directory"}));

}  // namespace
