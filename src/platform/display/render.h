// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the video state into a picture at the screen's native size: the text
// screen as 640x400 (80x25 cells of 8x16 pixels) in the 16 text colours, a
// graphics mode as its framebuffer with its palette. As colour numbers with
// their palette (what the PNG files hold), or as RGB (what a window shows).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video/video.h"

namespace vpc {

struct RgbImage {
  int width_px = 0;
  int height_px = 0;
  std::vector<Rgb> pixels;  // row-major

  // The pixel at (x, y), which lies in the image.
  Rgb& At(int x, int y) { return pixels[Offset(x, y)]; }
  const Rgb& At(int x, int y) const { return pixels[Offset(x, y)]; }
  bool operator==(const RgbImage&) const = default;

 private:
  size_t Offset(int x, int y) const {
    assert(x >= 0 && x < width_px && y >= 0 && y < height_px);
    return size_t(y) * size_t(width_px) + size_t(x);
  }
};

// A picture of colour numbers with the colours they stand for.
struct PaletteImage {
  int width_px = 0;
  int height_px = 0;
  // One palette index per pixel, row by row from the top left.
  std::vector<uint8_t> indices;
  std::vector<Rgb> palette;

  // The pixel at (x, y), which lies in the picture.
  uint8_t& At(int x, int y) { return indices[Offset(x, y)]; }
  uint8_t At(int x, int y) const { return indices[Offset(x, y)]; }

 private:
  size_t Offset(int x, int y) const {
    assert(x >= 0 && x < width_px && y >= 0 && y < height_px);
    return size_t(y) * size_t(width_px) + size_t(x);
  }
};

constexpr int kTextScreenWidthPx = 640;
constexpr int kTextScreenHeightPx = 400;

// What the monitor shows. With `draw_cursor` (the window's blink phase) a
// visible text cursor is drawn as an underline in its cell's text colour.
// A graphics mode with no framebuffer gives an empty image. The palette is
// the 16 text colours on the text screen, and in a graphics mode the
// palette's colours up to the highest colour number on the screen.
PaletteImage RenderScreenColors(const VideoState& video, bool draw_cursor = false);
// The palette of a graphics mode's picture: the palette's colours up to the
// highest colour number on the screen; empty when the mode has no
// framebuffer.
std::vector<Rgb> GraphicsPalette(const VideoState& video);
// The same in RGB.
RgbImage RenderScreen(const VideoState& video, bool draw_cursor = false);

// Each pixel's colour number through the palette; a number beyond the
// palette shows black.
RgbImage RgbOf(const PaletteImage& picture);

// The picture as RGBA bytes, row-major, every pixel opaque: the layout that
// a web page's canvas takes.
std::vector<uint8_t> RgbaPixels(const RgbImage& image);

}  // namespace vpc
