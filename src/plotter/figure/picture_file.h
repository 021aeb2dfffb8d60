// SPDX-License-Identifier: GPL-3.0-or-later
// Writing velmora-plot's picture: to standard output, or to a file that is
// either complete or untouched.
#pragma once

#include <string>

#include "plotter/figure/figure_picture.h"
#include "plotter/figure/palette_picture.h"

namespace velmora::plotter {

// Writes the picture as a palette PNG of the fewest bits a pixel (1, 2, 4
// or 8) that its palette needs. "-" is standard output; any
// other name is written whole (platform/display/whole_file.h): a regular
// file (or a name not yet taken) through a temporary file in the same
// directory, renamed over it once complete, so that a failure leaves no
// partial file and the old one, if any, as it was; anything else that
// exists under the name (a device, a pipe) is written directly. False with a
// one-line reason when it cannot be written.
[[nodiscard]] bool WritePicturePng(const std::string& path, const PalettePicture& picture,
                                   std::string& error);

// The same for a figure, whose rows are made as they are written: the file
// is that of its Picture(), without the picture ever being whole in memory.
[[nodiscard]] bool WriteFigurePng(const std::string& path, const FigurePixels& figure,
                                  std::string& error);

// Writes the bytes of a figure's file in the same way: to standard output
// for "-", otherwise whole.
[[nodiscard]] bool WriteFigureBytes(const std::string& path, const std::string& bytes,
                                    std::string& error);

}  // namespace velmora::plotter
