// Rendering of the video state as an RGB picture: text cells through the 8x16
// font in the EGA/VGA colours of the mode table, with the underline cursor
// when asked for; a graphics framebuffer through the palette in force.
#include "platform/display/render.h"

#include "platform/graph/graph_modes.h"
#include "platform/video/font_8x16.h"

namespace vpc {
namespace {

// Scan lines of the underline cursor within a 16-line cell.
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

RgbImage RenderText(const VideoState& video, bool draw_cursor) {
  RgbImage image{kTextScreenWidthPx, kTextScreenHeightPx,
                 std::vector<Rgb>(size_t(kTextScreenWidthPx) * kTextScreenHeightPx)};
  for (int row = 1; row <= kTextRows; ++row) {
    for (int col = 1; col <= kTextColumns; ++col) {
      const TextCell& cell = video.Cell(col, row);
      // The text screen's 16 colours are those of the EGA/VGA palette.
      const Rgb fg = Ega16Colors()[cell.attr & 0x0F];
      const Rgb bg = Ega16Colors()[(cell.attr >> 4) & 0x07];
      const int x0 = (col - 1) * kGlyphWidthPx, y0 = (row - 1) * kGlyphHeightPx;
      const bool cursor_here = draw_cursor && video.CursorVisible() && col == video.cursor_col &&
                               row == video.cursor_row;
      for (int line = 0; line < kGlyphHeightPx; ++line) {
        uint8_t bits = kFont8x16[cell.ch][line];
        if (cursor_here && line >= kCursorFirstLine && line <= kCursorLastLine) bits = 0xFF;
        for (int x = 0; x < kGlyphWidthPx; ++x)
          image.At(x0 + x, y0 + line) = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  return image;
}

RgbImage RenderGraphics(const VideoState& video) {
  const size_t count = size_t(video.width_px) * size_t(video.height_px);
  if (video.width_px <= 0 || video.height_px <= 0 || video.pixels.size() < count) return {};
  RgbImage image{video.width_px, video.height_px, std::vector<Rgb>(count)};
  for (size_t i = 0; i < count; ++i) image.pixels[i] = video.palette[video.pixels[i]];
  return image;
}

}  // namespace

RgbImage RenderScreen(const VideoState& video, bool draw_cursor) {
  return video.graphics_mode ? RenderGraphics(video) : RenderText(video, draw_cursor);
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
