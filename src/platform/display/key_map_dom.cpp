// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping of browser key events to the PC keyboard's key table.
#include "platform/display/key_map_dom.h"

#include <utility>

#include "platform/video/cp437.h"

namespace vpc {
namespace {

// KeyboardEvent key values of the named keys -> names in the PC key table.
constexpr std::pair<std::string_view, std::string_view> kNamedKeys[] = {
    {"Enter", "Enter"},    {"Escape", "Esc"},     {"Backspace", "Backspace"},
    {"Tab", "Tab"},        {" ", "Space"},        {"ArrowUp", "Up"},
    {"ArrowDown", "Down"}, {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},
    {"Home", "Home"},      {"End", "End"},        {"PageUp", "PgUp"},
    {"PageDown", "PgDn"},  {"Insert", "Ins"},     {"Delete", "Del"},
    {"F1", "F1"},          {"F2", "F2"},          {"F3", "F3"},
    {"F4", "F4"},          {"F5", "F5"},          {"F6", "F6"},
    {"F7", "F7"},          {"F8", "F8"},          {"F9", "F9"},
    {"F10", "F10"},
};

// Keys named in the table by the character they type unshifted (letters in capitals).
constexpr std::string_view kCharacterKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=[]\\;'`,./";

constexpr std::string_view kDigitCode = "Digit";
constexpr std::string_view kKeypadCode = "Numpad";

}  // namespace

std::string_view PcKeyNameOfDom(std::string_view code, std::string_view key) {
  for (auto [dom_key, name] : kNamedKeys)
    if (key == dom_key) return name;
  // The keypad with Num Lock on types its digits and signs.
  if (code.starts_with(kKeypadCode)) return {};
  // The digit row is named by its digits whatever Shift makes of them.
  if (code.size() == kDigitCode.size() + 1 && code.starts_with(kDigitCode))
    return kCharacterKeys.substr(kCharacterKeys.find(code.back()), 1);
  if (key.size() == 1) {
    const char ch = key[0] >= 'a' && key[0] <= 'z' ? char(key[0] - 'a' + 'A') : key[0];
    if (const size_t at = kCharacterKeys.find(ch); at != std::string_view::npos)
      return kCharacterKeys.substr(at, 1);
  }
  return {};
}

std::string PcCharsOfDomKey(std::string_view code, std::string_view key, KeyModifiers modifiers) {
  const KeyDelivery delivery = PcKeyPress(PcKeyNameOfDom(code, key), modifiers);
  if (delivery.kind != KeyDelivery::Kind::kText) return delivery.chars;
  // The key's text: one character, or a name such as "Shift" or "Dead" that types nothing.
  size_t pos = 0;
  if (!DecodeUtf8(key, pos) || pos != key.size()) return {};
  return PcCharsOfText(key);
}

}  // namespace vpc
