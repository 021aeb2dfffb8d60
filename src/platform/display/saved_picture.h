// Pictures that velmora saves, one image block of the graphics library
// holding the whole screen, turned back into the picture the screen showed:
// its colour numbers with the palette of the graphics mode the picture was
// saved in. The
// picture viewer (velmora-view) and the web page's PNG downloads use it.
// Leans on the mode table of the graphics library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/render.h"

namespace vpc {

// The graphics driver and mode a picture was saved in, when the caller knows them.
struct PictureMode {
  int driver = 0;
  int mode = 0;
};

// Decodes the bytes of the picture file `file_name` (only its last two
// characters are read, and only without `given`: the driver digit and the
// mode digit, PIPPO.b25 being driver 2, mode 5; the digit 1 stands for
// driver 1 or 10, told apart by the block's size). Empty, with a one-line
// reason in `error`, when the bytes are not one image block of that mode's
// whole screen.
std::optional<PaletteImage> DecodeSavedPicture(const std::vector<uint8_t>& bytes,
                                               const std::string& file_name,
                                               const std::optional<PictureMode>& given,
                                               std::string& error);

}  // namespace vpc
