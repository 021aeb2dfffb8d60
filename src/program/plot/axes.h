// SPDX-License-Identifier: GPL-3.0-or-later
// Axes, scale marks and the "ux =" / "uy =" step labels.
#pragma once

#include <cstdint>

#include "numeric/real.h"

namespace velmora::program {

// On the plot frame just laid out: the axis lines through 0 where the range
// holds 0 and DrawAxes is set, the scale marks along them (or along the
// bottom and left edges) and the "ux =" / "uy =" labels. Sets OverflowFlag,
// leaving the scale unfinished, when a step or a mark cannot be computed.
// Leaves the plot viewport current.
void DrawAxesAndScale();
// A step of 1, 2 or 5 times a power of ten for range > 0, and the count of steps.
void ChooseScaleStep(Real range, Real& step, int16_t& n);

}  // namespace velmora::program
