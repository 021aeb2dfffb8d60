// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-icon: makes the application icon out of a screenshot of velmora.
// Cuts a square out of the screenshot and shrinks it to the icon size; each
// icon pixel takes the brightest value of every colour channel over its
// box of screenshot pixels, so that one-pixel lines (the curve, the axes,
// the frame) stay lit at every size instead of fading into the background.
// Leans on the PNG reader and writer of the virtual PC.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/display/png_file.h"
#include "platform/display/render.h"

namespace {

constexpr const char* kUsage =
    "Usage: velmora-icon SCREENSHOT.png X Y SIDE SIZE OUT.png\n"
    "Writes the SIDE x SIDE square of SCREENSHOT.png whose top left pixel is\n"
    "(X, Y), shrunk to SIZE x SIZE pixels, as the PNG OUT.png.\n";

std::optional<int> Number(const char* text) {
  const std::string digits = text;
  if (digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoi(digits);
}

// The square of `shot` at (x, y) with side `side`, shrunk to `size` pixels.
vpc::RgbImage Shrink(const vpc::RgbImage& shot, int x, int y, int side, int size) {
  vpc::RgbImage icon{size, size, std::vector<vpc::Rgb>(static_cast<size_t>(size) * size)};
  for (int row = 0; row < size; ++row) {
    const int top = y + row * side / size;
    const int bottom = std::max(top + 1, y + (row + 1) * side / size);
    for (int column = 0; column < size; ++column) {
      const int left = x + column * side / size;
      const int right = std::max(left + 1, x + (column + 1) * side / size);
      vpc::Rgb& out = icon.At(column, row);
      for (int sy = top; sy < bottom; ++sy) {
        for (int sx = left; sx < right; ++sx) {
          const vpc::Rgb& in = shot.At(sx, sy);
          out = {std::max(out.r, in.r), std::max(out.g, in.g), std::max(out.b, in.b)};
        }
      }
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::optional<int> x = Number(argv[2]), y = Number(argv[3]), side = Number(argv[4]),
                           size = Number(argv[5]);
  if (!x || !y || !side || !size || *side < 1 || *size < 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  const std::optional<vpc::RgbImage> shot = vpc::ReadPng(argv[1], error);
  if (!shot) {
    std::fprintf(stderr, "velmora-icon: %s\n", error.c_str());
    return 1;
  }
  if (*x + *side > shot->width_px || *y + *side > shot->height_px) {
    std::fprintf(stderr, "velmora-icon: the square does not fit in the %dx%d screenshot\n",
                 shot->width_px, shot->height_px);
    return 1;
  }
  if (!vpc::WritePng(argv[6], Shrink(*shot, *x, *y, *side, *size), error)) {
    std::fprintf(stderr, "velmora-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
