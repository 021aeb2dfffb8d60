// SPDX-License-Identifier: GPL-3.0-or-later
// The PC key table: what a press with Shift, Ctrl or Alt delivers, above all
// the combinations that a program must not take for the plain key.
#include "platform/keyboard/key_map.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"

namespace vpc {
namespace {

using Kind = KeyDelivery::Kind;

std::string Ext(int scan) { return std::string{'\0', char(scan)}; }

constexpr KeyModifiers kPlain{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};

struct PressCase {
  const char* key;
  KeyModifiers modifiers;
  Kind kind;
  std::string chars;
};

std::ostream& operator<<(std::ostream& out, const PressCase& c) {
  return out << (c.modifiers.alt ? "Alt+" : "") << (c.modifiers.ctrl ? "Ctrl+" : "")
             << (c.modifiers.shift ? "Shift+" : "") << (*c.key ? c.key : "(a key the table lacks)");
}

class KeyPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPressTest, DeliversWhatAPcKeyboardDelivers) {
  const KeyDelivery delivery = PcKeyPress(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(delivery.kind, GetParam().kind);
  EXPECT_EQ(delivery.chars, GetParam().chars);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, KeyPressTest,
    ::testing::Values(
        // Alt with the digit row: 0 and 120 ... 131, never the digit.
        PressCase{"1", kAlt, Kind::kChars, Ext(120)}, PressCase{"5", kAlt, Kind::kChars, Ext(124)},
        PressCase{"7", kAlt, Kind::kChars, Ext(126)}, PressCase{"9", kAlt, Kind::kChars, Ext(128)},
        PressCase{"0", kAlt, Kind::kChars, Ext(129)}, PressCase{"-", kAlt, Kind::kChars, Ext(130)},
        PressCase{"=", kAlt, Kind::kChars, Ext(131)},
        // Ctrl with a digit: nothing, except Ctrl+2 (0 and 3) and Ctrl+6 (RS).
        PressCase{"1", kCtrl, Kind::kNothing, ""}, PressCase{"3", kCtrl, Kind::kNothing, ""},
        PressCase{"2", kCtrl, Kind::kChars, Ext(3)}, PressCase{"6", kCtrl, Kind::kChars, "\x1E"},
        PressCase{"-", kCtrl, Kind::kChars, "\x1F"},
        // Enter and Esc with a modifier.
        PressCase{"Enter", kCtrl, Kind::kChars, "\n"},
        PressCase{"Enter", kAlt, Kind::kChars, Ext(0x1C)},
        PressCase{"Enter", kShift, Kind::kChars, "\r"},
        PressCase{"Esc", kAlt, Kind::kChars, Ext(0x01)},
        PressCase{"Esc", kCtrl, Kind::kChars, "\x1B"},
        PressCase{"Backspace", kCtrl, Kind::kChars, "\x7F"},
        PressCase{"Backspace", kAlt, Kind::kChars, Ext(0x0E)},
        PressCase{"Tab", kShift, Kind::kChars, Ext(0x0F)},
        PressCase{"Space", kAlt, Kind::kChars, " "},
        // The cursor block with Ctrl and Alt has codes of its own.
        PressCase{"Left", kCtrl, Kind::kChars, Ext(0x73)},
        PressCase{"Up", kAlt, Kind::kChars, Ext(0x98)},
        PressCase{"Up", kShift, Kind::kChars, Ext(72)},
        // Letters and function keys as before.
        PressCase{"A", kAlt, Kind::kChars, Ext(30)}, PressCase{"M", kCtrl, Kind::kChars, "\r"},
        PressCase{"Z", kCtrl, Kind::kChars, "\x1A"}, PressCase{"F1", kShift, Kind::kChars, Ext(84)},
        PressCase{"F10", kAlt, Kind::kChars, Ext(113)},
        // Alt outranks Ctrl, Ctrl outranks Shift.
        PressCase{"1", {.ctrl = true, .alt = true}, Kind::kChars, Ext(120)},
        PressCase{"F1", {.shift = true, .ctrl = true}, Kind::kChars, Ext(94)},
        // Plain and shifted printable keys type their character through text input.
        PressCase{"1", kPlain, Kind::kText, ""}, PressCase{"A", kShift, Kind::kText, ""},
        PressCase{"Space", kPlain, Kind::kText, ""},
        // A key the table lacks: text alone, nothing with Ctrl or Alt.
        PressCase{"", kPlain, Kind::kText, ""}, PressCase{"F11", kShift, Kind::kText, ""},
        PressCase{"", kAlt, Kind::kNothing, ""}, PressCase{"", kCtrl, Kind::kNothing, ""}),
    NameByPrintout());

TEST(KeyNameTest, TheTableNamesItsKeysAndNoOthers) {
  for (const char* name :
       {"Enter", "Esc", "Tab", "Space", "Del", "F1", "F10", "A", "Z", "0", "=", "[", "\\", "/"})
    EXPECT_TRUE(IsPcKeyName(name)) << name;
  for (const char* name : {"", "F11", "F0", "a", "enter", "+", "Alt+1", "AB"})
    EXPECT_FALSE(IsPcKeyName(name)) << name;
}

TEST(KeyTextTest, TextBecomesCodePage437Characters) {
  EXPECT_EQ(PcCharsOfText("a"), "a");
  EXPECT_EQ(PcCharsOfText("è"), "\x8A");
  EXPECT_EQ(PcCharsOfText("ò+"), "\x95+");
  EXPECT_EQ(PcCharsOfText("€"), "");  // no code page 437 form
  EXPECT_EQ(PcCharsOfText("\x7F"), "");
}

}  // namespace
}  // namespace vpc
