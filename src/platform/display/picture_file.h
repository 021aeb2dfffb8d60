// Picture files read back: the image block of a whole screen that velmora
// saved, turned into RGB in the colours of the mode it was saved in. The
// picture viewer (tools/velmora_view.cpp) reads files with these. Leans on
// the mode table of the graphics library.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/render.h"
#include "platform/graph/graph_modes.h"

namespace vpc {

// How many bytes the image block of a whole screen of `mode` holds.
size_t WholeScreenBlockBytes(const GraphModeInfo& mode);

// The modes that a picture file named `file_name` may have been saved in,
// from the last two characters of the name: the driver digit, then the mode
// digit (the digit 1 stands for driver 1 or driver 10). Empty, with the
// reason in `error`, when they name no mode.
std::vector<const GraphModeInfo*> ModesNamedBy(const std::string& file_name, std::string& error);

// The picture in `bytes`: one image block of a whole screen of the first of
// `modes` whose screen has the block's size, in that mode's colours. Nothing,
// with the reason in `error`, when the bytes are no such block.
std::optional<RgbImage> DecodePictureFile(const std::string& bytes,
                                          const std::vector<const GraphModeInfo*>& modes,
                                          std::string& error);

}  // namespace vpc
