// SPDX-License-Identifier: GPL-3.0-or-later
// Window key events -> PC characters, as a PC keyboard delivers them, and
// which key presses let the text that follows them be typed.
#include "platform/display/key_map_sdl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"

namespace {

std::string Ext(int scan) { return std::string{'\0', char(scan)}; }

struct KeyCase {
  SDL_Keycode key;
  Uint16 modifiers;
  std::string chars;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << SDL_GetKeyName(c.key) << " mod " << c.modifiers;
}

class KeyDownTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDownTest, DeliversThePcCharacters) {
  EXPECT_EQ(vpc::PcCharsOfKeyDown(GetParam().key, GetParam().modifiers), GetParam().chars);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownTest,
    ::testing::Values(
        KeyCase{SDLK_RETURN, 0, "\r"}, KeyCase{SDLK_KP_ENTER, 0, "\r"},
        KeyCase{SDLK_ESCAPE, 0, "\x1B"}, KeyCase{SDLK_BACKSPACE, 0, "\b"},
        KeyCase{SDLK_TAB, 0, "\t"}, KeyCase{SDLK_UP, 0, Ext(72)}, KeyCase{SDLK_LEFT, 0, Ext(75)},
        KeyCase{SDLK_RIGHT, 0, Ext(77)}, KeyCase{SDLK_DOWN, 0, Ext(80)},
        KeyCase{SDLK_HOME, 0, Ext(71)}, KeyCase{SDLK_END, 0, Ext(79)},
        KeyCase{SDLK_PAGEUP, 0, Ext(73)}, KeyCase{SDLK_PAGEDOWN, 0, Ext(81)},
        KeyCase{SDLK_INSERT, 0, Ext(82)}, KeyCase{SDLK_DELETE, 0, Ext(83)},
        // The keypad with Num Lock off moves the cursor; with it on it types digits (as text).
        KeyCase{SDLK_KP_8, 0, Ext(72)}, KeyCase{SDLK_KP_PERIOD, 0, Ext(83)},
        KeyCase{SDLK_KP_8, KMOD_NUM, ""}, KeyCase{SDLK_F1, 0, Ext(59)},
        KeyCase{SDLK_F10, 0, Ext(68)}, KeyCase{SDLK_F1, KMOD_LSHIFT, Ext(84)},
        KeyCase{SDLK_F10, KMOD_RSHIFT, Ext(93)}, KeyCase{SDLK_F1, KMOD_LCTRL, Ext(94)},
        KeyCase{SDLK_F10, KMOD_RCTRL, Ext(103)}, KeyCase{SDLK_F1, KMOD_LALT, Ext(104)},
        KeyCase{SDLK_F10, KMOD_LALT, Ext(113)}, KeyCase{SDLK_F11, 0, ""},
        KeyCase{SDLK_a, KMOD_LCTRL, "\x01"}, KeyCase{SDLK_h, KMOD_RCTRL, "\x08"},
        KeyCase{SDLK_z, KMOD_LCTRL, "\x1A"},
        // Ctrl+[ is Esc, like Ctrl+H Backspace and Ctrl+M Enter.
        KeyCase{SDLK_m, KMOD_LCTRL, "\r"}, KeyCase{SDLK_LEFTBRACKET, KMOD_LCTRL, "\x1B"},
        KeyCase{SDLK_BACKSLASH, KMOD_RCTRL, "\x1C"}, KeyCase{SDLK_RIGHTBRACKET, KMOD_LCTRL, "\x1D"},
        KeyCase{SDLK_LEFTBRACKET, 0, ""}, KeyCase{SDLK_a, KMOD_LALT, Ext(30)},
        KeyCase{SDLK_q, KMOD_LALT, Ext(16)}, KeyCase{SDLK_m, KMOD_LALT, Ext(50)},
        // Plain letters come as text; AltGr (right Alt) types characters.
        KeyCase{SDLK_a, 0, ""}, KeyCase{SDLK_a, KMOD_LSHIFT, ""}, KeyCase{SDLK_q, KMOD_RALT, ""},
        KeyCase{SDLK_1, 0, ""}, KeyCase{SDLK_SPACE, 0, ""}, KeyCase{SDLK_LSHIFT, KMOD_LSHIFT, ""},
        // Combinations deliver their own codes, never the plain key: Alt with
        // the digit row 0 and 120 ... 131, Ctrl+Enter a line feed, Alt+Enter
        // and Alt+Esc extended codes, Ctrl with most digits nothing.
        KeyCase{SDLK_1, KMOD_LALT, Ext(120)}, KeyCase{SDLK_3, KMOD_LALT, Ext(122)},
        KeyCase{SDLK_6, KMOD_LALT, Ext(125)}, KeyCase{SDLK_0, KMOD_LALT, Ext(129)},
        KeyCase{SDLK_MINUS, KMOD_LALT, Ext(130)}, KeyCase{SDLK_EQUALS, KMOD_LALT, Ext(131)},
        KeyCase{SDLK_RETURN, KMOD_LCTRL, "\n"}, KeyCase{SDLK_KP_ENTER, KMOD_RCTRL, "\n"},
        KeyCase{SDLK_RETURN, KMOD_LALT, Ext(0x1C)}, KeyCase{SDLK_ESCAPE, KMOD_LALT, Ext(0x01)},
        KeyCase{SDLK_1, KMOD_LCTRL, ""}, KeyCase{SDLK_2, KMOD_LCTRL, Ext(3)},
        KeyCase{SDLK_6, KMOD_RCTRL, "\x1E"}, KeyCase{SDLK_LEFT, KMOD_LCTRL, Ext(0x73)},
        KeyCase{SDLK_KP_4, KMOD_LCTRL, Ext(0x73)}, KeyCase{SDLK_TAB, KMOD_LSHIFT, Ext(0x0F)},
        // AltGr arriving as Ctrl with right Alt types characters, as AltGr alone does.
        KeyCase{SDLK_1, KMOD_LCTRL | KMOD_RALT, ""}),
    NameByPrintout());

// A key press decides whether the text that SDL sends after it is typed: a
// Ctrl or left-Alt combination never types its bare character.
TEST(KeyTextTest, OnlyPressesWithoutCtrlOrAltTypeTheirText) {
  EXPECT_FALSE(vpc::KeyDownTypesText(SDLK_x, KMOD_LALT));
  EXPECT_FALSE(vpc::KeyDownTypesText(SDLK_F2, KMOD_LALT));
  EXPECT_TRUE(vpc::KeyDownTypesText(SDLK_x, 0));
  EXPECT_TRUE(vpc::KeyDownTypesText(SDLK_x, KMOD_LSHIFT));
  EXPECT_FALSE(vpc::KeyDownTypesText(SDLK_x, KMOD_LCTRL));
  EXPECT_TRUE(vpc::KeyDownTypesText(SDLK_x, KMOD_RALT));
  // Alt+1, Alt+5, Ctrl+1: SDL also sends the digit as text; it is not typed.
  EXPECT_FALSE(vpc::KeyDownTypesText(SDLK_1, KMOD_LALT));
  EXPECT_FALSE(vpc::KeyDownTypesText(SDLK_5, KMOD_LALT));
  EXPECT_FALSE(vpc::KeyDownTypesText(SDLK_1, KMOD_LCTRL));
  EXPECT_TRUE(vpc::KeyDownTypesText(SDLK_1, 0));
  // A key of the host's layout that the PC table lacks (è on an Italian keyboard).
  EXPECT_TRUE(vpc::KeyDownTypesText(0xE8, 0));
  EXPECT_FALSE(vpc::KeyDownTypesText(0xE8, KMOD_LALT));
  EXPECT_TRUE(vpc::KeyDownTypesText(0xE8, KMOD_RALT | KMOD_LCTRL));
  EXPECT_TRUE(vpc::KeyDownTypesText(SDLK_KP_5, KMOD_NUM));
}

TEST(KeyNameTest, WindowKeysAreNamedAsInThePcTable) {
  EXPECT_EQ(vpc::PcKeyName(SDLK_a, 0), "A");
  EXPECT_EQ(vpc::PcKeyName(SDLK_7, 0), "7");
  EXPECT_EQ(vpc::PcKeyName(SDLK_BACKSLASH, 0), "\\");
  EXPECT_EQ(vpc::PcKeyName(SDLK_KP_ENTER, 0), "Enter");
  EXPECT_EQ(vpc::PcKeyName(SDLK_KP_7, 0), "Home");
  EXPECT_EQ(vpc::PcKeyName(SDLK_KP_7, KMOD_NUM), "");
  EXPECT_EQ(vpc::PcKeyName(SDLK_F10, 0), "F10");
  EXPECT_EQ(vpc::PcKeyName(SDLK_F11, 0), "");
  EXPECT_EQ(vpc::PcKeyName(SDLK_PLUS, 0), "");
}

}  // namespace
