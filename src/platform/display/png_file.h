// PNG files of RGB pictures (libpng): screenshots, print-outs, the picture
// viewer's output and the pictures that tests compare; and 8-bit palette
// PNGs of pictures made of colour numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/render.h"

namespace vpc {

// Writes `image` as an 8-bit RGB PNG. False, with the reason in `error`, when
// the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

// Writes an 8-bit palette PNG (colour type 3, bit depth 8, no transparency):
// `indices` holds width_px * height_px palette indices, row by row from the
// top left; `palette` holds 1 to 256 colours. False, with the reason in
// `error`, when a size is not positive or does not match, the palette is
// empty or longer than 256, an index has no colour in it, or the file cannot
// be written. The file is written in place: after a failure it may hold part
// of the picture, so a caller that must never leave one writes to a
// temporary name and renames it.
bool WritePalettePng(const std::string& path, int width_px, int height_px,
                     const std::vector<uint8_t>& indices, const std::vector<Rgb>& palette,
                     std::string& error);
// The same to a stream open for writing (standard output, say), which stays
// open; `name` stands for it in the error message.
bool WritePalettePng(std::FILE* file, const std::string& name, int width_px, int height_px,
                     const std::vector<uint8_t>& indices, const std::vector<Rgb>& palette,
                     std::string& error);

// Reads any PNG as 8-bit RGB (alpha dropped over black). Empty, with the
// reason in `error`, when the file is missing or not a PNG.
std::optional<RgbImage> ReadPng(const std::string& path, std::string& error);

}  // namespace vpc
