// PNG reading and writing through libpng: its simplified API for RGB
// pictures, its full API for palette pictures, which the simplified one
// cannot write with an exact palette of our own.
#include "platform/display/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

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

// The libpng calls of a palette picture. Only plain data lives in this
// frame, since an error leaves it by longjmp.
bool EncodePalettePng(std::FILE* file, int width_px, int height_px, const uint8_t* indices,
                      const png_color* colors, int color_count, PngFailure& failure) {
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
  png_set_IHDR(png, info, png_uint_32(width_px), png_uint_32(height_px), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colors, color_count);
  png_write_info(png, info);
  for (int y = 0; y < height_px; ++y) {
    png_write_row(png, indices + size_t(y) * size_t(width_px));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool CheckPalettePicture(const std::string& name, int width_px, int height_px,
                         const std::vector<uint8_t>& indices, const std::vector<Rgb>& palette,
                         std::string& error) {
  if (width_px <= 0 || height_px <= 0 || indices.size() != size_t(width_px) * size_t(height_px)) {
    error = name + ": no picture to write";
    return false;
  }
  if (palette.empty() || palette.size() > 256) {
    error = name + ": a palette of " + std::to_string(palette.size()) + " colours";
    return false;
  }
  for (uint8_t index : indices) {
    if (index >= palette.size()) {
      error = name + ": colour number " + std::to_string(index) + " is not in the palette";
      return false;
    }
  }
  return true;
}

}  // namespace

bool WritePalettePng(std::FILE* file, const std::string& name, int width_px, int height_px,
                     const std::vector<uint8_t>& indices, const std::vector<Rgb>& palette,
                     std::string& error) {
  if (!CheckPalettePicture(name, width_px, height_px, indices, palette, error)) return false;
  std::vector<png_color> colors;
  for (const Rgb& c : palette) colors.push_back({c.r, c.g, c.b});
  PngFailure failure{};
  if (!EncodePalettePng(file, width_px, height_px, indices.data(), colors.data(),
                        int(colors.size()), failure)) {
    error = name + ": " + failure.message;
    return false;
  }
  if (std::fflush(file) != 0 || std::ferror(file)) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WritePalettePng(const std::string& path, int width_px, int height_px,
                     const std::vector<uint8_t>& indices, const std::vector<Rgb>& palette,
                     std::string& error) {
  if (!CheckPalettePicture(path, width_px, height_px, indices, palette, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = WritePalettePng(file, path, width_px, height_px, indices, palette, error);
  if (std::fclose(file) != 0 && written) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return written;
}

static_assert(sizeof(Rgb) == 3, "Rgb pixels are handed to libpng as packed RGB bytes");

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
  if (image.width_px <= 0 || image.height_px <= 0 ||
      image.pixels.size() != size_t(image.width_px) * size_t(image.height_px)) {
    error = path + ": no picture to write";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width_px);
  png.height = png_uint_32(image.height_px);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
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
