// SPDX-License-Identifier: GPL-3.0-or-later
// The PC keyboard's key table: one row a key, one column a modifier, the
// values as the keyboard BIOS delivers them (the grey cursor keys deliver 0
// and their scan code, as the keypad's do); and typed text in code page 437.
// Leans on pc_keys.h for the codes that the rest of the PC names, and on the
// code page 437 table for the text.
#include "platform/keyboard/key_map.h"

#include <cstdint>
#include <optional>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/video/cp437.h"

namespace vpc {
namespace {

// One cell of the table.
struct Cell {
  KeyDelivery::Kind kind = KeyDelivery::Kind::kNothing;
  bool extended = false;  // kChars: 0 and `code` (a scan code), else the character `code`
  uint8_t code = 0;
};

constexpr Cell kNone{};
constexpr Cell kTyped{KeyDelivery::Kind::kText};
constexpr Cell Char(uint8_t ch) { return {KeyDelivery::Kind::kChars, false, ch}; }
constexpr Cell Scan(uint8_t scan) { return {KeyDelivery::Kind::kChars, true, scan}; }

struct KeyRow {
  std::string_view name;
  Cell plain, shift, ctrl, alt;
};

// The keys other than the letters and the function keys, which follow rules
// of their own below.
constexpr KeyRow kKeyRows[] = {
    // name        plain                shift                ctrl             alt
    {"Enter", Char(kEnterChar), Char(kEnterChar), Char(10), Scan(0x1C)},
    {"Esc", Char(kEscChar), Char(kEscChar), Char(kEscChar), Scan(0x01)},
    {"Backspace", Char(kBackspaceChar), Char(kBackspaceChar), Char(0x7F), Scan(0x0E)},
    {"Tab", Char(kTabChar), Scan(0x0F), Scan(0x94), Scan(0xA5)},
    {"Space", kTyped, kTyped, Char(' '), Char(' ')},
    {"Home", Scan(kScanHome), Scan(kScanHome), Scan(0x77), Scan(0x97)},
    {"Up", Scan(kScanUp), Scan(kScanUp), Scan(0x8D), Scan(0x98)},
    {"PgUp", Scan(kScanPgUp), Scan(kScanPgUp), Scan(0x84), Scan(0x99)},
    {"Left", Scan(kScanLeft), Scan(kScanLeft), Scan(0x73), Scan(0x9B)},
    {"Right", Scan(kScanRight), Scan(kScanRight), Scan(0x74), Scan(0x9D)},
    {"End", Scan(kScanEnd), Scan(kScanEnd), Scan(0x75), Scan(0x9F)},
    {"Down", Scan(kScanDown), Scan(kScanDown), Scan(0x91), Scan(0xA0)},
    {"PgDn", Scan(kScanPgDn), Scan(kScanPgDn), Scan(0x76), Scan(0xA1)},
    {"Ins", Scan(kScanIns), Scan(kScanIns), Scan(0x92), Scan(0xA2)},
    {"Del", Scan(kScanDel), Scan(kScanDel), Scan(0x93), Scan(0xA3)},
    // The digit row: Alt with 1 ... 9 0 - = delivers 0 and 120 ... 131; with
    // Ctrl only 2 (0 and 3), 6 (RS) and - (US) deliver anything.
    {"1", kTyped, kTyped, kNone, Scan(120)},
    {"2", kTyped, kTyped, Scan(3), Scan(121)},
    {"3", kTyped, kTyped, kNone, Scan(122)},
    {"4", kTyped, kTyped, kNone, Scan(123)},
    {"5", kTyped, kTyped, kNone, Scan(124)},
    {"6", kTyped, kTyped, Char(0x1E), Scan(125)},
    {"7", kTyped, kTyped, kNone, Scan(126)},
    {"8", kTyped, kTyped, kNone, Scan(127)},
    {"9", kTyped, kTyped, kNone, Scan(128)},
    {"0", kTyped, kTyped, kNone, Scan(129)},
    {"-", kTyped, kTyped, Char(0x1F), Scan(130)},
    {"=", kTyped, kTyped, kNone, Scan(131)},
    // Ctrl with [ \ ] delivers the control characters 27 to 29 (Ctrl+[ is Esc).
    {"[", kTyped, kTyped, Char(0x1B), Scan(0x1A)},
    {"]", kTyped, kTyped, Char(0x1D), Scan(0x1B)},
    {"\\", kTyped, kTyped, Char(0x1C), Scan(0x2B)},
    {";", kTyped, kTyped, kNone, Scan(0x27)},
    {"'", kTyped, kTyped, kNone, Scan(0x28)},
    {"`", kTyped, kTyped, kNone, Scan(0x29)},
    {",", kTyped, kTyped, kNone, Scan(0x33)},
    {".", kTyped, kTyped, kNone, Scan(0x34)},
    {"/", kTyped, kTyped, kNone, Scan(0x35)},
};

// The row of a key: from the table, or for a letter (Ctrl gives the control
// characters 1 to 26, Alt the letter's scan code) and a function key (each
// modifier its own row of scan codes) by rule.
std::optional<KeyRow> RowOf(std::string_view name) {
  for (const KeyRow& row : kKeyRows)
    if (row.name == name) return row;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
    const int index = name[0] - 'A';
    return KeyRow{name, kTyped, kTyped, Char(uint8_t(index + 1)), Scan(kLetterScanCodes[index])};
  }
  int number = 0;
  if (name == "F10") {
    number = kFunctionKeyCount;
  } else if (name.size() == 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    number = name[1] - '0';
  } else {
    return std::nullopt;
  }
  const uint8_t offset = uint8_t(number - 1);
  return KeyRow{name, Scan(kScanF1 + offset), Scan(kScanShiftF1 + offset),
                Scan(kScanCtrlF1 + offset), Scan(kScanAltF1 + offset)};
}

}  // namespace

KeyDelivery PcKeyPress(std::string_view name, KeyModifiers modifiers) {
  const std::optional<KeyRow> row = RowOf(name);
  if (!row) {
    if (modifiers.alt || modifiers.ctrl) return {};
    return {KeyDelivery::Kind::kText, {}};
  }
  const Cell& cell = modifiers.alt     ? row->alt
                     : modifiers.ctrl  ? row->ctrl
                     : modifiers.shift ? row->shift
                                       : row->plain;
  if (cell.kind != KeyDelivery::Kind::kChars) return {cell.kind, {}};
  return {cell.kind, cell.extended ? ExtendedKey(cell.code) : std::string(1, char(cell.code))};
}

bool IsPcKeyName(std::string_view name) { return RowOf(name).has_value(); }

std::string PcCharsOfText(std::string_view text) {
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
