// SPDX-License-Identifier: GPL-3.0-or-later
// Palette PNGs: a small synthetic picture written with WritePalettePng
// comes back with the same colours at the same places and is stored as a
// palette picture; a table of palettes and sizes comes back the same from
// libpng and from an independent decoder (tests/support/png_pixels.py,
// Python's zlib) at the bits a pixel its palette needs, and so do large
// ones, which are deflated in bands, written whole or row by row; pictures
// that cannot be written are refused with a reason and write nothing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/png_file.h"
#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/subprocess.h"

namespace {

namespace fs = std::filesystem;

const std::vector<vpc::Rgb> kPalette = {{255, 255, 255}, {0, 0, 0}, {160, 160, 160}, {255, 0, 0}};

// A 7x5 picture whose index changes with x and y, so that a swapped axis,
// a shifted row or a wrong colour shows.
std::vector<uint8_t> Stripes(int width, int height) {
  std::vector<uint8_t> indices;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) indices.push_back(uint8_t((x + 2 * y) % 4));
  }
  return indices;
}

int ColormapEntries(const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return -1;
  const int entries = (png.format & PNG_FORMAT_FLAG_COLORMAP) ? int(png.colormap_entries) : 0;
  png_image_free(&png);
  return entries;
}

TEST(PalettePng, RoundTripKeepsEveryPixelAndThePalette) {
  testing_vpc::TempWorkDir work;
  const std::vector<uint8_t> indices = Stripes(7, 5);
  std::string error;
  ASSERT_TRUE(vpc::WritePalettePng("p.png", {7, 5, indices, kPalette}, error)) << error;
  EXPECT_EQ(ColormapEntries("p.png"), 4);
  const auto image = vpc::ReadPng("p.png", error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width_px, 7);
  ASSERT_EQ(image->height_px, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) EXPECT_EQ(image->At(x, y), kPalette[indices[y * 7 + x]]);
  }
}

TEST(PalettePng, WritesToAnOpenStreamAndLeavesItOpen) {
  testing_vpc::TempWorkDir work;
  std::FILE* file = std::fopen("s.png", "wb");
  ASSERT_NE(file, nullptr);
  std::string error;
  ASSERT_TRUE(vpc::WritePalettePng(file, "the stream", {7, 5, Stripes(7, 5), kPalette}, error))
      << error;
  EXPECT_GT(std::ftell(file), 0);  // still open, after the picture
  std::fclose(file);
  const auto image = vpc::ReadPng("s.png", error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->At(6, 4), kPalette[(6 + 8) % 4]);
}

// The bit depth and colour type in the IHDR chunk, which comes first: bytes
// 24 and 25 of the file.
std::pair<int, int> DepthAndColourType(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {-1, -1};
  unsigned char header[26] = {};
  const size_t read = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  if (read != sizeof header) return {-1, -1};
  return {header[24], header[25]};
}

// Distinct colours for palettes of up to 256 entries.
std::vector<vpc::Rgb> DistinctPalette(int size) {
  std::vector<vpc::Rgb> palette;
  for (int i = 0; i < size; ++i) {
    palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) % 256)});
  }
  return palette;
}

// Every palette size at and around the limits of 1, 2, 4 and 8 bits, each
// with widths that fill whole bytes and widths that leave a byte part empty
// at the end of each row, with every colour of the palette used where the
// picture has room for it.
TEST(PalettePng, EveryPaletteAndWidthDecodesToItsColoursAtTheFewestBits) {
  testing_vpc::TempWorkDir work;
  const int palette_sizes[] = {1, 2, 3, 4, 5, 15, 16, 17, 255, 256};
  const int sizes[][2] = {{1, 1}, {7, 5}, {8, 2}, {9, 3}, {33, 4}, {300, 2}};
  std::string pairs;  // "palette.png rgb.png" lines for the Python decoder
  for (const int palette_size : palette_sizes) {
    const int expected_depth = palette_size <= 2    ? 1
                               : palette_size <= 4  ? 2
                               : palette_size <= 16 ? 4
                                                    : 8;
    for (const auto& size : sizes) {
      const int width = size[0], height = size[1];
      SCOPED_TRACE(std::to_string(palette_size) + " colours, " + std::to_string(width) + "x" +
                   std::to_string(height));
      vpc::PaletteImage picture{width, height, {}, DistinctPalette(palette_size)};
      vpc::RgbImage expected{width, height, {}};
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int index = (x + width * y + x * y) % palette_size;
          picture.indices.push_back(uint8_t(index));
          expected.pixels.push_back(picture.palette[size_t(index)]);
        }
      }
      const std::string name = "p" + std::to_string(palette_size) + "_" + std::to_string(width);
      std::string error;
      ASSERT_TRUE(vpc::WritePalettePng(name + ".png", picture, error)) << error;
      ASSERT_TRUE(vpc::WritePng(name + "_rgb.png", expected, error)) << error;
      EXPECT_EQ(DepthAndColourType(name + ".png"), std::make_pair(expected_depth, 3));
      EXPECT_EQ(ColormapEntries(name + ".png"), palette_size);
      const auto image = vpc::ReadPng(name + ".png", error);
      ASSERT_TRUE(image) << error;
      ASSERT_EQ(image->width_px, width);
      ASSERT_EQ(image->height_px, height);
      EXPECT_TRUE(image->pixels == expected.pixels);
      pairs += name + ".png " + name + "_rgb.png\n";
    }
  }
  // The same files through Python's zlib and a decoder of its own, each
  // against the 8-bit RGB file of its expected pixels.
  const std::string support = VELMORA_TEST_SUPPORT_DIR;
  std::FILE* list = std::fopen("pairs.txt", "w");
  ASSERT_NE(list, nullptr);
  std::fputs(pairs.c_str(), list);
  std::fclose(list);
  const std::string check =
      "import sys\n"
      "sys.path.insert(0, sys.argv[1])\n"
      "import png_pixels\n"
      "for line in open('pairs.txt'):\n"
      "    a, b = line.split()\n"
      "    if png_pixels.decode(a) != png_pixels.decode(b):\n"
      "        print(a, 'differs from', b)\n";
  const testing_vpc::ProcessResult result =
      testing_vpc::RunProcess("/usr/bin/python3", {"-c", check, support});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

// Pictures of several hundred kilobytes a bit depth, which the writer
// deflates in bands on several threads: written whole and row by row (rows
// in the picture and rows made into the writer's room), each decodes by
// libpng to its pixels, and its IDAT chunks are one zlib stream that
// Python's zlib inflates whole (the adler32 of all rows checked) to the
// size of the filtered rows.
TEST(PalettePng, LargePicturesInBandsDecodeToTheirPixels) {
  testing_vpc::TempWorkDir work;
  struct Large {
    int palette_size, width, height;
  };
  const Large cases[] = {{2, 3001, 1500}, {4, 2001, 1600}, {16, 1001, 1600}, {256, 601, 1500}};
  std::string streams;  // "file bytes" lines for the Python check
  for (const Large& c : cases) {
    SCOPED_TRACE(std::to_string(c.palette_size) + " colours, " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    vpc::PaletteImage picture{c.width, c.height, {}, DistinctPalette(c.palette_size)};
    picture.indices.resize(size_t(c.width) * size_t(c.height));
    // Every row different, so that a band out of place shows.
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        picture.At(x, y) = uint8_t((x * x / 5 + 3 * y + x * y / 7) % c.palette_size);
      }
    }
    const vpc::PaletteRows own{
        c.width, c.height, picture.palette,
        [&](int first_row, int, std::vector<uint8_t>&) { return &picture.At(0, first_row); }};
    const vpc::PaletteRows made{c.width, c.height, picture.palette,
                                [&](int first_row, int count, std::vector<uint8_t>& room) {
                                  room.resize(size_t(count) * size_t(c.width));
                                  std::memcpy(room.data(), &picture.At(0, first_row), room.size());
                                  return static_cast<const uint8_t*>(room.data());
                                }};
    const std::string name = "l" + std::to_string(c.palette_size);
    std::string error;
    ASSERT_TRUE(vpc::WritePalettePng(name + "_whole.png", picture, error)) << error;
    ASSERT_TRUE(vpc::WritePalettePng(name + "_own.png", own, error)) << error;
    ASSERT_TRUE(vpc::WritePalettePng(name + "_made.png", made, error)) << error;
    const int bits = c.palette_size <= 2    ? 1
                     : c.palette_size <= 4  ? 2
                     : c.palette_size <= 16 ? 4
                                            : 8;
    const size_t filtered = size_t(c.height) * (1 + (size_t(c.width) * size_t(bits) + 7) / 8);
    const vpc::RgbImage expected = vpc::RgbOf(picture);
    for (const char* way : {"_whole", "_own", "_made"}) {
      SCOPED_TRACE(way);
      const auto image = vpc::ReadPng(name + way + ".png", error);
      ASSERT_TRUE(image) << error;
      EXPECT_EQ(DepthAndColourType(name + way + ".png"), std::make_pair(bits, 3));
      EXPECT_TRUE(image->pixels == expected.pixels);
      streams += name + way + ".png " + std::to_string(filtered) + "\n";
    }
  }
  std::FILE* list = std::fopen("streams.txt", "w");
  ASSERT_NE(list, nullptr);
  std::fputs(streams.c_str(), list);
  std::fclose(list);
  const std::string check =
      "import struct, zlib\n"
      "for line in open('streams.txt'):\n"
      "    path, size = line.split()\n"
      "    data, at, idat = open(path, 'rb').read(), 8, b''\n"
      "    while at + 12 <= len(data):\n"
      "        length, kind = struct.unpack('>I4s', data[at:at + 8])\n"
      "        if kind == b'IDAT': idat += data[at + 8:at + 8 + length]\n"
      "        at += 12 + length\n"
      "    inflate = zlib.decompressobj()\n"
      "    rows = inflate.decompress(idat)\n"
      "    if not inflate.eof or inflate.unused_data or len(rows) != int(size):\n"
      "        print(path, 'is not one zlib stream of', size, 'bytes')\n";
  const testing_vpc::ProcessResult result =
      testing_vpc::RunProcess("/usr/bin/python3", {"-c", check});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

// Rows whose colour numbers are checked only as they are written: one
// without a colour in a late band is named, and no file is left.
TEST(PalettePng, RowsWithAColourNumberBeyondThePaletteAreRefused) {
  testing_vpc::TempWorkDir work;
  const int width = 2000, height = 1000;
  const vpc::PaletteRows rows{width, height, kPalette,
                              [&](int first_row, int count, std::vector<uint8_t>& room) {
                                room.resize(size_t(count) * width);
                                for (int y = 0; y < count; ++y) {
                                  const uint8_t color = first_row + y == height - 2 ? 7 : 1;
                                  std::memset(room.data() + size_t(y) * width, color, width);
                                }
                                return static_cast<const uint8_t*>(room.data());
                              }};
  std::string error;
  EXPECT_FALSE(vpc::WritePalettePng("bad.png", rows, error));
  EXPECT_EQ(error, "bad.png: colour number 7 is not in the palette");
  EXPECT_FALSE(fs::exists("bad.png"));
}

struct RefusedCase {
  const char* what;
  int width, height;
  std::vector<uint8_t> indices;
  std::vector<vpc::Rgb> palette;
  const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.what << ": " << c.width << "x" << c.height << ", " << c.indices.size() << " indices, "
      << c.palette.size() << " palette colours, refused with \"" << c.reason << "\"";
}

class PalettePngRefusal : public testing::TestWithParam<RefusedCase> {};

TEST_P(PalettePngRefusal, NamesTheReasonAndWritesNothing) {
  testing_vpc::TempWorkDir work;
  const RefusedCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(vpc::WritePalettePng("r.png", {c.width, c.height, c.indices, c.palette}, error));
  EXPECT_EQ(error, std::string("r.png: ") + c.reason);
  EXPECT_FALSE(fs::exists("r.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PalettePngRefusal,
    testing::Values(RefusedCase{"no_pixels", 0, 5, {}, kPalette, "no picture to write"},
                    RefusedCase{"sizes_do_not_match", 3, 3, std::vector<uint8_t>(8, 0), kPalette,
                                "no picture to write"},
                    RefusedCase{"empty_palette", 2, 1, {0, 0}, {}, "a palette of 0 colours"},
                    RefusedCase{"palette_too_long",
                                2,
                                1,
                                {0, 0},
                                std::vector<vpc::Rgb>(257),
                                "a palette of 257 colours"},
                    RefusedCase{"index_without_colour",
                                2,
                                1,
                                {0, 4},
                                kPalette,
                                "colour number 4 is not in the palette"}),
    NameByWhat());

TEST(PalettePng, AFileThatCannotBeCreatedIsNamed) {
  testing_vpc::TempWorkDir work;
  std::string error;
  EXPECT_FALSE(vpc::WritePalettePng("missing/p.png", {7, 5, Stripes(7, 5), kPalette}, error));
  EXPECT_EQ(error, "missing/p.png: No such file or directory");
}

}  // namespace
