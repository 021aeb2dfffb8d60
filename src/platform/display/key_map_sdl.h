// SPDX-License-Identifier: GPL-3.0-or-later
// SDL keyboard events -> the PC characters a PC keyboard delivers: a thin
// translation of SDL's keys and modifiers into the names and modifiers of the
// PC keyboard's key table (keyboard/key_map.h), which decides.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/keyboard/key_map.h"

namespace vpc {

// The name in the PC key table of a window key; empty for a key the table
// lacks (a key of the host's layout, F11, the keypad with Num Lock on, ...).
// The keypad with Num Lock off is the cursor block; keypad Enter is Enter.
std::string_view PcKeyName(SDL_Keycode key, Uint16 modifiers);

// SDL's modifier state as the PC table's modifiers. Alt means the left Alt
// key: the right one (AltGr) types characters; and since AltGr arrives as
// Ctrl with right Alt on some hosts, Ctrl does not count while right Alt is held.
KeyModifiers PcModifiers(Uint16 modifiers);

// What a key press delivers (see PcKeyPress).
KeyDelivery PcKeyOfKeyDown(SDL_Keycode key, Uint16 modifiers);

// The characters of a key press, or empty when the key delivers nothing or
// types a character (that one comes with SDL_TEXTINPUT).
std::string PcCharsOfKeyDown(SDL_Keycode key, Uint16 modifiers);

// Whether the SDL_TEXTINPUT that follows this key press is typed. It is not
// when the press is a Ctrl or Alt combination: SDL still sends the bare
// character as text (the digit of Ctrl+1, the letter of Alt+A), which the PC
// never types.
bool KeyDownTypesText(SDL_Keycode key, Uint16 modifiers);

}  // namespace vpc
