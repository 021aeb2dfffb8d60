// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering of the video state as a picture: text cells through the 8x16
// font in the EGA/VGA colours of the mode table, with the underline cursor
// when asked for; a graphics framebuffer with the palette in force.
#include "platform/display/render.h"

#include <algorithm>

#include "platform/graph/graph_modes.h"
#include "platform/video/font_8x16.h"

namespace vpc {
namespace {

// Scan lines of the underline cursor within a 16-line cell.
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

// The text screen's 16 colours are those of the EGA/VGA palette, and its
// colour numbers the attribute's nibbles.
PaletteImage RenderText(const VideoState& video, bool draw_cursor) {
  PaletteImage image{kTextScreenWidthPx, kTextScreenHeightPx,
                     std::vector<uint8_t>(size_t(kTextScreenWidthPx) * kTextScreenHeightPx),
                     std::vector<Rgb>(Ega16Colors().begin(), Ega16Colors().end())};
  for (int row = 1; row <= kTextRows; ++row) {
    for (int col = 1; col <= kTextColumns; ++col) {
      const TextCell& cell = video.Cell(col, row);
      const uint8_t fg = cell.attr & 0x0F;
      const uint8_t bg = (cell.attr >> 4) & 0x07;
      const int x0 = (col - 1) * kGlyphWidthPx, y0 = (row - 1) * kGlyphHeightPx;
      const bool cursor_here = draw_cursor && video.CursorVisible() && col == video.cursor_col &&
                               row == video.cursor_row;
      for (int line = 0; line < kGlyphHeightPx; ++line) {
        uint8_t bits = kFont8x16[cell.ch][line];
        if (cursor_here && line >= kCursorFirstLine && line <= kCursorLastLine) bits = 0xFF;
        uint8_t* pixel = &image.At(x0, y0 + line);
        for (int x = 0; x < kGlyphWidthPx; ++x) pixel[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  return image;
}

bool HasFramebuffer(const VideoState& video) {
  return video.width_px > 0 && video.height_px > 0 &&
         video.pixels.size() >= size_t(video.width_px) * size_t(video.height_px);
}

PaletteImage RenderGraphics(const VideoState& video) {
  if (!HasFramebuffer(video)) return {};
  const size_t count = size_t(video.width_px) * size_t(video.height_px);
  return {video.width_px, video.height_px,
          std::vector<uint8_t>(video.pixels.begin(), video.pixels.begin() + count),
          GraphicsPalette(video)};
}

}  // namespace

std::vector<Rgb> GraphicsPalette(const VideoState& video) {
  if (!HasFramebuffer(video)) return {};
  // The highest colour number by value, a loop the compiler turns into
  // vector instructions; std::max_element, which must find the first
  // position of it, stays byte by byte (a whole 640x480 screen took 30 us,
  // perf record of headless runs).
  const size_t count = size_t(video.width_px) * size_t(video.height_px);
  const uint8_t* pixels = video.pixels.data();
  uint8_t highest = 0;
  for (size_t i = 0; i < count; ++i) highest = std::max(highest, pixels[i]);
  return std::vector<Rgb>(video.palette.begin(), video.palette.begin() + highest + 1);
}

PaletteImage RenderScreenColors(const VideoState& video, bool draw_cursor) {
  return video.graphics_mode ? RenderGraphics(video) : RenderText(video, draw_cursor);
}

RgbImage RenderScreen(const VideoState& video, bool draw_cursor) {
  return RgbOf(RenderScreenColors(video, draw_cursor));
}

RgbImage RgbOf(const PaletteImage& picture) {
  RgbImage image{picture.width_px, picture.height_px, std::vector<Rgb>(picture.indices.size())};
  for (size_t i = 0; i < picture.indices.size(); ++i) {
    const uint8_t index = picture.indices[i];
    if (index < picture.palette.size()) image.pixels[i] = picture.palette[index];
  }
  return image;
}

std::vector<uint8_t> RgbaPixels(const RgbImage& image) {
  std::vector<uint8_t> rgba(image.pixels.size() * 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const Rgb& pixel = image.pixels[i];
    rgba[4 * i] = pixel.r;
    rgba[4 * i + 1] = pixel.g;
    rgba[4 * i + 2] = pixel.b;
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}

}  // namespace vpc
