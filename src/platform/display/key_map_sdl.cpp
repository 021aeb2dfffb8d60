// Mapping of SDL key events to PC characters and scan codes.
#include "platform/display/key_map_sdl.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/video/cp437.h"

namespace vpc {
namespace {

struct NavigationKey {
  SDL_Keycode key;
  SDL_Keycode keypad_key;  // the same key on the keypad with Num Lock off
  uint8_t scan_code;
};

constexpr NavigationKey kNavigationKeys[] = {
    {SDLK_UP, SDLK_KP_8, kScanUp},       {SDLK_DOWN, SDLK_KP_2, kScanDown},
    {SDLK_LEFT, SDLK_KP_4, kScanLeft},   {SDLK_RIGHT, SDLK_KP_6, kScanRight},
    {SDLK_HOME, SDLK_KP_7, kScanHome},   {SDLK_END, SDLK_KP_1, kScanEnd},
    {SDLK_PAGEUP, SDLK_KP_9, kScanPgUp}, {SDLK_PAGEDOWN, SDLK_KP_3, kScanPgDn},
    {SDLK_INSERT, SDLK_KP_0, kScanIns},  {SDLK_DELETE, SDLK_KP_PERIOD, kScanDel},
};

// Ctrl with [ \ ] delivers the control characters 27 to 29 (Ctrl+[ is Esc).
constexpr std::pair<SDL_Keycode, char> kControlPunctuation[] = {
    {SDLK_LEFTBRACKET, 27}, {SDLK_BACKSLASH, 28}, {SDLK_RIGHTBRACKET, 29}};

}  // namespace

std::string PcCharsOfKeyDown(SDL_Keycode key, Uint16 modifiers) {
  const bool shift = modifiers & KMOD_SHIFT;
  const bool ctrl = modifiers & KMOD_CTRL;
  const bool alt = modifiers & KMOD_LALT;
  const bool num_lock = modifiers & KMOD_NUM;

  if (key >= SDLK_F1 && key <= SDLK_F10) {
    const int index = int(key - SDLK_F1);
    const int first = alt ? kScanAltF1 : ctrl ? kScanCtrlF1 : shift ? kScanShiftF1 : kScanF1;
    return ExtendedKey(uint8_t(first + index));
  }
  for (const NavigationKey& nav : kNavigationKeys) {
    if (key == nav.key || (key == nav.keypad_key && !num_lock)) return ExtendedKey(nav.scan_code);
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return std::string(1, kEnterChar);
    case SDLK_ESCAPE:
      return std::string(1, kEscChar);
    case SDLK_BACKSPACE:
      return std::string(1, kBackspaceChar);
    case SDLK_TAB:
      return std::string(1, kTabChar);
    default:
      break;
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    const int index = int(key - SDLK_a);
    if (alt) return ExtendedKey(kLetterScanCodes[index]);
    if (ctrl) return std::string(1, char(index + 1));
  }
  if (ctrl && !alt) {
    for (auto [bracket_key, control_char] : kControlPunctuation)
      if (key == bracket_key) return std::string(1, control_char);
  }
  return {};
}

bool KeyDownSuppliesText(SDL_Keycode key, Uint16 modifiers) {
  return (modifiers & KMOD_LALT) && !PcCharsOfKeyDown(key, modifiers).empty();
}

std::string PcCharsOfText(const char* utf8) {
  const std::string_view text(utf8);
  std::string chars;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t before = pos;
    auto code_point = DecodeUtf8(text, pos);
    if (!code_point) {
      pos = before + 1;
      continue;
    }
    if (*code_point < 0x20 || *code_point == 0x7F) continue;
    if (auto byte = UnicodeToCp437(*code_point)) chars += char(*byte);
  }
  return chars;
}

}  // namespace vpc
