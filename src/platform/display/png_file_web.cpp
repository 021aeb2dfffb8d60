// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files in the web build: the browser's own PNG encoder (a canvas's
// toBlob) turns the picture into PNG bytes, which go into emscripten's file
// system whole (whole_file.h), or to an open stream such as standard output,
// so the page needs no libpng. Nothing in the
// page reads PNG files or writes RGB ones, so ReadPng and WritePng are not
// part of this build. Leans on emscripten (EM_ASYNC_JS, Asyncify).
#include <emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/display/png_file.h"
#include "platform/display/whole_file.h"

// The JavaScript half is laid out as JavaScript, which clang-format would not keep.
// clang-format off

// Encodes the RGBA picture as a PNG and keeps its bytes for
// velmora_take_png; their count, or 0 when the browser cannot encode it.
EM_ASYNC_JS(int, velmora_encode_png, (const uint8_t* rgba, int width, int height), {
  var canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  var blob = await new Promise(function(resolve) { canvas.toBlob(resolve, 'image/png'); });
  if (!blob) return 0;
  Module.velmoraEncodedPng = new Uint8Array(await blob.arrayBuffer());
  return Module.velmoraEncodedPng.length;
});

// Copies the bytes that velmora_encode_png kept to `bytes` and lets them go.
EM_JS(void, velmora_take_png, (uint8_t* bytes), {
  HEAPU8.set(Module.velmoraEncodedPng, bytes);
  Module.velmoraEncodedPng = null;
});

// clang-format on

namespace vpc {
namespace {

// The browser's PNG of `picture`; empty, with the reason in `error`, when
// there is no picture or the browser cannot encode it.
std::vector<uint8_t> EncodedPalettePng(const std::string& name, const PaletteImage& picture,
                                       std::string& error) {
  if (picture.width_px <= 0 || picture.height_px <= 0 ||
      picture.indices.size() != size_t(picture.width_px) * size_t(picture.height_px)) {
    error = name + ": no picture to write";
    return {};
  }
  const std::vector<uint8_t> rgba = RgbaPixels(RgbOf(picture));
  std::vector<uint8_t> png(
      size_t(velmora_encode_png(rgba.data(), picture.width_px, picture.height_px)));
  if (png.empty()) {
    error = name + ": the browser cannot encode the PNG";
    return {};
  }
  velmora_take_png(png.data());
  return png;
}

// The picture the rows make, whole: the browser encodes pictures whole.
PaletteImage WholePicture(const PaletteRows& rows) {
  PaletteImage picture{rows.width_px, rows.height_px, {}, rows.palette};
  if (rows.width_px <= 0 || rows.height_px <= 0) return picture;
  const size_t width = size_t(rows.width_px);
  picture.indices.resize(width * size_t(rows.height_px));
  std::vector<uint8_t> room;
  for (int row = 0; row < rows.height_px; ++row) {
    const uint8_t* indices = rows.rows(row, 1, room);
    std::memcpy(picture.indices.data() + size_t(row) * width, indices, width);
  }
  return picture;
}

}  // namespace

bool WritePalettePng(const std::string& path, const PaletteRows& picture, std::string& error) {
  return WritePalettePng(path, WholePicture(picture), error);
}

bool WritePalettePng(std::FILE* file, const std::string& name, const PaletteRows& picture,
                     std::string& error) {
  return WritePalettePng(file, name, WholePicture(picture), error);
}

bool WritePalettePng(const std::string& path, const PaletteImage& picture, std::string& error) {
  const std::vector<uint8_t> png = EncodedPalettePng(path, picture, error);
  if (png.empty()) return false;
  return WriteWholeFile(
      path,
      [&](std::FILE* file, std::string&) {
        return std::fwrite(png.data(), 1, png.size(), file) == png.size();
      },
      error);
}

bool WritePalettePng(std::FILE* file, const std::string& name, const PaletteImage& picture,
                     std::string& error) {
  const std::vector<uint8_t> png = EncodedPalettePng(name, picture, error);
  if (png.empty()) return false;
  errno = 0;
  if (std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0) {
    return true;
  }
  error = name + ": " + (errno != 0 ? std::strerror(errno) : "write error");
  return false;
}

}  // namespace vpc
