// Palette PNGs: a small synthetic picture written with WritePalettePng
// comes back with the same colours at the same places and is stored as a
// palette picture; pictures that cannot be written are refused with a
// reason and write nothing.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "support/case_name.h"
#include "support/headless_run.h"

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
  ASSERT_TRUE(vpc::WritePalettePng("p.png", 7, 5, indices, kPalette, error)) << error;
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
  ASSERT_TRUE(vpc::WritePalettePng(file, "the stream", 7, 5, Stripes(7, 5), kPalette, error))
      << error;
  EXPECT_GT(std::ftell(file), 0);  // still open, after the picture
  std::fclose(file);
  const auto image = vpc::ReadPng("s.png", error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->At(6, 4), kPalette[(6 + 8) % 4]);
}

struct RefusedCase {
  const char* what;
  int width, height;
  std::vector<uint8_t> indices;
  std::vector<vpc::Rgb> palette;
  const char* reason;
};

class PalettePngRefusal : public testing::TestWithParam<RefusedCase> {};

TEST_P(PalettePngRefusal, NamesTheReasonAndWritesNothing) {
  testing_vpc::TempWorkDir work;
  const RefusedCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(vpc::WritePalettePng("r.png", c.width, c.height, c.indices, c.palette, error));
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
  EXPECT_FALSE(vpc::WritePalettePng("missing/p.png", 7, 5, Stripes(7, 5), kPalette, error));
  EXPECT_EQ(error, "missing/p.png: No such file or directory");
}

}  // namespace
