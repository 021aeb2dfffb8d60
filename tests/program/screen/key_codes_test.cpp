// SPDX-License-Identifier: GPL-3.0-or-later
// The key-code table: every key of the table, letters in either case, keys
// that give KeyOther, and how extended keys are consumed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console/crt.h"
#include "program/screen/screen_kit.h"
#include "support/case_name.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::RunScripted;

struct KeyRow {
  const char* script;
  KeyCode code;
};

void PrintTo(const KeyRow& row, std::ostream* out) {
  *out << "script \"" << row.script << "\" code " << static_cast<int>(row.code);
}

// A test name for a key script: a named key such as "{Alt+F1}" gives
// "Alt_F1", letters and digits stand for themselves (the two cases of a
// letter are two rows), and any other character is named by its byte, as
// punctuation would otherwise collapse to the same "_".
std::string ScriptName(const char* script) {
  const std::string text(script);
  if (text.size() > 2 && text.front() == '{' && text.back() == '}') {
    return CaseName(text.substr(1, text.size() - 2));
  }
  std::string name;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte)) {
      name += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "Byte%02X", byte);
      name += hex;
    }
  }
  return name;
}

struct NameByScript {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return ScriptName(info.param.script);
  }
};

std::vector<KeyRow> AllTableRows() {
  std::vector<KeyRow> rows;
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (int i = 0; i < 10; ++i) rows.push_back({kDigits[i], static_cast<KeyCode>(Key0 + i)});
  static const char* const kUpper[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                       "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                       "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kLower[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                       "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                       "s", "t", "u", "v", "w", "x", "y", "z"};
  for (int i = 0; i < 26; ++i) {
    rows.push_back({kUpper[i], static_cast<KeyCode>(KeyA + i)});
    rows.push_back({kLower[i], static_cast<KeyCode>(KeyA + i)});
  }
  const KeyRow named[] = {
      {" ", KeySpace},        {"{Enter}", KeyEnter},
      {"{Esc}", KeyEsc},      {"{Backspace}", KeyBackspace},
      {"{Up}", KeyUp},        {"{Left}", KeyLeft},
      {"{Right}", KeyRight},  {"{Down}", KeyDown},
      {"{Home}", KeyHome},    {"{PgUp}", KeyPgUp},
      {"{End}", KeyEnd},      {"{PgDn}", KeyPgDn},
      {"{F1}", KeyF1},        {"{F2}", KeyF2},
      {"{F3}", KeyF3},        {"{F4}", KeyF4},
      {"{F5}", KeyF5},        {"{F6}", KeyF6},
      {"{F7}", KeyF7},        {"{F8}", KeyF8},
      {"{F9}", KeyF9},        {"{F10}", KeyF10},
      {"+", KeyPlus},         {"-", KeyMinus},
      {"{Alt+F1}", KeyAltF1}, {"{Alt+F2}", KeyAltF2},
      {"{Alt+F3}", KeyAltF3}, {"{Alt+F4}", KeyAltF4},
      {"{Alt+F5}", KeyAltF5}, {"{Alt+F6}", KeyAltF6},
      {"{Alt+F7}", KeyAltF7}, {"{Alt+F8}", KeyAltF8},
      {"{Alt+F9}", KeyAltF9}, {"{Alt+F10}", KeyAltF10},
  };
  rows.insert(rows.end(), std::begin(named), std::end(named));
  // Everything else is KeyOther.
  const KeyRow other[] = {
      {"{Ins}", KeyOther},       {"{Del}", KeyOther},     {"{Shift+F1}", KeyOther},
      {"{Shift+F10}", KeyOther}, {"{Ctrl+F1}", KeyOther}, {"{Ctrl+F10}", KeyOther},
      {"{Alt+A}", KeyOther},     {"{Alt+S}", KeyOther},   {"{Tab}", KeyOther},
      {".", KeyOther},           {",", KeyOther},         {"*", KeyOther},
      {"/", KeyOther},           {"!", KeyOther},         {"?", KeyOther},
      {"=", KeyOther},           {"{{", KeyOther},        {"\xC3\xA8", KeyOther},  // è
  };
  rows.insert(rows.end(), std::begin(other), std::end(other));
  return rows;
}

class KeyCodeTable : public ::testing::TestWithParam<KeyRow> {};

// The key under test, then a sentinel: the sentinel must be the very next
// code, so nothing of the key may be left over.
TEST_P(KeyCodeTable, GivesItsCodeAndLeavesNothingBehind) {
  const KeyRow row = GetParam();
  KeyCode code = 255, next = 255;
  bool pending_after_key = true;
  RunScripted(std::string(row.script) + "x", [&] {
    code = ReadKeyCode();
    pending_after_key = KeyPressed();
    next = ReadKeyCode();
  });
  EXPECT_EQ(code, row.code) << "key " << row.script;
  EXPECT_FALSE(pending_after_key) << "key " << row.script;
  EXPECT_EQ(next, KeyX) << "key " << row.script;
}

INSTANTIATE_TEST_SUITE_P(EveryKey, KeyCodeTable, ::testing::ValuesIn(AllTableRows()),
                         NameByScript());

TEST(KeyCodeTable, CoversEveryCodeFromZeroToSeventy) {
  std::vector<bool> seen(71, false);
  for (const KeyRow& row : AllTableRows()) seen.at(row.code) = true;
  for (int code = 0; code <= 70; ++code) EXPECT_TRUE(seen[code]) << "code " << code;
}

TEST(ReadKeyCode, F1GivesItsCodeWithNothingLeftInTheKeyboard) {
  KeyCode code = 255;
  bool pending = true;
  RunScripted("{F1}", [&] {
    code = ReadKeyCode();
    pending = KeyPressed();
  });
  EXPECT_EQ(code, KeyF1);
  EXPECT_FALSE(pending);
}

struct PendingScanRow {
  const char* script;
  KeyCode code_of_scan;  // the scan code read as an ordinary character
};

void PrintTo(const PendingScanRow& row, std::ostream* out) {
  *out << "script \"" << row.script << "\" scan code read as "
       << static_cast<int>(row.code_of_scan);
}

class WaitKeyOnExtendedKey : public ::testing::TestWithParam<PendingScanRow> {};

// WaitKey takes only the 0 of an extended key; its scan code arrives at the
// next ReadKeyCode as an ordinary character.
TEST_P(WaitKeyOnExtendedKey, LeavesTheScanCodePending) {
  const PendingScanRow row = GetParam();
  bool pending = false;
  KeyCode code = 255;
  RunScripted(row.script, [&] {
    WaitKey();
    pending = KeyPressed();
    code = ReadKeyCode();
  });
  EXPECT_TRUE(pending);
  EXPECT_EQ(code, row.code_of_scan);
}

INSTANTIATE_TEST_SUITE_P(CursorAndFunctionKeys, WaitKeyOnExtendedKey,
                         ::testing::Values(PendingScanRow{"{Del}", KeyS},      // 83 'S'
                                           PendingScanRow{"{Up}", KeyH},       // 72 'H'
                                           PendingScanRow{"{PgDn}", KeyQ},     // 81 'Q'
                                           PendingScanRow{"{F1}", KeyOther},   // 59 ';'
                                           PendingScanRow{"{Alt+F1}", KeyH}),  // 104 'h'
                         NameByScript());

TEST(WaitKey, ScanCodeLeftPendingSatisfiesTheNextWaitKey) {
  KeyCode code = 255;
  RunScripted("{Up}x", [&] {
    WaitKey();
    WaitKey();
    code = ReadKeyCode();
  });
  EXPECT_EQ(code, KeyX);
}

TEST(WaitKey, ConsumesExactlyOneOrdinaryCharacter) {
  KeyCode code = 255;
  RunScripted("ab", [&] {
    WaitKey();
    code = ReadKeyCode();
  });
  EXPECT_EQ(code, KeyB);
}

}  // namespace

}  // namespace velmora::program
