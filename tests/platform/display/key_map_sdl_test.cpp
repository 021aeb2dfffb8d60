// Window key events -> PC characters, as a PC keyboard delivers them.
#include "platform/display/key_map_sdl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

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
        KeyCase{SDLK_1, 0, ""}, KeyCase{SDLK_SPACE, 0, ""}, KeyCase{SDLK_LSHIFT, KMOD_LSHIFT, ""}));

TEST(KeyTextTest, TextBecomesCodePage437Characters) {
  EXPECT_EQ(vpc::PcCharsOfText("a"), "a");
  EXPECT_EQ(vpc::PcCharsOfText("è"), "\x8A");
  EXPECT_EQ(vpc::PcCharsOfText("ò+"), "\x95+");
  EXPECT_EQ(vpc::PcCharsOfText("€"), "");  // no code page 437 form
  EXPECT_EQ(vpc::PcCharsOfText("\x7F"), "");
}

TEST(KeyTextTest, OnlyAltLetterKeysRepeatThemselvesAsText) {
  EXPECT_TRUE(vpc::KeyDownSuppliesText(SDLK_x, KMOD_LALT));
  EXPECT_TRUE(vpc::KeyDownSuppliesText(SDLK_F2, KMOD_LALT));
  EXPECT_FALSE(vpc::KeyDownSuppliesText(SDLK_x, 0));
  EXPECT_FALSE(vpc::KeyDownSuppliesText(SDLK_x, KMOD_LCTRL));
  EXPECT_FALSE(vpc::KeyDownSuppliesText(SDLK_x, KMOD_RALT));
}

}  // namespace
