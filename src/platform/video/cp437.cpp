// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between code page 437 bytes and UTF-8, over the generated table
// of cp437_unicode.cpp.
#include "platform/video/cp437.h"

#include <unordered_map>

namespace vpc {

std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  // Built once, on the first call, and only read afterwards.
  static const std::unordered_map<char32_t, uint8_t> reverse = [] {
    std::unordered_map<char32_t, uint8_t> map;
    // Starts at 1 because byte 0 shows nothing; emplace would keep the lowest byte if two shared a
    // character.
    for (int code = 1; code < 256; ++code) map.emplace(kCp437ToUnicode[code], uint8_t(code));
    return map;
  }();
  auto found = reverse.find(code_point);
  if (found == reverse.end()) return std::nullopt;
  return found->second;
}

// The size of the code point picks one to four bytes: U+263A falls in the three-byte range and
// gives E2 98 BA. The value is not checked, so surrogates would be encoded as well.
void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (unsigned char byte : cp437) AppendUtf8(byte == 0 ? U' ' : kCp437ToUnicode[byte], out);
  return out;
}

std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t cp = 0;
  // The least code point that needs this length, kept for the overlong test at the end.
  char32_t smallest = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    // A continuation byte (80 to BF) or F8 and above cannot start a character.
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each byte adds six bits: E2 98 BA goes 0x2, 0x98, 0x263A.
    cp = (cp << 6) | (next & 0x3F);
  }
  // Refuses overlong forms (C0 80 gives 0, below 0x80), surrogates and values past U+10FFFF. pos
  // moves only after this test.
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  pos += length;
  return cp;
}

}  // namespace vpc
