// PNG files in the web build: the browser's own PNG encoder (a canvas's
// toBlob) writes them into emscripten's file system, so the page needs no
// libpng. Nothing in the page reads PNG files, so ReadPng is not part of this
// build. Leans on emscripten (EM_ASYNC_JS, Asyncify, FS).
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/display/png_file.h"

// The JavaScript half is laid out as JavaScript, which clang-format would not keep.
// clang-format off

// Encodes the RGBA picture as a PNG and writes it to `path`; 0 when the
// browser cannot encode it or the file cannot be written.
EM_ASYNC_JS(int, velmora_write_png, (const char* path, const uint8_t* rgba, int width,
                                     int height), {
  var file = UTF8ToString(path);
  var canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  var blob = await new Promise(function(resolve) { canvas.toBlob(resolve, 'image/png'); });
  if (!blob) return 0;
  var bytes = new Uint8Array(await blob.arrayBuffer());
  try {
    FS.writeFile(file, bytes);
    return 1;
  } catch (e) {
    return 0;
  }
});

// clang-format on

namespace vpc {

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
  if (image.width_px <= 0 || image.height_px <= 0 ||
      image.pixels.size() != size_t(image.width_px) * size_t(image.height_px)) {
    error = path + ": no picture to write";
    return false;
  }
  const std::vector<uint8_t> rgba = RgbaPixels(image);
  if (!velmora_write_png(path.c_str(), rgba.data(), image.width_px, image.height_px)) {
    error = path + ": the browser cannot encode or write the PNG";
    return false;
  }
  return true;
}

}  // namespace vpc
