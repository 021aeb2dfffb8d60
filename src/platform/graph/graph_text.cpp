// SPDX-License-Identifier: GPL-3.0-or-later
// Text of the graphics library: the 8x8 bitmap font and the stroked triplex
// font, left and top justified, horizontal only, in the current colour. The text
// box is TextWidth by TextHeight pixels from (x, y), and every pixel drawn
// lies inside it. Leans on the font tables (graph_fonts.h).

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/graph/graph_fonts.h"
#include "platform/graph/graph_state.h"

namespace vpc {

namespace {

// Pixels per font unit of the stroked font at character size 1: the glyphs
// are drawn a little narrower than tall, so that a 13-digit number with its
// label fits the label column of the plot screen in every mode.
constexpr int64_t kStrokeWidthPerUnit = 11;
constexpr int64_t kStrokeHeightPerUnit = 13;
constexpr int64_t kStrokeUnitDivisor = 16;
constexpr int kBitmapCellPx = 8;

constexpr int kLastFontNumber = 10;  // fonts 2 to 10 exist only as files

// num / den pixels per unit.
struct Scale {
  int64_t num, den;
  int64_t Floor(int64_t units) const { return units * num / den; }
  int64_t Ceil(int64_t units) const { return (units * num + den - 1) / den; }
};

const TextSettings& Text() { return Graph().text; }

Scale StrokeScale(int64_t per_unit, uint16_t mult, uint16_t div) {
  if (Text().char_size == 0) return {per_unit * mult, kStrokeUnitDivisor * div};
  return {per_unit * Text().char_size, kStrokeUnitDivisor};
}
Scale StrokeScaleX() { return StrokeScale(kStrokeWidthPerUnit, Text().mult_x, Text().div_x); }
Scale StrokeScaleY() { return StrokeScale(kStrokeHeightPerUnit, Text().mult_y, Text().div_y); }

int BitmapScale() { return std::max<int>(1, Text().char_size); }

bool Stroked() { return Text().font == TriplexFont; }

// The glyph of a character, or nullptr for one the font lacks (drawn as nothing, no advance).
const StrokeGlyph* StrokeGlyphOf(unsigned char c) {
  const int index = c - kTriplexFirstChar;
  if (index < 0 || index >= kTriplexGlyphCount) return nullptr;
  return &kTriplexGlyphs[index];
}

int64_t StrokeAdvanceUnits(const std::string& text) {
  int64_t units = 0;
  for (const char c : text) {
    if (const StrokeGlyph* glyph = StrokeGlyphOf(static_cast<unsigned char>(c))) {
      units += glyph->right - glyph->left;
    }
  }
  return units;
}

int64_t WidthPx(const std::string& text) {
  if (Stroked()) return StrokeScaleX().Ceil(StrokeAdvanceUnits(text));
  return int64_t{kBitmapCellPx} * BitmapScale() * static_cast<int64_t>(text.size());
}

int64_t HeightPx() {
  if (Stroked()) return StrokeScaleY().Ceil(kTriplexCellUnits);
  return int64_t{kBitmapCellPx} * BitmapScale();
}

void DrawBitmapText(int64_t x, int64_t y, const std::string& text, uint16_t color) {
  const int scale = BitmapScale();
  const GraphLibrary& g = Graph();
  VideoState& video = Video();
  for (const char c : text) {
    const uint8_t* rows = kBitmapFont8x8[static_cast<unsigned char>(c)];
    for (int row = 0; row < kBitmapCellPx; ++row) {
      for (int col = 0; col < kBitmapCellPx; ++col) {
        if ((rows[row] & (0x80 >> col)) == 0) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            PlotScreenPixel(g, video, x + col * scale + dx, y + row * scale + dy, color);
          }
        }
      }
    }
    x += kBitmapCellPx * scale;
  }
}

void DrawStrokedText(int64_t x, int64_t y, const std::string& text, uint16_t color) {
  const Scale sx = StrokeScaleX();
  const Scale sy = StrokeScaleY();
  int64_t pen_units = 0;  // start of the current glyph, in font units from x
  for (const char c : text) {
    const StrokeGlyph* glyph = StrokeGlyphOf(static_cast<unsigned char>(c));
    if (glyph == nullptr) continue;
    bool pen_down = false;
    int64_t last_x = 0, last_y = 0;
    int stroke_points = 0;
    for (int k = 0; k < glyph->point_count; ++k) {
      const StrokePoint& p = kTriplexPoints[glyph->first_point + k];
      if (p.x == kPenUp.x && p.y == kPenUp.y) {
        if (stroke_points == 1) DrawScreenLine(last_x, last_y, last_x, last_y, color);
        pen_down = false;
        stroke_points = 0;
        continue;
      }
      const int64_t px = x + sx.Floor(pen_units + p.x - glyph->left);
      const int64_t py = y + sy.Floor(p.y - kTriplexCellTop);
      if (pen_down) DrawScreenLine(last_x, last_y, px, py, color);
      pen_down = true;
      ++stroke_points;
      last_x = px;
      last_y = py;
    }
    pen_units += glyph->right - glyph->left;
  }
}

uint16_t ClampedToUint16(int64_t value) {
  return static_cast<uint16_t>(std::min<int64_t>(value, 0xFFFF));
}

}  // namespace

}  // namespace vpc

using vpc::Graph;

void OutTextXY(int32_t x, int32_t y, const std::string& text) {
  const int64_t sx = int64_t{x} + Graph().viewport.x1;
  const int64_t sy = int64_t{y} + Graph().viewport.y1;
  const int64_t width = vpc::WidthPx(text);
  if (width == 0 || !vpc::TouchesClipBox(sx, sy, sx + width - 1, sy + vpc::HeightPx() - 1)) return;
  if (vpc::Stroked()) {
    vpc::DrawStrokedText(sx, sy, text, Graph().color);
  } else {
    vpc::DrawBitmapText(sx, sy, text, Graph().color);
  }
}

void SetTextStyle(uint16_t font, uint16_t direction, uint16_t char_size) {
  if (font > vpc::kLastFontNumber) {
    vpc::SetGraphResult(grInvalidFontNum);
    return;
  }
  if (font != DefaultFont && (font != TriplexFont || !Graph().triplex_registered)) {
    vpc::SetGraphResult(grFontNotFound);
    return;
  }
  if (direction != HorizDir) {
    vpc::SetGraphResult(grError);
    return;
  }
  Graph().text.font = font;
  Graph().text.char_size = char_size;
}

void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y) {
  if (div_x == 0 || div_y == 0) {
    vpc::SetGraphResult(grError);
    return;
  }
  vpc::TextSettings& text = Graph().text;
  text.mult_x = mult_x;
  text.div_x = div_x;
  text.mult_y = mult_y;
  text.div_y = div_y;
  text.char_size = 0;
}

uint16_t TextWidth(const std::string& text) { return vpc::ClampedToUint16(vpc::WidthPx(text)); }

uint16_t TextHeight(const std::string& /*text*/) { return vpc::ClampedToUint16(vpc::HeightPx()); }
