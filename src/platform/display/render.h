// Turns the video state into an RGB picture at the screen's native size: the
// text screen as 640x400 (80x25 cells of 8x16 pixels), a graphics mode as its
// framebuffer through its palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video/video.h"

namespace vpc {

struct RgbImage {
  int width_px = 0;
  int height_px = 0;
  std::vector<Rgb> pixels;  // row-major

  Rgb& At(int x, int y) { return pixels[size_t(y) * width_px + x]; }
  const Rgb& At(int x, int y) const { return pixels[size_t(y) * width_px + x]; }
  bool operator==(const RgbImage&) const = default;
};

constexpr int kTextScreenWidthPx = 640;
constexpr int kTextScreenHeightPx = 400;

// What the monitor shows. With `draw_cursor` (the window's blink phase) a
// visible text cursor is drawn as an underline in its cell's text colour.
// A graphics mode with no framebuffer gives an empty image.
RgbImage RenderScreen(const VideoState& video, bool draw_cursor = false);

// The picture as RGBA bytes, row-major, every pixel opaque: the layout that
// a web page's canvas takes.
std::vector<uint8_t> RgbaPixels(const RgbImage& image);

}  // namespace vpc
