// SPDX-License-Identifier: GPL-3.0-or-later
// Writing velmora-plot's picture: standard output, or the PNG writer of the
// virtual PC, which writes a file whole.
#include "plotter/figure/picture_file.h"

#include "platform/display/png_file.h"

namespace velmora::plotter {

bool WritePicturePng(const std::string& path, const PalettePicture& picture, std::string& error) {
  if (path == "-") return vpc::WritePalettePng(stdout, "standard output", picture, error);
  return vpc::WritePalettePng(path, picture, error);
}

}  // namespace velmora::plotter
