// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics library: image blocks. Their size in every mode against the
// 65535-byte limit, their byte layout at each packing, and GetImage then
// PutImage restoring a region exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "support/graph_machine.h"

namespace {

using testing_vpc::FindInk;
using testing_vpc::RunInMode;

// "VGAMode2": the driver constant's name and the mode number.
std::string DriverModeName(int16_t driver, int16_t mode) {
  // The names are indexed by driver number, so their order has to follow the values of the driver
  // constants; a name moved or left out would mislabel the tests that come after it.
  static const char* const kDriverNames[] = {"Detect", "CGA",     "MCGA",    "EGA",
                                             "EGA64",  "EGAMono", "IBM8514", "HercMono",
                                             "ATT400", "VGA",     "PC3270"};
  const bool known = driver >= 0 && driver < static_cast<int16_t>(std::size(kDriverNames));
  return (known ? std::string(kDriverNames[driver]) : "Driver" + std::to_string(driver)) + "Mode" +
         std::to_string(mode);
}

// One row per mode. bytes is a 4-byte header plus the height times the row length in whole bytes:
// 720 x 348 at 1 bit per pixel gives 90 * 348 + 4 = 31324.
struct ScreenSizeCase {
  int16_t driver, mode;
  uint16_t bytes;  // 0: the whole screen does not fit one block
};

void PrintTo(const ScreenSizeCase& c, std::ostream* out) {
  *out << DriverModeName(c.driver, c.mode) << " whole screen " << c.bytes << " bytes";
}

class WholeScreenImageTest : public testing::TestWithParam<ScreenSizeCase> {};

TEST_P(WholeScreenImageTest, FitsOneBlockOrIsRefusedWithAnError) {
  const ScreenSizeCase& c = GetParam();
  RunInMode(c.driver, c.mode, [&c] {
    EXPECT_EQ(ImageSize(0, 0, GetMaxX(), GetMaxY()), c.bytes);
    EXPECT_EQ(GraphResult(), c.bytes == 0 ? grError : grOk);
  });
}

// Modes with 0 are over the limit: 640 x 350 in 16 colours needs 320 * 350 + 4 = 112004 bytes,
// while the same size in 4 colours (EGA64 mode 1) needs 160 * 350 + 4 = 56004 and fits.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, WholeScreenImageTest,
    testing::Values(ScreenSizeCase{CGA, 0, 16004}, ScreenSizeCase{CGA, 1, 16004},
                    ScreenSizeCase{CGA, 2, 16004}, ScreenSizeCase{CGA, 3, 16004},
                    ScreenSizeCase{CGA, 4, 16004}, ScreenSizeCase{MCGA, 0, 16004},
                    ScreenSizeCase{MCGA, 1, 16004}, ScreenSizeCase{MCGA, 2, 16004},
                    ScreenSizeCase{MCGA, 3, 16004}, ScreenSizeCase{MCGA, 4, 16004},
                    ScreenSizeCase{MCGA, 5, 38404}, ScreenSizeCase{EGA, 0, 64004},
                    ScreenSizeCase{EGA, 1, 0}, ScreenSizeCase{EGA64, 0, 64004},
                    ScreenSizeCase{EGA64, 1, 56004}, ScreenSizeCase{EGAMono, 3, 28004},
                    ScreenSizeCase{IBM8514, 0, 0}, ScreenSizeCase{IBM8514, 1, 0},
                    ScreenSizeCase{HercMono, 0, 31324}, ScreenSizeCase{ATT400, 0, 16004},
                    ScreenSizeCase{ATT400, 1, 16004}, ScreenSizeCase{ATT400, 2, 16004},
                    ScreenSizeCase{ATT400, 3, 16004}, ScreenSizeCase{ATT400, 4, 16004},
                    ScreenSizeCase{ATT400, 5, 32004}, ScreenSizeCase{VGA, 0, 64004},
                    ScreenSizeCase{VGA, 1, 0}, ScreenSizeCase{VGA, 2, 0},
                    ScreenSizeCase{PC3270, 0, 31504}),
    [](const auto& info) { return DriverModeName(info.param.driver, info.param.mode); });

TEST(ImageSizeTable, CoversEveryModeOfTheLibrary) {
  // The table above has 29 rows. A change in the library's number of modes fails here, as a
  // reminder to update the rows along with the count.
  EXPECT_EQ(testing_vpc::AllModes().size(), 29u);
}

TEST(ImageBlock, SizeCountsWholeBytesPerRowAndTakesCornersInAnyOrder) {
  RunInMode(VGA, 2, [] {
    EXPECT_EQ(ImageSize(0, 0, 0, 0), 4 + 1);
    EXPECT_EQ(ImageSize(0, 0, 2, 0), 4 + 2);         // 3 pixels of 4 bits
    // Corners given bottom right first count the same. 11 pixels of 4 bits are 44 bits, so each of
    // the 21 rows takes 6 bytes.
    EXPECT_EQ(ImageSize(10, 20, 0, 0), 4 + 6 * 21);  // 11 pixels per row
    // The limit falls between these two heights: 204 rows make 65284 bytes, 205 rows would make
    // 65604, above 65535.
    EXPECT_EQ(ImageSize(0, 0, 639, 203), 4 + 320 * 204);
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(ImageSize(0, 0, 639, 204), 0);
    EXPECT_EQ(GraphResult(), grError);
    // The span is 4000000001 pixels, more than a signed 32-bit integer holds. It has to be refused
    // as too large, not wrap round to a small size.
    EXPECT_EQ(ImageSize(-2000000000, 0, 2000000000, 0), 0);
    EXPECT_EQ(GraphResult(), grError);
  });
}

// One row of pixels, captured at each packing.
struct PackingCase {
  const char* label;
  int16_t driver, mode;
  std::vector<uint16_t> pixels;
  // The whole expected block: width minus one and height minus one, two bytes each with the low
  // byte first, then the packed row.
  std::vector<uint8_t> block;
};

void PrintTo(const PackingCase& c, std::ostream* out) {
  *out << c.label << " in " << DriverModeName(c.driver, c.mode) << ", pixels";
  for (const uint16_t pixel : c.pixels) *out << ' ' << pixel;
  *out << ", block" << std::hex;
  for (const uint8_t byte : c.block) *out << ' ' << static_cast<int>(byte);
  *out << std::dec;
}

class PackingTest : public testing::TestWithParam<PackingCase> {};

TEST_P(PackingTest, RowsArePackedLeftmostPixelHighestAndPaddedToAByte) {
  const PackingCase& c = GetParam();
  RunInMode(c.driver, c.mode, [&c] {
    // The offset viewport puts the row's left end at screen column 3, so packing must start from
    // the rectangle's own left edge, not from a byte boundary of the screen.
    SetViewPort(3, 2, GetMaxX(), GetMaxY(), true);
    const int last = static_cast<int>(c.pixels.size()) - 1;
    for (int x = 0; x <= last; ++x) {
      PutPixel(x, 0, c.pixels[x]);
      PutPixel(x, 1, c.pixels[last - x]);
    }
    ASSERT_EQ(ImageSize(0, 0, last, 0), c.block.size());
    // Eight spare bytes filled with 0xEE follow the block; the first of them must still hold 0xEE
    // after GetImage.
    std::vector<uint8_t> block(c.block.size() + 8, 0xEE);
    GetImage(0, 0, last, 0, block.data());
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + c.block.size()), c.block);
    EXPECT_EQ(block[c.block.size()], 0xEE) << "written past the block";
    // Two rows: the header counts them, the second row follows the first.
    std::vector<uint8_t> two(ImageSize(0, 0, last, 1));
    GetImage(0, 0, last, 1, two.data());
    EXPECT_EQ(two[2], 1);
    EXPECT_EQ(two[3], 0);
  });
}

// OneBit: 1011 0001 is 0xB1 and the remaining 11 is padded with six zero bits to 0xC0; the first
// header byte is 10 - 1 = 9. TwoBits: 00 01 10 11 is 0x1B.
INSTANTIATE_TEST_SUITE_P(
    Packings, PackingTest,
    testing::Values(
        PackingCase{"OneBit", CGA, 4, {1, 0, 1, 1, 0, 0, 0, 1, 1, 1}, {9, 0, 0, 0, 0xB1, 0xC0}},
        PackingCase{"TwoBits", CGA, 1, {0, 1, 2, 3, 3}, {4, 0, 0, 0, 0x1B, 0xC0}},
        PackingCase{"FourBits", VGA, 2, {15, 1, 10}, {2, 0, 0, 0, 0xF1, 0xA0}},
        PackingCase{"EightBits", IBM8514, 0, {200, 7}, {1, 0, 0, 0, 200, 7}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ImageBlock, HeaderHoldsWidthAndHeightMinusOneLittleEndian) {
  // Both numbers need their high byte: 639 is 0x027F and 479 is 0x01DF. A pixel takes one bit in
  // this mode, so a 640 x 480 screen fits in one block.
  RunInMode(MCGA, 5, [] {
    std::vector<uint8_t> block(ImageSize(0, 0, 639, 479));
    GetImage(0, 0, 639, 479, block.data());
    EXPECT_EQ(block[0] | block[1] << 8, 639);
    EXPECT_EQ(block[2] | block[3] << 8, 479);
  });
}

// Draws a picture with every colour of the mode.
void DrawPattern() {
  const int colors = GetMaxColor() + 1;
  for (int y = 0; y <= GetMaxY(); y += 3) {
    SetColor(static_cast<uint16_t>(y % colors));
    Line(0, y, GetMaxX(), GetMaxY() - y);
  }
  for (int x = 0; x <= GetMaxX(); x += 7)
    PutPixel(x, (x * 13) % (GetMaxY() + 1), static_cast<uint16_t>(x));
  SetColor(GetMaxColor());
  OutTextXY(5, 5, "Con che nome?");
}

// Returns a copy, so later drawing leaves an earlier snapshot unchanged.
std::vector<uint8_t> Screen() { return vpc::Video().pixels; }

}  // namespace

// Failure lines show a RestoreTest row as its driver and mode; gtest finds
// the printer next to the row type.
namespace testing_vpc {
static void PrintTo(const DriverMode& dm, std::ostream* out) {
  *out << DriverModeName(dm.driver, dm.mode);
}
}  // namespace testing_vpc

namespace {

class RestoreTest : public testing::TestWithParam<testing_vpc::DriverMode> {};

TEST_P(RestoreTest, PutImageRestoresWhatGetImageCaptured) {
  const testing_vpc::DriverMode dm = GetParam();
  RunInMode(dm.driver, dm.mode, [] {
    DrawPattern();
    const std::vector<uint8_t> before = Screen();
    // A band like the save dialogue's, captured from a viewport.
    SetViewPort(0, 40, GetMaxX(), 100, false);
    std::vector<uint8_t> band(ImageSize(0, 0, GetMaxX(), 50));
    ASSERT_FALSE(band.empty());
    GetImage(0, 0, GetMaxX(), 50, band.data());
    SetViewPort(0, 40, GetMaxX(), 90, true);
    ClearViewPort();
    SetColor(1);
    OutTextXY(0, 0, "PREMI UN TASTO");
    PutImage(0, 0, band.data(), NormalPut);
    // Compares the whole screen, so damage outside the band is caught as well. Comparing inside
    // EXPECT_TRUE keeps the pixel vectors out of the failure text; the picture is saved only when
    // the check fails.
    EXPECT_TRUE(Screen() == before)
        << "restored picture: " << testing_vpc::SaveScreenPng("restore-band");
  });
}

INSTANTIATE_TEST_SUITE_P(
    OnePerPacking, RestoreTest,
    testing::Values(testing_vpc::DriverMode{CGA, 4}, testing_vpc::DriverMode{CGA, 1},
                    testing_vpc::DriverMode{VGA, 2}, testing_vpc::DriverMode{IBM8514, 0},
                    testing_vpc::DriverMode{HercMono, 0}),
    [](const auto& info) { return DriverModeName(info.param.driver, info.param.mode); });

TEST(ImageBlock, WholeScreenRoundTripsThroughABlock) {
  // At 64004 bytes this is the largest whole screen that still fits one block.
  RunInMode(VGA, 0, [] {
    DrawPattern();
    const std::vector<uint8_t> before = Screen();
    std::vector<uint8_t> block(ImageSize(0, 0, GetMaxX(), GetMaxY()));
    GetImage(0, 0, GetMaxX(), GetMaxY(), block.data());
    ClearDevice();
    PutImage(0, 0, block.data(), NormalPut);
    EXPECT_TRUE(Screen() == before) << testing_vpc::SaveScreenPng("restore-screen");
  });
}

TEST(ImageBlock, PutImageElsewhereIsViewportRelativeAndClipped) {
  RunInMode(VGA, 2, [] {
    SetColor(14);
    Rectangle(10, 10, 19, 14);  // 10 x 5
    std::vector<uint8_t> block(ImageSize(10, 10, 19, 14));
    GetImage(10, 10, 19, 14, block.data());
    ClearDevice();
    SetViewPort(100, 200, 104, 299, true);
    PutImage(0, 3, block.data(), NormalPut);  // only 5 of the 10 columns fit
    // The viewport origin (100, 200) plus (0, 3) puts the top left at (100, 203); clipping at
    // column 104 drops the right side.
    const testing_vpc::InkBox ink = FindInk();
    testing_vpc::ExpectInkSpans(ink, 100, 203, 104, 207);
    EXPECT_EQ(ink.count, 5 + 4 * 2);  // the left side and 4 columns of top and bottom
    PutImage(-2000000000, 3, block.data(), NormalPut);
    PutImage(3, 2000000000, block.data(), NormalPut);
    EXPECT_EQ(FindInk().count, 13);
  });
}

TEST(ImageBlock, OnlyTheNormalCopyIsOffered) {
  RunInMode(VGA, 2, [] {
    PutPixel(0, 0, 5);
    std::vector<uint8_t> block(ImageSize(0, 0, 0, 0));
    GetImage(0, 0, 0, 0, block.data());
    ClearDevice();
    PutImage(0, 0, block.data(), 1);
    EXPECT_EQ(GraphResult(), grError);
    EXPECT_EQ(FindInk().count, 0);
  });
}

TEST(ImageBlock, GetImageOfATooLargeRectangleWritesNothing) {
  RunInMode(VGA, 2, [] {
    // The image would need 320 * 480 + 4 = 153604 bytes against 16 here, so the size has to be
    // checked before the first byte, header included, is written.
    std::vector<uint8_t> block(16, 0xEE);
    GetImage(0, 0, GetMaxX(), GetMaxY(), block.data());
    EXPECT_EQ(GraphResult(), grError);
    EXPECT_EQ(block, std::vector<uint8_t>(16, 0xEE));
  });
}

}  // namespace
