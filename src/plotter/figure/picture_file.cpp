// SPDX-License-Identifier: GPL-3.0-or-later
// Writing velmora-plot's picture: standard output, or the PNG writer of the
// virtual PC, which writes a file whole; a figure's rows made for it as it
// asks for them.
#include "plotter/figure/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/display/png_file.h"
#include "platform/display/whole_file.h"

namespace velmora::plotter {

bool WritePicturePng(const std::string& path, const PalettePicture& picture, std::string& error) {
  if (path == "-") return vpc::WritePalettePng(stdout, "standard output", picture, error);
  return vpc::WritePalettePng(path, picture, error);
}

bool WriteFigurePng(const std::string& path, const FigurePixels& figure, std::string& error) {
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

bool WriteFigureBytes(const std::string& path, const std::string& bytes, std::string& error) {
  // The bytes may hold zeros (a PNG does): written as a block.
  const auto write = [&](std::FILE* file, const std::string& name, std::string& why) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
        std::fflush(file) == 0 && !std::ferror(file)) {
      return true;
    }
    why = name + ": " + std::strerror(errno != 0 ? errno : EIO);
    return false;
  };
  if (path == "-") return write(stdout, "standard output", error);
  return vpc::WriteWholeFile(
      path, [&](std::FILE* file, std::string& why) { return write(file, path, why); }, error);
}

}  // namespace velmora::plotter
