// Axes, scale marks and the "ux =" / "uy =" step labels.
#pragma once

#include <cstdint>

#include "numeric/real.h"

void DrawAxesAndScale();
// A step of 1, 2 or 5 times a power of ten for range > 0, and the count of steps.
void ChooseScaleStep(Real range, Real& step, int16_t& n);
