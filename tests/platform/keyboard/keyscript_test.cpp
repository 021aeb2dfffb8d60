// SPDX-License-Identifier: GPL-3.0-or-later
// Key script parsing: every named key, literal characters, actions, and the
// faults that refuse a script with their character offsets.
#include "platform/keyboard/keyscript.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace vpc {
namespace {

using Kind = ScriptStep::Kind;

// The list of two characters keeps the leading zero, which would end the text if it were given as
// a C string.
std::string Ext(int scan) { return std::string{'\0', char(scan)}; }

// The name is written without braces. The characters are what the program reads for the key: one,
// or a zero and a scan code for an extended key.
struct NamedKeyCase {
  std::string name;
  std::string chars;
};

std::ostream& operator<<(std::ostream& out, const NamedKeyCase& c) {
  return out << "{" << c.name << "}";
}

class NamedKeyTest : public ::testing::TestWithParam<NamedKeyCase> {};

TEST_P(NamedKeyTest, BracedNameTypesItsCharacters) {
  const NamedKeyCase& c = GetParam();
  const KeyScript script = ParseKeyScript("{" + c.name + "}");
  // The message is evaluated only if the check fails, and then there is an error to read. Stopping
  // here and at the size check keeps steps[0] from being read in an empty list.
  ASSERT_FALSE(script.error) << script.error->message;
  ASSERT_EQ(script.steps.size(), 1u);
  // The outer parentheses are needed because the macro would take the comma inside the braces as
  // the end of its argument.
  EXPECT_EQ(script.steps[0], (ScriptStep{Kind::kKey, c.chars}));
}

// The table joins 14 plain keys, 40 function keys, 26 letters with Alt and with Ctrl, 12 digit row
// keys and 17 single combinations, 135 cases in all. Regular groups come from loops and irregular
// codes are written out.
std::vector<NamedKeyCase> AllNamedKeys() {
  std::vector<NamedKeyCase> cases = {
      {"Enter", "\r"},   {"Esc", "\x1B"},   {"Backspace", "\b"}, {"Tab", "\t"},
      {"Up", Ext(72)},   {"Down", Ext(80)}, {"Left", Ext(75)},   {"Right", Ext(77)},
      {"Home", Ext(71)}, {"End", Ext(79)},  {"PgUp", Ext(73)},   {"PgDn", Ext(81)},
      {"Ins", Ext(82)},  {"Del", Ext(83)},
  };
  // Each modifier has its own run of ten consecutive codes, given by the code of F1: 59 to 68
  // plain, 84 to 93 with Shift, 94 to 103 with Ctrl and 104 to 113 with Alt.
  const struct {
    const char* prefix;
    int f1_scan;
  } rows[] = {{"", 59}, {"Shift+", 84}, {"Ctrl+", 94}, {"Alt+", 104}};
  for (auto row : rows) {
    for (int n = 1; n <= 10; ++n) {
      // Ctrl+F3 gets 94 + 3 - 1 = 96.
      cases.push_back(
          {std::string(row.prefix) + "F" + std::to_string(n), Ext(row.f1_scan + n - 1)});
    }
  }
  // The letters stand in keyboard order, matched by position with the scan codes below, so both
  // lists must change together. The codes jump between keyboard rows: P is 25 and A is 30, L is 38
  // and Z is 44.
  const char* letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const int scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (int i = 0; i < 26; ++i) {
    // One pass adds two unrelated letters. Alt follows the keyboard order and Ctrl the alphabet: i
    // = 0 adds Alt+Q with scan code 16 and Ctrl+A with character 1.
    cases.push_back({std::string("Alt+") + letters[i], Ext(scans[i])});
    cases.push_back({std::string("Ctrl+") + char('A' + i), std::string(1, char(i + 1))});
  }
  // Alt with the digit row 1 ... 9 0 - = is 0 and 120 ... 131.
  const char* digit_row = "1234567890-=";
  // The position gives the code, so Alt+1 is 120, Alt+0 is 129 and Alt+= is 131.
  for (int i = 0; i < 12; ++i) cases.push_back({std::string("Alt+") + digit_row[i], Ext(120 + i)});
  // These combinations follow no run of codes. Some give a single control character, others a zero
  // and a scan code, and Shift+Up gives the same as Up alone.
  const std::vector<NamedKeyCase> combinations = {
      {"Ctrl+Enter", "\n"},         {"Alt+Enter", Ext(0x1C)},   {"Shift+Enter", "\r"},
      {"Alt+Esc", Ext(0x01)},       {"Ctrl+Esc", "\x1B"},       {"Ctrl+2", Ext(3)},
      {"Ctrl+6", "\x1E"},           {"Ctrl+-", "\x1F"},         {"Ctrl+[", "\x1B"},
      {"Alt+Backspace", Ext(0x0E)}, {"Ctrl+Backspace", "\x7F"}, {"Shift+Tab", Ext(0x0F)},
      {"Alt+Space", " "},           {"Shift+Up", Ext(72)},      {"Ctrl+Left", Ext(0x73)},
      {"Alt+Del", Ext(0xA3)},       {"Alt+/", Ext(0x35)},
  };
  cases.insert(cases.end(), combinations.begin(), combinations.end());
  return cases;
}

// gtest accepts only letters, digits and underscores in a test name and wants each one unique,
// while names such as Alt+- and Alt+= differ in nothing but a sign.
INSTANTIATE_TEST_SUITE_P(EveryKey, NamedKeyTest, ::testing::ValuesIn(AllNamedKeys()),
                         [](const auto& info) { return DistinctCaseName(info.param.name); });

// The steps are listed in playing order. An empty list is a valid result, as for the empty script.
struct ScriptCase {
  const char* script;
  std::vector<ScriptStep> steps;
};

std::ostream& operator<<(std::ostream& out, const ScriptCase& c) {
  return out << '"' << c.script << '"';
}

class WellFormedScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(WellFormedScriptTest, GivesTheseSteps) {
  const KeyScript script = ParseKeyScript(GetParam().script);
  ASSERT_FALSE(script.error) << script.error->message;
  EXPECT_EQ(script.steps, GetParam().steps);
}

// A doubled brace stands for one literal brace and starts no name, so "{{Enter}" types seven
// characters. A closing brace alone is literal too. The argument of an action runs to its closing
// brace, with slashes and spaces kept, and {during:} takes a key name as well as a single
// character.
INSTANTIATE_TEST_SUITE_P(
    Scripts, WellFormedScriptTest,
    ::testing::Values(
        ScriptCase{"", {}},
        ScriptCase{"aZ 1",
                   {{Kind::kKey, "a"}, {Kind::kKey, "Z"}, {Kind::kKey, " "}, {Kind::kKey, "1"}}},
        // UTF-8 characters become their code page 437 bytes.
        ScriptCase{"è╔", {{Kind::kKey, "\x8A"}, {Kind::kKey, "\xC9"}}},
        ScriptCase{"{{", {{Kind::kKey, "{"}}},
        ScriptCase{"{{Enter}",
                   {{Kind::kKey, "{"},
                    {Kind::kKey, "E"},
                    {Kind::kKey, "n"},
                    {Kind::kKey, "t"},
                    {Kind::kKey, "e"},
                    {Kind::kKey, "r"},
                    {Kind::kKey, "}"}}},
        ScriptCase{"}", {{Kind::kKey, "}"}}},
        // Line breaks only lay the script out.
        ScriptCase{"a\nb\r\n", {{Kind::kKey, "a"}, {Kind::kKey, "b"}}},
        ScriptCase{"{text:out/a b.txt}x", {{Kind::kTextDump, "out/a b.txt"}, {Kind::kKey, "x"}}},
        ScriptCase{"{shot:s.png}", {{Kind::kScreenshot, "s.png"}}},
        ScriptCase{"{during:Esc}", {{Kind::kDuringKey, "\x1B"}}},
        ScriptCase{"{during:F3}", {{Kind::kDuringKey, Ext(61)}}},
        ScriptCase{"{during:q}", {{Kind::kDuringKey, "q"}}},
        ScriptCase{"{during:ò}", {{Kind::kDuringKey, "\x95"}}},
        ScriptCase{"{during:1}", {{Kind::kDuringKey, "1"}}},
        ScriptCase{"{during:Alt+1}", {{Kind::kDuringKey, Ext(120)}}},
        ScriptCase{"1{Enter}{during:Esc}{text:t}",
                   {{Kind::kKey, "1"},
                    {Kind::kKey, "\r"},
                    {Kind::kDuringKey, "\x1B"},
                    {Kind::kTextDump, "t"}}}));

// The offset counts from zero and marks where the fault is reported. The message part need only
// occur somewhere in the message, so most rows give just its telling words.
struct MalformedCase {
  const char* script;
  size_t offset;
  const char* message_part;
};

std::ostream& operator<<(std::ostream& out, const MalformedCase& c) {
  return out << '"' << c.script << '"';
}

class MalformedScriptTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScriptTest, IsRefusedAtItsPosition) {
  const KeyScript script = ParseKeyScript(GetParam().script);
  ASSERT_TRUE(script.error);
  // A faulty script is refused whole: the steps before the fault are not handed out.
  EXPECT_TRUE(script.steps.empty());
  EXPECT_EQ(script.error->offset, GetParam().offset);
  EXPECT_NE(script.error->message.find(GetParam().message_part), std::string::npos)
      << script.error->message;
  // The description counts characters from one, so offset 2 reads "character 3:". Comparing the
  // position found with the length of "key script, ", which is 12, requires the number to stand
  // right behind a prefix of that length.
  EXPECT_EQ(DescribeScriptError(*script.error)
                .find("character " + std::to_string(GetParam().offset + 1) + ":"),
            std::string("key script, ").size());
}

// A fault in a name or action is reported at its opening brace, as in "xy{}" at 2. A malformed
// byte is reported at its own place, even inside braces: in "{text:\xC3}" it follows six
// characters, so the offset is 6.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedScriptTest,
    ::testing::Values(
        MalformedCase{"ab{Enter", 2, "without '}'"}, MalformedCase{"{Foo}", 0, "unknown key {Foo}"},
        MalformedCase{"xy{}", 2, "unknown key {}"}, MalformedCase{"{enter}", 0, "unknown key"},
        MalformedCase{"{F11}", 0, "unknown key"}, MalformedCase{"{F0}", 0, "unknown key"},
        MalformedCase{"{Alt+F11}", 0, "unknown key"}, MalformedCase{"{Alt+a}", 0, "unknown key"},
        MalformedCase{"{Ctrl+Alt+1}", 0, "unknown key"},
        // Combinations a PC keyboard delivers nothing for.
        MalformedCase{"x{Ctrl+1}", 1, "delivers nothing"},
        MalformedCase{"{Ctrl+=}", 0, "delivers nothing"},
        MalformedCase{"{during:Ctrl+7}", 0, "delivers nothing"},
        // Keys that only type their character.
        MalformedCase{"{A}", 0, "unknown key {A}"}, MalformedCase{"{Space}", 0, "unknown key"},
        MalformedCase{"{Shift+5}", 0, "write the character"},
        MalformedCase{"{Shift+A}", 0, "write the character"},
        // Offsets count characters, not bytes: è is two bytes.
        MalformedCase{"èè{Nope}", 2, "unknown key"}, MalformedCase{"a€", 1, "not in code page 437"},
        MalformedCase{"ab\tc", 2, "control character"},
        MalformedCase{"a\xFF", 1, "malformed UTF-8"},
        MalformedCase{"{text:\xC3}", 6, "malformed UTF-8"},
        MalformedCase{"{text:}", 0, "needs a file name"},
        MalformedCase{"x{shot:}", 1, "needs a file name"},
        MalformedCase{"{during:}", 0, "{during:KEY}"},
        MalformedCase{"{during:ab}", 0, "{during:KEY}"},
        MalformedCase{"{during:€}", 0, "not in code page 437"},
        MalformedCase{"{wait:1}", 0, "unknown action"},
        // The first fault is the one reported.
        MalformedCase{"{Enter}{X}{Y}", 7, "unknown key {X}"}));

}  // namespace
}  // namespace vpc
