// SPDX-License-Identifier: GPL-3.0-or-later
// RGB PNGs written and any PNG read, through libpng's simplified API (the
// palette PNGs of png_file.h are palette_png_file.cpp's). Files are written
// through WriteWholeFile.
#include "platform/display/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include "platform/display/whole_file.h"

namespace vpc {

// Pixels pass between an RgbImage and libpng straight through the vector's own memory, with no
// copy or repacking, which is why an Rgb must be exactly three bytes: padding would shift every
// pixel after the first. WritePng checks the picture before any file is begun and leaves the
// encoding to a callback of WriteWholeFile; ReadPng sizes its image from the PNG's header before
// the pixels are decoded into it.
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
    // Cleared so that an error left by an earlier call is not reported as the reason for this one.
    errno = 0;
    if (png_image_write_to_stdio(&png, file, 0, image.pixels.data(), 0, nullptr)) return true;
    why = path + ": " + (std::ferror(file) && errno != 0 ? std::strerror(errno) : png.message);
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
  // Set after the header is read, since that step fills in the file's own format; replacing it
  // makes libpng convert to RGB.
  png.format = PNG_FORMAT_RGB;
  RgbImage image{int(png.width), int(png.height), std::vector<Rgb>(size_t(png.width) * png.height)};
  // Without a colour here, libpng would blend see-through pixels onto whatever the buffer holds.
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&png, &black, image.pixels.data(), 0, nullptr)) {
    error = path + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace vpc
