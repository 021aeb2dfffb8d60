// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-xwd-match: checks that a window capture (an xwd file of the
// velmora window) shows a given PC screen. The screen, a PNG at native size
// (as --screenshot writes it), is looked for in the window's 4:3 monitor area,
// sampling the capture at the centre of each screen pixel.
//
// Usage: velmora-xwd-match CAPTURE.xwd EXPECTED.png
// Exit code 0 when at most 2% of the pixels lit on either side differ, 1 when
// they do not match (the sampled capture is then written as EXPECTED.actual.png),
// 2 when a file cannot be read.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/monitor_fit.h"
#include "platform/display/png_file.h"

namespace {

using vpc::Rgb;
using vpc::RgbImage;

uint32_t BigEndian32(const std::string& data, size_t at) {
  return uint32_t(uint8_t(data[at])) << 24 | uint32_t(uint8_t(data[at + 1])) << 16 |
         uint32_t(uint8_t(data[at + 2])) << 8 | uint32_t(uint8_t(data[at + 3]));
}

int MaskShift(uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}

// Reads a 24- or 32-bit TrueColor ZPixmap xwd file.
std::optional<RgbImage> ReadXwd(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  enum Field {
    kHeaderSize,
    kVersion,
    kFormat,
    kDepth,
    kWidth,
    kHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitOrder,
    kPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColors,
    kFieldCount
  };
  if (data.size() < kFieldCount * 4) {
    error = path + ": not an xwd file";
    return std::nullopt;
  }
  auto field = [&](Field f) { return BigEndian32(data, size_t(f) * 4); };
  const uint32_t bits = field(kBitsPerPixel);
  if (field(kVersion) != 7 || field(kFormat) != 2 || (bits != 32 && bits != 24)) {
    error = path + ": only 24/32-bit ZPixmap xwd captures are read";
    return std::nullopt;
  }
  const size_t width = field(kWidth), height = field(kHeight), stride = field(kBytesPerLine);
  const size_t start = size_t(field(kHeaderSize)) + size_t(field(kColors)) * 12;
  if (start + stride * height > data.size() || stride < width * bits / 8) {
    error = path + ": truncated xwd file";
    return std::nullopt;
  }
  const bool msb_first = field(kByteOrder) == 1;
  const uint32_t masks[3] = {field(kRedMask), field(kGreenMask), field(kBlueMask)};
  RgbImage image{int(width), int(height), std::vector<Rgb>(width * height)};
  const size_t bytes = bits / 8;
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      const size_t at = start + y * stride + x * bytes;
      uint32_t pixel = 0;
      for (size_t i = 0; i < bytes; ++i) {
        const uint32_t byte = uint8_t(data[at + i]);
        pixel |= msb_first ? byte << (8 * (bytes - 1 - i)) : byte << (8 * i);
      }
      uint8_t rgb[3];
      for (int c = 0; c < 3; ++c) rgb[c] = uint8_t((pixel & masks[c]) >> MaskShift(masks[c]));
      image.At(int(x), int(y)) = {rgb[0], rgb[1], rgb[2]};
    }
  }
  return image;
}

bool Lit(const Rgb& pixel) { return pixel.r || pixel.g || pixel.b; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmora-xwd-match CAPTURE.xwd EXPECTED.png\n");
    return 2;
  }
  std::string error;
  const auto capture = ReadXwd(argv[1], error);
  const auto expected = capture ? vpc::ReadPng(argv[2], error) : std::nullopt;
  if (!capture || !expected) {
    std::fprintf(stderr, "velmora-xwd-match: %s\n", error.c_str());
    return 2;
  }
  const vpc::PixelRect area = vpc::FitMonitor(capture->width_px, capture->height_px);
  RgbImage sampled{expected->width_px, expected->height_px, expected->pixels};
  long lit = 0, differing = 0;
  for (int y = 0; y < expected->height_px; ++y) {
    for (int x = 0; x < expected->width_px; ++x) {
      const int cx = area.x + int((x + 0.5) * area.width_px / expected->width_px);
      const int cy = area.y + int((y + 0.5) * area.height_px / expected->height_px);
      const Rgb seen = capture->At(cx, cy);
      const Rgb want = expected->At(x, y);
      sampled.At(x, y) = seen;
      if (Lit(seen) || Lit(want)) ++lit;
      if (!(seen == want)) ++differing;
    }
  }
  std::printf("%ld of %ld lit pixels differ\n", differing, lit);
  if (lit > 0 && differing * 50 <= lit) return 0;
  const std::string actual_path = std::string(argv[2]) + ".actual.png";
  if (vpc::WritePng(actual_path, sampled, error))
    std::printf("capture written to %s\n", actual_path.c_str());
  return 1;
}
