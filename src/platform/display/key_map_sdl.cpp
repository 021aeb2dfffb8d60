// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping of SDL key events to the PC keyboard's key table.
#include "platform/display/key_map_sdl.h"

#include <utility>

namespace vpc {
namespace {

struct NamedKey {
  SDL_Keycode key;
  SDL_Keycode keypad_key;  // the same key on the keypad with Num Lock off
  std::string_view name;
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_UP, SDLK_KP_8, "Up"},
    {SDLK_DOWN, SDLK_KP_2, "Down"},
    {SDLK_LEFT, SDLK_KP_4, "Left"},
    {SDLK_RIGHT, SDLK_KP_6, "Right"},
    {SDLK_HOME, SDLK_KP_7, "Home"},
    {SDLK_END, SDLK_KP_1, "End"},
    {SDLK_PAGEUP, SDLK_KP_9, "PgUp"},
    {SDLK_PAGEDOWN, SDLK_KP_3, "PgDn"},
    {SDLK_INSERT, SDLK_KP_0, "Ins"},
    {SDLK_DELETE, SDLK_KP_PERIOD, "Del"},
    {SDLK_RETURN, SDLK_RETURN, "Enter"},
    {SDLK_ESCAPE, SDLK_ESCAPE, "Esc"},
    {SDLK_BACKSPACE, SDLK_BACKSPACE, "Backspace"},
    {SDLK_TAB, SDLK_TAB, "Tab"},
    {SDLK_SPACE, SDLK_SPACE, "Space"},
};

constexpr std::string_view kFunctionKeyNames[] = {"F1", "F2", "F3", "F4", "F5",
                                                  "F6", "F7", "F8", "F9", "F10"};

// Keys whose SDL key code is the character they type unshifted, named in
// the table by that character (letters in capitals).
constexpr std::string_view kCharacterKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=[]\\;'`,./";

}  // namespace

std::string_view PcKeyName(SDL_Keycode key, Uint16 modifiers) {
  const bool num_lock = modifiers & KMOD_NUM;
  if (key == SDLK_KP_ENTER) return "Enter";
  for (const NamedKey& named : kNamedKeys)
    if (key == named.key || (key == named.keypad_key && !num_lock)) return named.name;
  if (key >= SDLK_F1 && key <= SDLK_F10) return kFunctionKeyNames[key - SDLK_F1];
  if (key > 0 && key < 0x7F) {
    const char ch = char(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key);
    if (const size_t at = kCharacterKeys.find(ch); at != std::string_view::npos)
      return kCharacterKeys.substr(at, 1);
  }
  return {};
}

KeyModifiers PcModifiers(Uint16 modifiers) {
  const bool alt_gr = modifiers & KMOD_RALT;
  return {.shift = (modifiers & KMOD_SHIFT) != 0,
          .ctrl = (modifiers & KMOD_CTRL) != 0 && !alt_gr,
          .alt = (modifiers & KMOD_LALT) != 0};
}

KeyDelivery PcKeyOfKeyDown(SDL_Keycode key, Uint16 modifiers) {
  return PcKeyPress(PcKeyName(key, modifiers), PcModifiers(modifiers));
}

std::string PcCharsOfKeyDown(SDL_Keycode key, Uint16 modifiers) {
  return PcKeyOfKeyDown(key, modifiers).chars;
}

bool KeyDownTypesText(SDL_Keycode key, Uint16 modifiers) {
  return PcKeyOfKeyDown(key, modifiers).kind == KeyDelivery::Kind::kText;
}

}  // namespace vpc
