// SPDX-License-Identifier: GPL-3.0-or-later
// Browser keyboard events -> the PC characters a PC keyboard delivers: a thin
// translation of a KeyboardEvent's code and key into the names of the PC
// keyboard's key table (keyboard/key_map.h), which decides, as the SDL
// window's key map does for its events. Portable: the web page's canvas
// display hands it the event's strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/keyboard/key_map.h"

namespace vpc {

// The name in the PC key table of the key a KeyboardEvent reports, by its
// `code` (the key's place) and `key` (what it means in the host's layout);
// empty for a key the table lacks. Like the window's SDL key codes, a
// character key is named by the character its layout gives it (so è is no
// key of the table, wherever it sits), and the keys of the digit row by
// their digits, whatever the layout and Shift put on them. The keypad with Num Lock off is the
// cursor block (the browser reports it as the cursor keys); with Num Lock on
// its keys only type.
std::string_view PcKeyNameOfDom(std::string_view code, std::string_view key);

// The characters of the key press: those the table gives it, or the text of
// `key` in code page 437 when the press types; empty when it delivers nothing
// (a modifier alone, a key the PC lacks, a character code page 437 lacks).
std::string PcCharsOfDomKey(std::string_view code, std::string_view key, KeyModifiers modifiers);

}  // namespace vpc
