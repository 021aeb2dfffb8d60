// PNG files of RGB pictures (libpng): screenshots, print-outs, the picture
// viewer's output and the pictures that tests compare.
#pragma once

#include <optional>
#include <string>

#include "platform/display/render.h"

namespace vpc {

// Writes `image` as an 8-bit RGB PNG. False, with the reason in `error`, when
// the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

// Reads any PNG as 8-bit RGB (alpha dropped over black). Empty, with the
// reason in `error`, when the file is missing or not a PNG.
std::optional<RgbImage> ReadPng(const std::string& path, std::string& error);

}  // namespace vpc
