// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics library: both fonts draw at pixel level, and TextWidth and
// TextHeight match what OutTextXY covers.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "support/graph_machine.h"

namespace {

using testing_vpc::FindInk;
using testing_vpc::InkBox;
using testing_vpc::RunInMode;

// The glyph of one character of the 8x8 font as drawn, row by row.
std::vector<uint8_t> DrawnGlyph(int x, int y) {
  // One byte holds one row, with bit 7 as the leftmost column, so ink in columns 0 and 7 gives
  // 0x80 | 0x01 = 0x81. The rows start at zero and blank pixels leave their bits clear.
  std::vector<uint8_t> rows(8);
  const vpc::VideoState& video = vpc::Video();
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      // The pixels lie row after row, width_px to a row, and any colour but 0 counts as ink.
      // Nothing here checks bounds, so the caller must keep the whole 8x8 cell on the screen.
      if (video.pixels[size_t(y + row) * video.width_px + x + col] != 0) rows[row] |= 0x80 >> col;
    }
  }
  return rows;
}

TEST(GraphBitmapFont, DrawsEveryCodePage437GlyphInsideItsCell) {
  RunInMode(VGA, 2, [] {
    std::set<std::vector<uint8_t>> seen;
    for (int code = 0; code < 256; ++code) {
      ClearDevice();
      // Cells start 16 pixels apart, 32 to a line, which leaves a blank margin where stray ink
      // would show. Code 65 is drawn at x = 16, y = 32, and code 255 at x = 496, y = 112.
      const int x = 16 * (code % 32), y = 16 * (code / 32);
      // The string is built by length, so code 0 is passed as one character and not as an empty
      // text.
      OutTextXY(x, y, std::string(1, static_cast<char>(code)));
      const InkBox ink = FindInk();
      // These three codes have no ink in code page 437. They must skip the check for repeats
      // below, since their empty glyphs are all alike.
      const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
      if (blank) {
        EXPECT_EQ(ink.count, 0) << "code " << code;
        continue;
      }
      // ASSERT leaves the lambda, so the edges of the box are compared only when there is ink to
      // bound.
      ASSERT_GT(ink.count, 0) << "code " << code;
      EXPECT_GE(ink.x1, x);
      EXPECT_GE(ink.y1, y);
      EXPECT_LE(ink.x2, x + 7) << "code " << code;
      EXPECT_LE(ink.y2, y + 7) << "code " << code;
      // No glyph stands in for another.
      EXPECT_TRUE(seen.insert(DrawnGlyph(x, y)).second)
          << "code " << code << " repeats another glyph";
    }
  });
}

// The characters stand 16 pixels apart, so each 8 pixel wide search area holds one glyph, and the
// expected rows count from the top of the cell.
TEST(GraphBitmapFont, ShapesSitWhereTheirCharactersPutThem) {
  RunInMode(VGA, 2, [] {
    OutTextXY(0, 0, "_");
    OutTextXY(16, 0, "-");
    OutTextXY(32, 0, "\xDF");  // upper half block
    OutTextXY(48, 0, "\xDC");  // lower half block
    OutTextXY(64, 0, "\xDB");  // full block
    EXPECT_GE(FindInk(0, 0, 7, 7).y1, 6);
    const InkBox dash = FindInk(16, 0, 23, 7);
    // The dash is one pixel row high, somewhere in the middle rows 2 to 5.
    EXPECT_EQ(dash.y1, dash.y2);
    EXPECT_GE(dash.y1, 2);
    EXPECT_LE(dash.y1, 5);
    // The half blocks meet without gap or overlap: the upper one ends in row 3 and the lower one
    // starts in row 4.
    EXPECT_EQ(FindInk(32, 0, 39, 7).y2, 3);
    EXPECT_EQ(FindInk(48, 0, 55, 7).y1, 4);
    EXPECT_EQ(FindInk(64, 0, 71, 7).count, 64);
  });
}

TEST(GraphBitmapFont, CharacterSizeMagnifiesTheCell) {
  RunInMode(VGA, 2, [] {
    SetTextStyle(DefaultFont, HorizDir, 3);
    // Size 3 turns the 8 pixel cell into 8 * 3 = 24 pixels, and two characters are 2 * 24 = 48
    // wide. The full block below must then fill 24 by 24 pixels without holes.
    EXPECT_EQ(TextHeight("A"), 24);
    EXPECT_EQ(TextWidth("AB"), 48);
    OutTextXY(0, 0, "\xDB");
    EXPECT_EQ(FindInk().count, 24 * 24);
  });
}

// Draws text with its top left at (x, y), and checks that the ink lies in the
// box TextWidth by TextHeight and fills it out to near its right edge.
void ExpectInkWithinTextBox(const std::string& text, int x, int y) {
  // FindInk without arguments looks at the whole screen, so text from an earlier call would widen
  // the box.
  ClearDevice();
  OutTextXY(x, y, text);
  const int width = TextWidth(text), height = TextHeight(text);
  // Ink beyond the right edge of the screen cannot be found, so a wider box would make the checks
  // below prove nothing. ASSERT leaves this helper alone, and the caller goes on with its next
  // text.
  ASSERT_LE(x + width, vpc::Video().width_px) << text << ": the text box must fit the screen";
  const InkBox ink = FindInk();
  ASSERT_GT(ink.count, 0) << text;
  EXPECT_GE(ink.x1, x) << text;
  EXPECT_GE(ink.y1, y) << text;
  // Ink edges are inclusive: a box 48 wide at x = 13 ends in column 13 + 48 - 1 = 60.
  EXPECT_LE(ink.x2, x + width - 1) << text;
  EXPECT_LE(ink.y2, y + height - 1) << text;
  // Only a character's side bearing stays blank at either end.
  const int character = width / static_cast<int>(text.size());
  // The average character width sets the allowance. In the bitmap font at size 1 it is 8, so 8 / 3
  // = 2 blank columns may remain at either end.
  EXPECT_LE(ink.x1 - x, character / 3) << text;
  EXPECT_LE(x + width - 1 - ink.x2, character / 3) << text;
}

// The four scale factors count only when size is 0; other rows fill them with 1. The label also
// becomes the test name, so it must be unique and made of letters, digits or underscores.
struct StyleCase {
  const char* label;
  uint16_t font, size, mult_x, div_x, mult_y, div_y;  // size 0: the user size
};

void PrintTo(const StyleCase& c, std::ostream* os) {
  *os << c.label << ": font " << c.font << " size " << c.size << ", user scale " << c.mult_x << "/"
      << c.div_x << " by " << c.mult_y << "/" << c.div_y;
}

class TextBoxTest : public testing::TestWithParam<StyleCase> {};

TEST_P(TextBoxTest, TextWidthAndHeightCoverWhatOutTextXYDraws) {
  const StyleCase& c = GetParam();
  RunInMode(VGA, 2, [&c] {
    SetTextStyle(c.font, HorizDir, c.size);
    // The user scale follows the style call that selects size 0. A scale of 64/96 by 48/60 shrinks
    // the text to two thirds in width and four fifths in height.
    if (c.size == 0) SetUserCharSize(c.mult_x, c.div_x, c.mult_y, c.div_y);
    EXPECT_EQ(GraphResult(), grOk);
    for (const char* text : {"da -1234567.1235", "ascisse", "MMMM", "<ESC>=STOP", "(S/N)", "Jy_gj",
                             "a\\b", "0.33333333333"}) {
      // A start away from the origin, with x and y unlike, shows up text drawn at the wrong place
      // or with the two swapped.
      ExpectInkWithinTextBox(text, 13, 17);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TextBoxTest,
    testing::Values(StyleCase{"Bitmap1", DefaultFont, 1, 1, 1, 1, 1},
                    StyleCase{"Bitmap2", DefaultFont, 2, 1, 1, 1, 1},
                    StyleCase{"Triplex1", TriplexFont, 1, 1, 1, 1, 1},
                    StyleCase{"Triplex2", TriplexFont, 2, 1, 1, 1, 1},
                    StyleCase{"TriplexPlot640x480", TriplexFont, 0, 64, 96, 48, 60},
                    StyleCase{"TriplexPlot1024x768", TriplexFont, 0, 102, 96, 77, 60},
                    StyleCase{"TriplexWide", TriplexFont, 0, 5, 2, 3, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GraphTriplexFont, DrawsEveryPrintableCharacter) {
  RunInMode(VGA, 2, [] {
    SetTextStyle(TriplexFont, HorizDir, 2);
    // 33 to 126 are the printable ASCII characters but for the space, which has no ink and is
    // checked after the loop.
    for (int code = 33; code < 127; ++code) {
      const std::string text(1, static_cast<char>(code));
      ClearDevice();
      OutTextXY(100, 100, text);
      const InkBox ink = FindInk();
      EXPECT_GT(ink.count, 0) << text;
      EXPECT_GE(ink.x1, 100) << text;
      EXPECT_LE(ink.x2, 100 + TextWidth(text) - 1) << text;
      EXPECT_LE(ink.y2, 100 + TextHeight(text) - 1) << text;
    }
    ClearDevice();
    OutTextXY(100, 100, " ");
    EXPECT_EQ(FindInk().count, 0);
    EXPECT_GT(TextWidth(" "), 0);
  });
}

// The checks compare glyphs with the capital E instead of naming pixel rows, so they hold for
// whatever size the font's strokes scale to.
TEST(GraphTriplexFont, ShapesSitWhereTheirCharactersPutThem) {
  RunInMode(VGA, 2, [] {
    SetTextStyle(TriplexFont, HorizDir, 2);
    const int height = TextHeight("A");
    auto ink_of = [](const std::string& text) {
      ClearDevice();
      OutTextXY(0, 0, text);
      return FindInk();
    };
    const InkBox capital = ink_of("E");
    const InkBox dot = ink_of(".");
    const InkBox apostrophe = ink_of("'");
    const InkBox underscore = ink_of("_");
    const InkBox descender = ink_of("p");
    EXPECT_GT(capital.y2 - capital.y1, height / 2);
    EXPECT_GT(dot.y1, (capital.y1 + capital.y2) / 2);         // on the baseline
    EXPECT_LT(apostrophe.y2, (capital.y1 + capital.y2) / 2);  // at the cap line
    EXPECT_GT(underscore.y1, capital.y2);                     // below the baseline
    EXPECT_GT(descender.y2, capital.y2);
    EXPECT_LT(TextWidth("I"), TextWidth("M"));
    EXPECT_LT(ink_of("I").count, ink_of("W").count);
  });
}

TEST(GraphTriplexFont, NeedsRegistrationAndAKnownFontNumber) {
  testing_vpc::RunOnAdapter(vpc::Adapter::Vga, [] {
    RegisterBGIdriver(&LinkedEgaVgaDriver);
    // Detect lets InitGraph choose the driver and mode. The setup is done by hand because
    // RunInMode already leaves the Triplex font ready for use, as the tests above rely on.
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    SetTextStyle(TriplexFont, HorizDir, 1);
    EXPECT_EQ(GraphResult(), grFontNotFound);
    // A refused font leaves the 8 pixel bitmap font in force. Font 3 below is a valid number
    // without a font behind it, while 11 is not a font number, hence the two different errors.
    EXPECT_EQ(TextHeight("A"), 8);
    SetTextStyle(3, HorizDir, 1);
    EXPECT_EQ(GraphResult(), grFontNotFound);
    SetTextStyle(11, HorizDir, 1);
    EXPECT_EQ(GraphResult(), grInvalidFontNum);
    EXPECT_EQ(RegisterBGIfont(&LinkedTriplexFont), TriplexFont);
    SetTextStyle(TriplexFont, HorizDir, 1);
    EXPECT_EQ(GraphResult(), grOk);
    // A result of grOk alone would not show that the font changed; a height other than 8 does.
    EXPECT_NE(TextHeight("A"), 8);
  });
}

TEST(GraphTriplexFont, TextIsClippedPixelByPixel) {
  RunInMode(VGA, 2, [] {
    SetTextStyle(TriplexFont, HorizDir, 2);
    SetViewPort(50, 50, 80, 60, true);
    // Text positions count from the corner of the viewport, so this text starts at screen position
    // (40, 45), left of and above the visible area. Some ink must remain inside: the text may not
    // be dropped whole.
    OutTextXY(-10, -5, "HHHHHH");
    const InkBox ink = FindInk();
    EXPECT_GT(ink.count, 0);
    EXPECT_GE(ink.x1, 50);
    EXPECT_GE(ink.y1, 50);
    EXPECT_LE(ink.x2, 80);
    EXPECT_LE(ink.y2, 60);
  });
}

}  // namespace
