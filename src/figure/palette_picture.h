// A picture of palette indices with its palette: what velmora-plot draws
// and writes as an 8-bit palette PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/video.h"

struct PalettePicture {
  int width_px = 0;
  int height_px = 0;
  // One palette index per pixel, row by row from the top left.
  std::vector<uint8_t> indices;
  std::vector<vpc::Rgb> palette;

  uint8_t& At(int x, int y) { return indices[size_t(y) * size_t(width_px) + size_t(x)]; }
  uint8_t At(int x, int y) const { return indices[size_t(y) * size_t(width_px) + size_t(x)]; }
};
