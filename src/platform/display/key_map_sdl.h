// SDL keyboard events -> the PC characters a PC keyboard delivers.
#pragma once

#include <SDL.h>

#include <string>

namespace vpc {

// The characters of a key press, or empty when the key delivers nothing or
// delivers a printable character (that one comes with SDL_TEXTINPUT).
// Alt means the left Alt key: the right one (AltGr) types characters.
std::string PcCharsOfKeyDown(SDL_Keycode key, Uint16 modifiers);

// Whether the SDL_TEXTINPUT that follows this key press repeats it and must
// be dropped (Alt with a letter also produces the bare letter as text).
bool KeyDownSuppliesText(SDL_Keycode key, Uint16 modifiers);

// Typed text (UTF-8) as code page 437 characters, one per key; characters
// that code page 437 lacks are dropped.
std::string PcCharsOfText(const char* utf8);

}  // namespace vpc
