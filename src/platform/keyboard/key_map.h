// SPDX-License-Identifier: GPL-3.0-or-later
// The PC keyboard's key table: what one press of a key delivers with Shift,
// Ctrl or Alt held, as the keyboard BIOS of an enhanced PC keyboard hands it
// to a program. Keys are named without reference to any host toolkit, so the
// window back-ends (which translate their own key events to these names) and
// the key script parser share the one table.
//
// Key names: Enter Esc Backspace Tab Space Up Down Left Right Home End PgUp
// PgDn Ins Del F1..F10, the letters A..Z, the digits 0..9 and the keys
// - = [ ] \ ; ' ` , . / of the main block, named by their unshifted
// character on a US keyboard.
#pragma once

#include <string>
#include <string_view>

namespace vpc {

// The modifiers held during a press. `alt` is the left Alt key: the right one
// (AltGr) types characters of the host's layout and is no modifier here.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct KeyDelivery {
  enum class Kind {
    // The press delivers nothing: no character reaches the program.
    kNothing,
    // The press types its character, which the host's text input supplies
    // (it knows the keyboard layout); the key press itself delivers nothing.
    kText,
    // The press delivers `chars`: one character, or 0 and a scan code.
    kChars,
  };
  Kind kind = Kind::kNothing;
  std::string chars;
};

// What one press of the key `name` delivers with `modifiers`. Alt outranks
// Ctrl, which outranks Shift, as on the PC. A name the table lacks is a key of
// the host's layout that a US PC keyboard does not have: it types its text
// without Ctrl and Alt and delivers nothing with either of them.
KeyDelivery PcKeyPress(std::string_view name, KeyModifiers modifiers);

// Whether `name` is a key of the table.
bool IsPcKeyName(std::string_view name);

// Typed text (UTF-8, as the host's text input supplies it) as code page 437
// characters, one per key; control characters and characters that code page
// 437 lacks are dropped.
std::string PcCharsOfText(std::string_view utf8);

}  // namespace vpc
