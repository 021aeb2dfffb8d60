// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the traced figures: the palette of their curves and the
// colour names of the command line. Kept apart from the figures themselves
// (figure/vector_figure.h), which draw through Cairo, so that reading a
// command line needs no Cairo.
#pragma once

#include <string>

#include "plotter/figure/figure_scene.h"

namespace velmora::plotter {

// The Okabe-Ito colours, black last: those of the curves whose colours are
// not given, in order, which readers with any common colour vision tell
// apart.
inline constexpr FigureColour kCurvePalette[] = {
    {0x00 / 255.0, 0x72 / 255.0, 0xB2 / 255.0}, {0xD5 / 255.0, 0x5E / 255.0, 0x00 / 255.0},
    {0x00 / 255.0, 0x9E / 255.0, 0x73 / 255.0}, {0xCC / 255.0, 0x79 / 255.0, 0xA7 / 255.0},
    {0xE6 / 255.0, 0x9F / 255.0, 0x00 / 255.0}, {0x56 / 255.0, 0xB4 / 255.0, 0xE9 / 255.0},
    {0xF0 / 255.0, 0xE4 / 255.0, 0x42 / 255.0}, {0, 0, 0}};

// "#rrggbb" or one of black, white, red, green, blue, grey, orange, purple.
[[nodiscard]] bool ParseColour(const std::string& text, FigureColour& colour);

}  // namespace velmora::plotter
