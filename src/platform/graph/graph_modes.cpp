// SPDX-License-Identifier: GPL-3.0-or-later
// The mode table of the graphics drivers and the palettes of the modes.

#include "platform/graph/graph_modes.h"

#include "platform/graph/graph.h"

namespace vpc {

namespace {

using enum PaletteKind;

// Both lookups below scan the whole table, so the order of rows carries no meaning, but a driver
// and mode pair must occur only once, as the first match wins. In each row colors equals 2 to the
// power of bits_per_pixel, and the image block code divides 8 by those bits, so they must be 1, 2,
// 4 or 8. Mode numbers need not start at 0: EGAMono has only mode 3.
constexpr GraphModeInfo kModes[] = {
    {CGA, 0, 320, 200, 4, 2, CgaC0, "320 x 200 CGA C0"},
    {CGA, 1, 320, 200, 4, 2, CgaC1, "320 x 200 CGA C1"},
    {CGA, 2, 320, 200, 4, 2, CgaC2, "320 x 200 CGA C2"},
    {CGA, 3, 320, 200, 4, 2, CgaC3, "320 x 200 CGA C3"},
    {CGA, 4, 640, 200, 2, 1, Mono, "640 x 200 CGA Hi"},
    {MCGA, 0, 320, 200, 4, 2, CgaC0, "320 x 200 MCGA C0"},
    {MCGA, 1, 320, 200, 4, 2, CgaC1, "320 x 200 MCGA C1"},
    {MCGA, 2, 320, 200, 4, 2, CgaC2, "320 x 200 MCGA C2"},
    {MCGA, 3, 320, 200, 4, 2, CgaC3, "320 x 200 MCGA C3"},
    {MCGA, 4, 640, 200, 2, 1, Mono, "640 x 200 MCGA Med"},
    {MCGA, 5, 640, 480, 2, 1, Mono, "640 x 480 MCGA Hi"},
    {EGA, 0, 640, 200, 16, 4, Ega16, "640 x 200 EGA Lo"},
    {EGA, 1, 640, 350, 16, 4, Ega16, "640 x 350 EGA Hi"},
    {EGA64, 0, 640, 200, 16, 4, Ega16, "640 x 200 EGA64 Lo"},
    {EGA64, 1, 640, 350, 4, 2, CgaC1, "640 x 350 EGA64 Hi"},
    {EGAMono, 3, 640, 350, 2, 1, Mono, "640 x 350 EGA Mono"},
    {IBM8514, 0, 640, 480, 256, 8, Vga256, "640 x 480 8514 Lo"},
    {IBM8514, 1, 1024, 768, 256, 8, Vga256, "1024 x 768 8514 Hi"},
    {HercMono, 0, 720, 348, 2, 1, Mono, "720 x 348 Herc"},
    {ATT400, 0, 320, 200, 4, 2, CgaC0, "320 x 200 ATT C0"},
    {ATT400, 1, 320, 200, 4, 2, CgaC1, "320 x 200 ATT C1"},
    {ATT400, 2, 320, 200, 4, 2, CgaC2, "320 x 200 ATT C2"},
    {ATT400, 3, 320, 200, 4, 2, CgaC3, "320 x 200 ATT C3"},
    {ATT400, 4, 640, 200, 2, 1, Mono, "640 x 200 ATT Med"},
    {ATT400, 5, 640, 400, 2, 1, Mono, "640 x 400 ATT Hi"},
    {VGA, 0, 640, 200, 16, 4, Ega16, "640 x 200 VGA Lo"},
    {VGA, 1, 640, 350, 16, 4, Ega16, "640 x 350 VGA Med"},
    {VGA, 2, 640, 480, 16, 4, Ega16, "640 x 480 VGA Hi"},
    {PC3270, 0, 720, 350, 2, 1, Mono, "720 x 350 PC3270 Hi"},
};

// The index works as bits: 1 adds blue, 2 green and 4 red at 0xAA, and 8 adds 0x55 to all three.
// Entry 6 departs from this, with green at 0x55 instead of 0xAA, which gives brown rather than
// dark yellow.
constexpr std::array<Rgb, 16> kEga16 = {{{0x00, 0x00, 0x00},
                                         {0x00, 0x00, 0xAA},
                                         {0x00, 0xAA, 0x00},
                                         {0x00, 0xAA, 0xAA},
                                         {0xAA, 0x00, 0x00},
                                         {0xAA, 0x00, 0xAA},
                                         {0xAA, 0x55, 0x00},
                                         {0xAA, 0xAA, 0xAA},
                                         {0x55, 0x55, 0x55},
                                         {0x55, 0x55, 0xFF},
                                         {0x55, 0xFF, 0x55},
                                         {0x55, 0xFF, 0xFF},
                                         {0xFF, 0x55, 0x55},
                                         {0xFF, 0x55, 0xFF},
                                         {0xFF, 0xFF, 0x55},
                                         {0xFF, 0xFF, 0xFF}}};

// Colours 1 to 3 of the four CGA palettes, as numbers of the 16 colours.
constexpr int kCgaPalettes[4][3] = {{10, 12, 14}, {11, 13, 15}, {2, 4, 6}, {3, 5, 7}};

// 16 to 231: a 6 x 6 x 6 colour cube; 232 to 255: a grey ramp.
void FillVga256(std::array<Rgb, 256>& palette) {
  for (int i = 0; i < 16; ++i) palette[i] = kEga16[i];
  constexpr uint8_t kLevels[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
  for (int i = 0; i < 216; ++i) {
    // The entry is 16 + 36 * red + 6 * green + blue, each a level from 0 to 5. For i = 100 the
    // levels are 2, 4 and 4, so entry 116 becomes 0x66, 0xCC, 0xCC.
    palette[16 + i] = {kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]};
  }
  for (int i = 0; i < 24; ++i) {
    // Runs from 8 to 238, so it fits a byte and repeats neither the black nor the white that the
    // cube already has at entries 16 and 231.
    const auto level = static_cast<uint8_t>(8 + 10 * i);
    palette[232 + i] = {level, level, level};
  }
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it. Driver 0 (Detect) has no rows and gives nullptr.
const GraphModeInfo* FindGraphMode(int driver, int mode) {
  for (const GraphModeInfo& info : kModes) {
    if (info.driver == driver && info.mode == mode) return &info;
  }
  return nullptr;
}

bool GraphModeRange(int driver, int16_t& lo_mode, int16_t& hi_mode) {
  bool found = false;
  for (const GraphModeInfo& info : kModes) {
    if (info.driver != driver) continue;
    // While found is false the caller's values are overwritten without being read, so they may be
    // uninitialised. EGAMono gives 3 for both ends.
    if (!found || info.mode < lo_mode) lo_mode = info.mode;
    if (!found || info.mode > hi_mode) hi_mode = info.mode;
    found = true;
  }
  return found;
}

std::array<Rgb, 256> GraphModePalette(const GraphModeInfo& mode) {
  // The braces matter: most cases fill only a few entries, and the rest must stay black.
  std::array<Rgb, 256> palette{};
  switch (mode.palette) {
    case Ega16:
      for (int i = 0; i < 16; ++i) palette[i] = kEga16[i];
      break;
    case CgaC0:
    case CgaC1:
    case CgaC2:
    case CgaC3: {
      // Needs CgaC0 to CgaC3 to stay consecutive in PaletteKind and in the row order of
      // kCgaPalettes; CgaC2 picks row 2, colours 2, 4 and 6.
      const int* colors = kCgaPalettes[static_cast<int>(mode.palette) - static_cast<int>(CgaC0)];
      // Shifted by one because colour 0 is the background and stays black.
      for (int i = 0; i < 3; ++i) palette[i + 1] = kEga16[colors[i]];
      break;
    }
    case Mono:
      palette[1] = kEga16[15];
      break;
    case Vga256:
      FillVga256(palette);
      break;
  }
  return palette;
}

const std::array<Rgb, 16>& Ega16Colors() { return kEga16; }

}  // namespace vpc
