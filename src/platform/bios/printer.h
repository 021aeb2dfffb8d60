// SPDX-License-Identifier: GPL-3.0-or-later
// The printer of the virtual PC: takes a picture of the display as a palette
// PNG file and hands it on.
#pragma once

#include <string>

#include "platform/display/render.h"

namespace vpc {

// Writes `picture` to the next free print-NNNN.png (0001 upwards) in the
// current directory and, when `print_command` is not empty, runs that command
// line, split into words as a shell splits them (SplitCommandWords), with the
// file's absolute path as its last argument (no shell, none of the
// program's descriptors but standard input, output and error) and waits for
// it; a command that cannot start or ends unsuccessfully is reported in one
// line on standard error. Returns the file written, or empty when nothing could be written (the
// reason is reported on standard error).
// In the web page (printer_web.cpp) the PNG goes to the page, which offers it
// as a download; there is no print command there.
std::string PrintImage(const PaletteImage& picture, const std::string& print_command);

}  // namespace vpc
