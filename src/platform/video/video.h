// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual PC's video memory: the 80x25 text screen with its cursor, and
// the framebuffer of the graphics mode in force. The console and the graphics
// library write it; the display back-ends, screenshots and the print-screen
// service only read it.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

namespace vpc {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

// One text cell: a code page 437 character and a colour attribute
// (background in the high nibble, foreground in the low nibble).
struct TextCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// BIOS cursor shape that hides the cursor when bit 5 of the start line is set.
constexpr uint16_t kCursorHiddenBit = 0x2000;
constexpr uint16_t kCursorUnderline = 0x0607;

struct VideoState {
  // Which screen the monitor shows.
  bool graphics_mode = false;

  // Text screen, row-major; rows and columns count from 1 at the interface
  // (cell of column c, row r is cells[(r - 1) * 80 + (c - 1)]).
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  int cursor_col = 1;
  int cursor_row = 1;
  uint16_t cursor_shape = kCursorUnderline;

  // Graphics screen: one colour number per pixel, row-major, and the RGB of
  // each colour number in the current mode.
  int width_px = 0;
  int height_px = 0;
  std::vector<uint8_t> pixels;
  std::array<Rgb, 256> palette{};
  int driver = 0;
  int mode = 0;

  // Bumped by every change, so a display redraws only when something changed.
  uint64_t generation = 0;

  bool CursorVisible() const { return (cursor_shape & kCursorHiddenBit) == 0; }
  // The cell of column col (1 to 80) and row row (1 to 25).
  TextCell& Cell(int col, int row) {
    return const_cast<TextCell&>(static_cast<const VideoState&>(*this).Cell(col, row));
  }
  const TextCell& Cell(int col, int row) const {
    assert(col >= 1 && col <= kTextColumns && row >= 1 && row <= kTextRows);
    return cells[(row - 1) * kTextColumns + (col - 1)];
  }
};

// The video memory of the running machine, which owns it (machine.cpp); its
// power-on puts a fresh VideoState there: a blank text screen, the underline
// cursor at (1, 1), no graphics mode.
VideoState& Video();

}  // namespace vpc
