// SPDX-License-Identifier: GPL-3.0-or-later
// Facts a PNG carries besides its pixels: text chunks (what is drawn and by
// which program) and the pixel density, added to the bytes of a PNG that
// another writer (Cairo) made, with zlib's CRC.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmora::plotter {

// Inserts after the PNG's header chunk one iTXt chunk (UTF-8) for each
// keyword and text (keywords of 1 to 79 Latin letters, digits and spaces)
// and, for dpi > 0, a pHYs chunk of that density. False when `png` does not
// start with a PNG signature and header chunk.
[[nodiscard]] bool AddPngMetadata(std::string& png,
                                  const std::vector<std::pair<std::string, std::string>>& texts,
                                  double dpi);

}  // namespace velmora::plotter
