// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures that velmora saves, one image block of the graphics library
// holding the whole screen, turned back into the picture the screen showed:
// its colour numbers with the palette of the graphics mode the picture was
// saved in. The
// picture viewer (velmora-view) and the web page's PNG downloads use it.
// Leans on the mode table of the graphics library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/render.h"
#include "platform/graph/graph_modes.h"

namespace vpc {

// The graphics driver and mode a picture was saved in, when the caller knows them.
struct PictureMode {
  int driver = 0;
  int mode = 0;
};

// The modes a picture file named `file_name` may have been saved in: the
// `given` one, or those that the last two characters of the name give (the
// driver digit and the mode digit; the digit 1 stands for driver 1 or 10).
// Empty, with a one-line reason in `error`, when the given mode does not
// exist or the name gives none: then no file can be decoded without a mode
// given.
std::vector<const GraphModeInfo*> SavedPictureModes(const std::string& file_name,
                                                    const std::optional<PictureMode>& given,
                                                    std::string& error);

// How many bytes the picture file of a whole screen of `mode` holds.
size_t SavedPictureBytes(const GraphModeInfo& mode);

// Decodes the bytes of the picture file `file_name` (only its last two
// characters are read, and only without `given`: the driver digit and the
// mode digit, PIPPO.b25 being driver 2, mode 5; the digit 1 stands for
// driver 1 or 10, told apart by the block's size). Empty, with a one-line
// reason in `error`, when the bytes are not one image block of that mode's
// whole screen.
[[nodiscard]] std::optional<PaletteImage> DecodeSavedPicture(
    const std::vector<uint8_t>& bytes, const std::string& file_name,
    const std::optional<PictureMode>& given, std::string& error);

}  // namespace vpc
