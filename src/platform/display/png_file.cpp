// SPDX-License-Identifier: GPL-3.0-or-later
// PNG reading and writing through libpng: its simplified API for RGB
// pictures, its full API for palette pictures, which the simplified one
// cannot write with an exact palette of our own. Files are written through
// WriteWholeFile.
#include "platform/display/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "platform/display/whole_file.h"

namespace vpc {

namespace {

// Where libpng's error handler leaves its message before it jumps back.
struct PngFailure {
  std::jmp_buf jump;
  char message[256];
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  std::longjmp(failure->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The bits a pixel takes in the PNG: the fewest of 1, 2, 4 and 8 that
// number every colour of the palette. The figures (4 colours) and the
// 16-colour screens then take a quarter or a half of the bytes to compress.
int BitsPerPixel(size_t palette_size) {
  if (palette_size <= 2) return 1;
  if (palette_size <= 4) return 2;
  if (palette_size <= 16) return 4;
  return 8;
}

// One row of colour numbers packed `Bits` to a byte, the leftmost pixel in
// the highest bits, as PNG lays out rows of fewer than 8 bits. The number
// of bits is fixed at compile time, so that the loop over whole bytes
// unrolls and vectorises.
template <int Bits>
void PackRowIn(const uint8_t* indices, int width_px, uint8_t* packed) {
  constexpr int kPerByte = 8 / Bits;
  const int whole = width_px / kPerByte;
  for (int i = 0; i < whole; ++i) {
    unsigned byte = 0;
    for (int j = 0; j < kPerByte; ++j) byte = (byte << Bits) | indices[i * kPerByte + j];
    packed[i] = uint8_t(byte);
  }
  const int rest = width_px - whole * kPerByte;
  if (rest == 0) return;
  unsigned byte = 0;
  for (int j = 0; j < rest; ++j) byte = (byte << Bits) | indices[whole * kPerByte + j];
  packed[whole] = uint8_t(byte << (Bits * (kPerByte - rest)));
}

void PackRow(const uint8_t* indices, int width_px, int bits, uint8_t* packed) {
  if (bits == 1) return PackRowIn<1>(indices, width_px, packed);
  if (bits == 2) return PackRowIn<2>(indices, width_px, packed);
  PackRowIn<4>(indices, width_px, packed);
}

// The libpng calls of a palette picture whose colour numbers are checked
// already, with `row` room for one packed row. Only plain data lives in
// this frame, since an error leaves it by longjmp.
bool EncodePalettePng(std::FILE* file, int width_px, int height_px, const uint8_t* indices,
                      const png_color* colors, int color_count, uint8_t* row, PngFailure& failure) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(failure.message, sizeof failure.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(failure.jump)) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // Every colour number has been checked against the palette: libpng's own
  // scan of each row for the highest one would only repeat that.
  png_set_check_for_invalid_index(png, 0);
  // Screens and figures are long runs of one colour: run-length matching
  // alone compresses them about as well as the default search, in a third
  // of the time (it ignores the compression level). It looks one byte back
  // and never hashes, but it slides the window as any strategy does: the
  // default window slides it rarely (a 512-byte one made an 8192x8192
  // figure's write a fifth slower, by perf), and the small memory level's
  // shorter blocks came out smaller and no slower than the default's.
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_mem_level(png, 4);
  const int bits = BitsPerPixel(size_t(color_count));
  png_set_IHDR(png, info, png_uint_32(width_px), png_uint_32(height_px), bits,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colors, color_count);
  png_write_info(png, info);
  for (int y = 0; y < height_px; ++y) {
    const uint8_t* line = indices + size_t(y) * size_t(width_px);
    if (bits == 8) {
      png_write_row(png, line);
    } else {
      PackRow(line, width_px, bits, row);
      png_write_row(png, row);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The highest colour number of the picture, in one pass that the compiler
// can vectorise (a picture may hold 256 million of them).
uint8_t HighestIndex(const std::vector<uint8_t>& indices) {
  uint8_t highest = 0;
  for (const uint8_t index : indices) highest = std::max(highest, index);
  return highest;
}

bool CheckPalettePicture(const std::string& name, const PaletteImage& picture, std::string& error) {
  if (picture.width_px <= 0 || picture.height_px <= 0 ||
      picture.indices.size() != size_t(picture.width_px) * size_t(picture.height_px)) {
    error = name + ": no picture to write";
    return false;
  }
  if (picture.palette.empty() || picture.palette.size() > 256) {
    error = name + ": a palette of " + std::to_string(picture.palette.size()) + " colours";
    return false;
  }
  const uint8_t highest = HighestIndex(picture.indices);
  if (highest >= picture.palette.size()) {
    error = name + ": colour number " + std::to_string(highest) + " is not in the palette";
    return false;
  }
  return true;
}

// The reason for a failed write to `file`: the system's when the stream
// failed, else what libpng said.
std::string WriteFailure(std::FILE* file, const char* png_message) {
  return std::ferror(file) && errno != 0 ? std::strerror(errno) : png_message;
}

// WritePalettePng for a picture that CheckPalettePicture has accepted.
bool WriteCheckedPalettePng(std::FILE* file, const std::string& name, const PaletteImage& picture,
                            std::string& error) {
  std::vector<png_color> colors;
  for (const Rgb& c : picture.palette) colors.push_back({c.r, c.g, c.b});
  std::vector<uint8_t> row(size_t(picture.width_px));
  PngFailure failure{};
  errno = 0;
  if (!EncodePalettePng(file, picture.width_px, picture.height_px, picture.indices.data(),
                        colors.data(), int(colors.size()), row.data(), failure)) {
    error = name + ": " + WriteFailure(file, failure.message);
    return false;
  }
  if (std::fflush(file) != 0 || std::ferror(file)) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool WritePalettePng(std::FILE* file, const std::string& name, const PaletteImage& picture,
                     std::string& error) {
  return CheckPalettePicture(name, picture, error) &&
         WriteCheckedPalettePng(file, name, picture, error);
}

// The picture is checked before the file is made, so that a refused one
// leaves nothing behind, and only then.
bool WritePalettePng(const std::string& path, const PaletteImage& picture, std::string& error) {
  if (!CheckPalettePicture(path, picture, error)) return false;
  return WriteWholeFile(
      path,
      [&](std::FILE* file, std::string& why) {
        return WriteCheckedPalettePng(file, path, picture, why);
      },
      error);
}

static_assert(sizeof(Rgb) == 3, "Rgb pixels are handed to libpng as packed RGB bytes");

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
  if (image.width_px <= 0 || image.height_px <= 0 ||
      image.pixels.size() != size_t(image.width_px) * size_t(image.height_px)) {
    error = path + ": no picture to write";
    return false;
  }
  const auto encode = [&](std::FILE* file, std::string& why) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width_px);
    png.height = png_uint_32(image.height_px);
    png.format = PNG_FORMAT_RGB;
    errno = 0;
    if (png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, nullptr)) return true;
    why = path + ": " + WriteFailure(file, png.message);
    png_image_free(&png);
    return false;
  };
  return WriteWholeFile(path, encode, error);
}

std::optional<RgbImage> ReadPng(const std::string& path, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = path + ": " + png.message;
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage image{int(png.width), int(png.height), std::vector<Rgb>(size_t(png.width) * png.height)};
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&png, &black, image.pixels.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace vpc
