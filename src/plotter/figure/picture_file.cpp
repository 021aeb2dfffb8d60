// SPDX-License-Identifier: GPL-3.0-or-later
// Writing velmora-plot's picture: standard output, or the PNG writer of the
// virtual PC, which writes a file whole; a figure's rows made for it as it
// asks for them.
#include "plotter/figure/picture_file.h"

#include "platform/display/png_file.h"

bool WritePictureFile(const std::string& path, const PalettePicture& picture, std::string& error) {
  if (path == "-") return vpc::WritePalettePng(stdout, "standard output", picture, error);
  return vpc::WritePalettePng(path, picture, error);
}

bool WriteFigureFile(const std::string& path, const FigurePixels& figure, std::string& error) {
  const vpc::PaletteRows rows{figure.width_px(), figure.height_px(), FigurePixels::Palette(),
                              [&figure](int first_row, int count, std::vector<uint8_t>& room) {
                                const size_t width = size_t(figure.width_px());
                                room.resize(width * size_t(count));
                                for (int i = 0; i < count; ++i) {
                                  figure.Row(first_row + i, room.data() + size_t(i) * width);
                                }
                                return static_cast<const uint8_t*>(room.data());
                              }};
  if (path == "-") return vpc::WritePalettePng(stdout, "standard output", rows, error);
  return vpc::WritePalettePng(path, rows, error);
}
