// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files (libpng): palette PNGs of pictures made of colour numbers
// (screenshots, print-outs, the picture viewer's and velmora-plot's output),
// RGB PNGs of other pictures, and any PNG read back as RGB (for the pictures
// that tests compare). Files are written whole (whole_file.h): a failure
// leaves no partial file and no file lost.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/display/render.h"

namespace vpc {

// Writes `picture` as a palette PNG (colour type 3, no transparency) with its
// palette of 1 to 256 colours, at the fewest bits a pixel of 1, 2, 4 and 8
// that number every colour of the palette. False, with the reason
// in `error`, when a size is not positive or does not match the indices, the
// palette is empty or longer than 256, an index has no colour in it, or the
// file cannot be written.
[[nodiscard]] bool WritePalettePng(const std::string& path, const PaletteImage& picture,
                                   std::string& error);
// The same to a stream open for writing (standard output, say), which stays
// open; `name` stands for it in the error message.
[[nodiscard]] bool WritePalettePng(std::FILE* file, const std::string& name,
                                   const PaletteImage& picture, std::string& error);

// A palette picture whose rows are made as they are written, so that no
// buffer of the whole picture need exist. `rows` gives the colour numbers of
// rows first_row to first_row + count - 1, width_px each, row after row: a
// pointer to them, either its own or into `room`, a buffer of the calling
// thread that it may size and fill. It is called from several threads at
// once, for different rows.
struct PaletteRows {
  int width_px = 0;
  int height_px = 0;
  std::vector<Rgb> palette;
  std::function<const uint8_t*(int first_row, int count, std::vector<uint8_t>& room)> rows;
};
// WritePalettePng of the rows: the same file as for the picture they make,
// and the same refusals (a colour number without a colour is named when its
// rows are reached, and the file is then not written). The web build
// gathers the rows into the whole picture first.
[[nodiscard]] bool WritePalettePng(const std::string& path, const PaletteRows& picture,
                                   std::string& error);
[[nodiscard]] bool WritePalettePng(std::FILE* file, const std::string& name,
                                   const PaletteRows& picture, std::string& error);

// Writes `image` as an 8-bit RGB PNG. False, with the reason in `error`, when
// the image is empty or the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

// Reads any PNG as 8-bit RGB (alpha dropped over black). Empty, with the
// reason in `error`, when the file is missing or not a PNG.
std::optional<RgbImage> ReadPng(const std::string& path, std::string& error);

}  // namespace vpc
