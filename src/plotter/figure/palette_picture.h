// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of palette indices with its palette: what velmora-plot draws
// and writes as a palette PNG. It is the virtual PC's picture of colour
// numbers, which its PNG writer takes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/render.h"

namespace velmora::plotter {

using PalettePicture = vpc::PaletteImage;

// A picture of width_px by height_px pixels of colour number `color`, with
// `palette`. A large one (a figure runs to 256 MB) is asked for in huge
// pages where the system gives them on request, so that filling it costs a
// few hundred page faults instead of tens of thousands.
PalettePicture BlankPalettePicture(int width_px, int height_px, uint8_t color,
                                   std::vector<vpc::Rgb> palette);

}  // namespace velmora::plotter
