// SPDX-License-Identifier: GPL-3.0-or-later
// The 8x16 text-mode font of the virtual PC: one glyph per code page 437
// character, 16 rows from top to bottom, the leftmost pixel in bit 7.
#pragma once

#include <cstdint>

namespace vpc {

constexpr int kGlyphWidthPx = 8;
constexpr int kGlyphHeightPx = 16;

extern const uint8_t kFont8x16[256][16];

}  // namespace vpc
