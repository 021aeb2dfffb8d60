// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics modes of every driver of the virtual PC: resolution, colours,
// bits per pixel of an image block, palette and name. The graphics library
// enters modes from this table; the picture viewer reads it to show a saved
// picture in the colours of the mode it was saved in.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video/video.h"

namespace vpc {

// Which set of colours a mode shows.
enum class PaletteKind {
  Ega16,  // the 16 colours of EGA and VGA
  CgaC0,  // CGA palette C0: light green, light red, yellow
  CgaC1,  // CGA palette C1: light cyan, light magenta, white
  CgaC2,  // CGA palette C2: green, red, brown
  CgaC3,  // CGA palette C3: cyan, magenta, light grey
  Mono,   // black and white
  Vga256  // the 16 colours, then a colour cube and a grey ramp
};

struct GraphModeInfo {
  int16_t driver = 0;
  int16_t mode = 0;
  int width_px = 0;
  int height_px = 0;
  int colors = 0;          // 2, 4, 16 or 256
  int bits_per_pixel = 0;  // 1, 2, 4 or 8: the packing of image blocks
  PaletteKind palette = PaletteKind::Ega16;
  const char* name = "";  // as GetModeName gives it
};

// The mode of the driver, or nullptr when the driver has no such mode.
const GraphModeInfo* FindGraphMode(int driver, int mode);

// The lowest and highest mode of the driver; false (both left alone) for a
// number that is not a driver.
[[nodiscard]] bool GraphModeRange(int driver, int16_t& lo_mode, int16_t& hi_mode);

// The colour of every colour number of the mode when the background is
// colour 0 (black); numbers beyond the mode's colours are black.
std::array<Rgb, 256> GraphModePalette(const GraphModeInfo& mode);

// The 16 colours of EGA and VGA, which SetBkColor also chooses from.
const std::array<Rgb, 16>& Ega16Colors();

}  // namespace vpc
