// A picture of palette indices with its palette: what velmora-plot draws
// and writes as an 8-bit palette PNG. It is the virtual PC's picture of
// colour numbers, which its PNG writer takes.
#pragma once

#include "platform/display/render.h"

using PalettePicture = vpc::PaletteImage;
