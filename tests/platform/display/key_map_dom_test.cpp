// SPDX-License-Identifier: GPL-3.0-or-later
// Browser key events -> PC characters: each press typed in the web page
// delivers what the same press delivers in the SDL window (its key press and
// the text SDL sends after it), and that is what a PC keyboard delivers.
#include "platform/display/key_map_dom.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/display/key_map_sdl.h"
#include "support/case_name.h"

namespace {

using vpc::KeyModifiers;

std::string Ext(int scan) { return std::string{'\0', char(scan)}; }

constexpr KeyModifiers kPlain{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kShiftAlt{.shift = true, .alt = true};

struct SamePress {
  const char* what;
  // In the window: SDL's key and modifiers, and the text SDL sends after the press.
  SDL_Keycode sdl_key;
  Uint16 sdl_modifiers;
  const char* sdl_text;
  // In the page: the KeyboardEvent's code and key, and the modifiers the canvas
  // hands on (AltGr and the right Alt count as none, as in the window).
  const char* code;
  const char* key;
  KeyModifiers modifiers;
  // What both deliver.
  std::string chars;
};

void PrintTo(const SamePress& row, std::ostream* out) { *out << row.what; }

// What the SDL window puts into the keyboard for the press and its text.
std::string WindowChars(const SamePress& c) {
  std::string chars = vpc::PcCharsOfKeyDown(c.sdl_key, c.sdl_modifiers);
  if (vpc::KeyDownTypesText(c.sdl_key, c.sdl_modifiers)) chars += vpc::PcCharsOfText(c.sdl_text);
  return chars;
}

class PageAndWindow : public ::testing::TestWithParam<SamePress> {};

TEST_P(PageAndWindow, DeliverTheSamePcCharacters) {
  const SamePress& c = GetParam();
  EXPECT_EQ(vpc::PcCharsOfDomKey(c.code, c.key, c.modifiers), c.chars) << "in the page";
  EXPECT_EQ(WindowChars(c), c.chars) << "in the window";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageAndWindow,
    ::testing::Values(
        SamePress{"Enter", SDLK_RETURN, 0, "", "Enter", "Enter", kPlain, "\r"},
        SamePress{"keypad Enter", SDLK_KP_ENTER, 0, "", "NumpadEnter", "Enter", kPlain, "\r"},
        SamePress{"Esc", SDLK_ESCAPE, 0, "", "Escape", "Escape", kPlain, "\x1B"},
        SamePress{"Backspace", SDLK_BACKSPACE, 0, "", "Backspace", "Backspace", kPlain, "\b"},
        SamePress{"Tab", SDLK_TAB, 0, "", "Tab", "Tab", kPlain, "\t"},
        SamePress{"Shift Tab", SDLK_TAB, KMOD_LSHIFT, "", "Tab", "Tab", kShift, Ext(0x0F)},
        SamePress{"Up", SDLK_UP, 0, "", "ArrowUp", "ArrowUp", kPlain, Ext(72)},
        SamePress{"Down", SDLK_DOWN, 0, "", "ArrowDown", "ArrowDown", kPlain, Ext(80)},
        SamePress{"Left", SDLK_LEFT, 0, "", "ArrowLeft", "ArrowLeft", kPlain, Ext(75)},
        SamePress{"Right", SDLK_RIGHT, 0, "", "ArrowRight", "ArrowRight", kPlain, Ext(77)},
        SamePress{"Ctrl Left", SDLK_LEFT, KMOD_LCTRL, "", "ArrowLeft", "ArrowLeft", kCtrl,
                  Ext(0x73)},
        SamePress{"Home", SDLK_HOME, 0, "", "Home", "Home", kPlain, Ext(71)},
        SamePress{"End", SDLK_END, 0, "", "End", "End", kPlain, Ext(79)},
        SamePress{"PgUp", SDLK_PAGEUP, 0, "", "PageUp", "PageUp", kPlain, Ext(73)},
        SamePress{"PgDn", SDLK_PAGEDOWN, 0, "", "PageDown", "PageDown", kPlain, Ext(81)},
        SamePress{"Ins", SDLK_INSERT, 0, "", "Insert", "Insert", kPlain, Ext(82)},
        SamePress{"Del", SDLK_DELETE, 0, "", "Delete", "Delete", kPlain, Ext(83)},
        // The keypad with Num Lock off is the cursor block; with it on it types.
        SamePress{"keypad 8 as Up", SDLK_KP_8, 0, "", "Numpad8", "ArrowUp", kPlain, Ext(72)},
        SamePress{"keypad 8 as a digit", SDLK_KP_8, KMOD_NUM, "8", "Numpad8", "8", kPlain, "8"},
        SamePress{"Alt keypad 8 with Num Lock", SDLK_KP_8, KMOD_NUM | KMOD_LALT, "8", "Numpad8",
                  "8", kAlt, ""},
        SamePress{"F1", SDLK_F1, 0, "", "F1", "F1", kPlain, Ext(59)},
        SamePress{"F10", SDLK_F10, 0, "", "F10", "F10", kPlain, Ext(68)},
        SamePress{"Shift F1", SDLK_F1, KMOD_LSHIFT, "", "F1", "F1", kShift, Ext(84)},
        SamePress{"Ctrl F10", SDLK_F10, KMOD_RCTRL, "", "F10", "F10", kCtrl, Ext(103)},
        SamePress{"Alt F2", SDLK_F2, KMOD_LALT, "", "F2", "F2", kAlt, Ext(105)},
        SamePress{"F11", SDLK_F11, 0, "", "F11", "F11", kPlain, ""},
        SamePress{"letter", SDLK_a, 0, "a", "KeyA", "a", kPlain, "a"},
        SamePress{"capital letter", SDLK_a, KMOD_LSHIFT, "A", "KeyA", "A", kShift, "A"},
        SamePress{"space", SDLK_SPACE, 0, " ", "Space", " ", kPlain, " "},
        SamePress{"Ctrl A", SDLK_a, KMOD_LCTRL, "a", "KeyA", "a", kCtrl, "\x01"},
        SamePress{"Alt X", SDLK_x, KMOD_LALT, "x", "KeyX", "x", kAlt, Ext(45)},
        // A layout's letter is named by what it types, not by where it sits:
        // Z of a German keyboard is on the place of Y.
        SamePress{"Alt Z on a German keyboard", SDLK_z, KMOD_LALT, "z", "KeyY", "z", kAlt, Ext(44)},
        SamePress{"digit", SDLK_1, 0, "1", "Digit1", "1", kPlain, "1"},
        SamePress{"Shift 1", SDLK_1, KMOD_LSHIFT, "!", "Digit1", "!", kShift, "!"},
        SamePress{"Alt 1", SDLK_1, KMOD_LALT, "1", "Digit1", "1", kAlt, Ext(120)},
        SamePress{"Alt Shift 1", SDLK_1, KMOD_LALT | KMOD_LSHIFT, "!", "Digit1", "!", kShiftAlt,
                  Ext(120)},
        SamePress{"Ctrl 1", SDLK_1, KMOD_LCTRL, "1", "Digit1", "1", kCtrl, ""},
        SamePress{"Ctrl 2", SDLK_2, KMOD_LCTRL, "2", "Digit2", "2", kCtrl, Ext(3)},
        SamePress{"Alt Enter", SDLK_RETURN, KMOD_LALT, "", "Enter", "Enter", kAlt, Ext(0x1C)},
        SamePress{"Ctrl Enter", SDLK_RETURN, KMOD_LCTRL, "", "Enter", "Enter", kCtrl, "\n"},
        SamePress{"Alt Esc", SDLK_ESCAPE, KMOD_LALT, "", "Escape", "Escape", kAlt, Ext(0x01)},
        SamePress{"Ctrl left bracket", SDLK_LEFTBRACKET, KMOD_LCTRL, "[", "BracketLeft", "[", kCtrl,
                  "\x1B"},
        // The accented letters of an Italian keyboard are no keys of the table:
        // they type, and with Ctrl or Alt deliver nothing.
        SamePress{"e grave", 0xE8, 0, "è", "BracketLeft", "è", kPlain, "\x8A"},
        SamePress{"o grave", 0xF2, 0, "ò", "Semicolon", "ò", kPlain, "\x95"},
        SamePress{"a grave", 0xE0, 0, "à", "Quote", "à", kPlain, "\x85"},
        SamePress{"u grave", 0xF9, 0, "ù", "Backslash", "ù", kPlain, "\x97"},
        SamePress{"Ctrl e grave", 0xE8, KMOD_LCTRL, "è", "BracketLeft", "è", kCtrl, ""},
        SamePress{"Alt e grave", 0xE8, KMOD_LALT, "è", "BracketLeft", "è", kAlt, ""},
        // AltGr types the characters of the layout.
        SamePress{"AltGr e grave", 0xE8, KMOD_RALT, "[", "BracketLeft", "[", kPlain, "["},
        SamePress{"AltGr o grave", 0xF2, KMOD_RALT, "@", "Semicolon", "@", kPlain, "@"},
        SamePress{"a character without a code page 437 form", SDLK_e, KMOD_RALT, "€", "KeyE", "€",
                  kPlain, ""},
        SamePress{"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, "", "ShiftLeft", "Shift", kShift, ""},
        SamePress{"a dead key", SDLK_UNKNOWN, 0, "", "BracketRight", "Dead", kPlain, ""}),
    NameByWhat());

TEST(DomKeyNameTest, KeysAreNamedAsInThePcTable) {
  EXPECT_EQ(vpc::PcKeyNameOfDom("KeyA", "a"), "A");
  EXPECT_EQ(vpc::PcKeyNameOfDom("KeyA", "A"), "A");
  EXPECT_EQ(vpc::PcKeyNameOfDom("Digit7", "/"), "7");
  EXPECT_EQ(vpc::PcKeyNameOfDom("Backslash", "\\"), "\\");
  EXPECT_EQ(vpc::PcKeyNameOfDom("NumpadEnter", "Enter"), "Enter");
  EXPECT_EQ(vpc::PcKeyNameOfDom("Numpad7", "Home"), "Home");
  EXPECT_EQ(vpc::PcKeyNameOfDom("Numpad7", "7"), "");
  EXPECT_EQ(vpc::PcKeyNameOfDom("F10", "F10"), "F10");
  EXPECT_EQ(vpc::PcKeyNameOfDom("F11", "F11"), "");
  EXPECT_EQ(vpc::PcKeyNameOfDom("BracketLeft", "è"), "");
  EXPECT_EQ(vpc::PcKeyNameOfDom("Equal", "+"), "");
}

}  // namespace
