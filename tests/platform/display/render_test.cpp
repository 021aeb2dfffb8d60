// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering the screen at native size, the 8x16 font, and PNG files.
#include "platform/display/render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/display/png_file.h"
#include "platform/video/font_8x16.h"
#include "support/headless_run.h"

namespace {

using vpc::Rgb;

// Whether the glyph pixel (x, y) of the 8x16 cell is set.
bool GlyphBit(uint8_t ch, int x, int y) { return vpc::kFont8x16[ch][y] & (0x80 >> x); }

// Sums the GlyphBit of all 8 by 16 pixels: 0 for an empty cell, 128 for a full one.
int LitPixels(uint8_t ch) {
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) lit += GlyphBit(ch, x, y);
  return lit;
}

TEST(FontTest, EveryCharacterButTheBlanksHasAGlyph) {
  for (int ch = 0; ch < 256; ++ch) {
    // Comparing emptiness with this flag checks both ways: a missing glyph fails, and so does a
    // lit pixel in one of the three blanks.
    const bool blank = ch == 0 || ch == ' ' || ch == 0xFF;
    EXPECT_EQ(LitPixels(uint8_t(ch)) == 0, blank) << "character " << ch;
  }
}

TEST(FontTest, EveryGlyphDiffersFromTheOthers) {
  // Only the blanks share a glyph.
  for (int a = 1; a < 256; ++a) {
    // Starting at a + 1 compares each pair once. Characters 0 and 255 stay outside the pairs
    // because a starts at 1 and b stops at 254; the space, in the middle of the range, is skipped
    // by hand.
    for (int b = a + 1; b < 255; ++b) {
      if (a == ' ' || b == ' ') continue;
      EXPECT_NE(std::memcmp(vpc::kFont8x16[a], vpc::kFont8x16[b], 16), 0) << a << " and " << b;
    }
  }
}

// Columns lit in every scan line (a vertical stroke through the whole cell).
std::vector<int> FullHeightColumns(uint8_t ch) {
  std::vector<int> columns;
  for (int x = 0; x < 8; ++x) {
    bool all = true;
    for (int y = 0; y < 16; ++y) all = all && GlyphBit(ch, x, y);
    if (all) columns.push_back(x);
  }
  return columns;
}

// Scan lines lit across the whole cell.
std::vector<int> FullWidthLines(uint8_t ch) {
  std::vector<int> lines;
  for (int y = 0; y < 16; ++y)
    if (vpc::kFont8x16[ch][y] == 0xFF) lines.push_back(y);
  return lines;
}

// Separate strokes among lit lines or columns (neighbours form one stroke).
int Strokes(const std::vector<int>& lit) {
  int strokes = 0;
  for (size_t i = 0; i < lit.size(); ++i) strokes += (i == 0 || lit[i] != lit[i - 1] + 1);
  return strokes;
}

TEST(FontTest, BoxDrawingStrokesJoinAcrossCells) {
  // Strokes are counted rather than lines, so a stroke may be more than one pixel thick.
  EXPECT_EQ(Strokes(FullWidthLines(0xCD)), 2);     // ═
  EXPECT_EQ(Strokes(FullHeightColumns(0xBA)), 2);  // ║
  EXPECT_EQ(Strokes(FullWidthLines(0xC4)), 1);     // ─
  EXPECT_EQ(Strokes(FullHeightColumns(0xB3)), 1);  // │
  EXPECT_EQ(FullWidthLines(0xDB).size(), 16u);     // █
  // ╔ joins ═ on its right and ║ below: its strokes reach the right edge on
  // the lines of ═ and the bottom edge in the columns of ║.
  for (int y : FullWidthLines(0xCD)) EXPECT_TRUE(GlyphBit(0xC9, 7, y));
  for (int x : FullHeightColumns(0xBA)) EXPECT_TRUE(GlyphBit(0xC9, x, 15));
}

TEST(FontTest, AccentedLettersAreTheLetterWithAnAccentAbove) {
  // è (8Ah) holds the lit pixels of e plus some above them.
  int extra_above = 0;
  for (int y = 0; y < 16; ++y) {
    const uint8_t e = vpc::kFont8x16[uint8_t{'e'}][y], e_grave = vpc::kFont8x16[0x8A][y];
    // On a line where e has any lit pixel the two bytes must be equal, so the accent can only use
    // lines that e leaves empty.
    if (e) {
      EXPECT_EQ(e, e_grave) << "line " << y;
    }
    if (!e && e_grave) ++extra_above;
  }
  // Without this, a plain e in the place of è would pass.
  EXPECT_GT(extra_above, 0);
}

TEST(RenderTest, TextCellUsesTheGlyphInItsColours) {
  vpc::VideoState video;
  // Cells count from 1, column first: column 3 starts at x = (3 - 1) * 8 = 16 and row 2 at y = (2
  // - 1) * 16 = 16. The low four bits of the attribute, 0xE, pick the glyph's colour and the next
  // ones, 1, the background.
  video.Cell(3, 2) = {'A', 0x1E};  // yellow on blue
  const vpc::RgbImage image = vpc::RenderScreen(video);
  ASSERT_EQ(image.width_px, 640);
  ASSERT_EQ(image.height_px, 400);
  const Rgb yellow{0xFF, 0xFF, 0x55}, blue{0x00, 0x00, 0xAA}, black{0, 0, 0};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(image.At(16 + x, 16 + y), GlyphBit('A', x, y) ? yellow : blue) << x << "," << y;
    }
  }
  // The pixels just left of the cell's first line and just right of its last one (16 + 8 = 24, 16
  // + 15 = 31) show that the colours do not spill into the neighbours.
  EXPECT_EQ(image.At(15, 16), black);
  EXPECT_EQ(image.At(24, 31), black);
}

TEST(RenderTest, CursorIsAnUnderlineOnlyWhenAskedAndVisible) {
  vpc::VideoState video;
  video.cursor_col = 10;
  video.cursor_row = 5;
  const Rgb grey{0xAA, 0xAA, 0xAA};
  const int x = 9 * 8 + 3;
  EXPECT_EQ(vpc::RenderScreen(video, false).At(x, 4 * 16 + 13), Rgb{});
  EXPECT_EQ(vpc::RenderScreen(video, true).At(x, 4 * 16 + 13), grey);
  EXPECT_EQ(vpc::RenderScreen(video, true).At(x, 4 * 16 + 8), Rgb{});
  // Bit 5 of the high byte hides the cursor, even when the caller asks for it.
  video.cursor_shape = 0x2000;
  EXPECT_EQ(vpc::RenderScreen(video, true).At(x, 4 * 16 + 13), Rgb{});
}

TEST(RenderTest, GraphicsModeGoesThroughThePalette) {
  vpc::VideoState video;
  video.graphics_mode = true;
  video.width_px = 4;
  video.height_px = 3;
  // Twelve palette indexes, row by row. The last one is 15, so the top entry and the final pixel
  // are both covered.
  video.pixels = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 15};
  video.palette[1] = {10, 20, 30};
  video.palette[2] = {40, 50, 60};
  video.palette[3] = {70, 80, 90};
  video.palette[15] = {255, 255, 255};
  const vpc::RgbImage image = vpc::RenderScreen(video);
  ASSERT_EQ(image.width_px, 4);
  ASSERT_EQ(image.height_px, 3);
  // The expected colour comes from the same palette, so entry 0, which is not set here, may hold
  // any colour.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(image.pixels[i], video.palette[video.pixels[i]]) << i;
}

TEST(RenderTest, RgbaPixelsKeepEachPixelsColourAndAreOpaque) {
  vpc::RgbImage image{3, 2, std::vector<Rgb>(6)};
  // The three starting values keep the channels apart, so swapped channels or a shifted pixel
  // would show.
  for (int i = 0; i < 6; ++i)
    image.pixels[i] = {uint8_t(10 + i), uint8_t(100 + i), uint8_t(200 + i)};
  const std::vector<uint8_t> rgba = vpc::RgbaPixels(image);
  // Stops here on a wrong size, because the loop below reads up to index 4 * 5 + 3 = 23.
  ASSERT_EQ(rgba.size(), 24u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rgba[4 * i], 10 + i) << i;
    EXPECT_EQ(rgba[4 * i + 1], 100 + i) << i;
    EXPECT_EQ(rgba[4 * i + 2], 200 + i) << i;
    EXPECT_EQ(rgba[4 * i + 3], 0xFF) << i;
  }
}

TEST(PngTest, WrittenPictureReadsBackPixelForPixel) {
  testing_vpc::TempWorkDir dir;
  vpc::RgbImage image{7, 5, std::vector<Rgb>(35)};
  // Red differs in every pixel, from 0 to 34 * 7 = 238, so misplaced pixels are noticed. Blue
  // wraps at 256: for i = 34, 1156 becomes 132.
  for (int i = 0; i < 35; ++i) image.pixels[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * i)};
  std::string error;
  ASSERT_TRUE(vpc::WritePng("p.png", image, error)) << error;
  auto back = vpc::ReadPng("p.png", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, image);
}

TEST(PngTest, FailuresSayWhatHappened) {
  testing_vpc::TempWorkDir dir;
  std::string error;
  // The picture itself is a valid single pixel, so the failure comes from the missing directory.
  EXPECT_FALSE(vpc::WritePng("nodir/p.png", vpc::RgbImage{1, 1, {Rgb{}}}, error));
  EXPECT_NE(error.find("nodir/p.png"), std::string::npos);
  EXPECT_FALSE(vpc::WritePng("empty.png", vpc::RgbImage{}, error));
  EXPECT_FALSE(std::filesystem::exists("empty.png"));
  EXPECT_FALSE(vpc::ReadPng("missing.png", error));
  EXPECT_NE(error.find("missing.png"), std::string::npos);
  // This file exists and opens, so the read has to fail on its contents. Closing it first puts the
  // buffered text on disk.
  std::FILE* f = std::fopen("bad.png", "w");
  std::fputs("not a png", f);
  std::fclose(f);
  EXPECT_FALSE(vpc::ReadPng("bad.png", error));
}

}  // namespace
