// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437 <-> Unicode: the text screen and the system's strings hold
// code page 437 bytes; text dumps, key scripts and typed window text are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vpc {

// The character each code page 437 byte shows (0 for the byte 0, which shows
// nothing; 1-31 and 127 as their PC pictures, e.g. 1 is U+263A).
extern const char32_t kCp437ToUnicode[256];

// The code page 437 byte that shows `code_point`, if there is one.
[[nodiscard]] std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// Appends the UTF-8 form of `code_point` to `out`.
void AppendUtf8(char32_t code_point, std::string& out);

// Code page 437 bytes as UTF-8; the byte 0 becomes a blank.
std::string Cp437ToUtf8(std::string_view cp437);

// Decodes the UTF-8 character that starts at `pos`, advancing `pos` past it.
// Empty for a malformed or truncated sequence (then `pos` is unchanged).
[[nodiscard]] std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace vpc
