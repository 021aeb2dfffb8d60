// SPDX-License-Identifier: GPL-3.0-or-later
// The tick marks of a figure's axis: round values at a step of 1, 2 or 5
// times a power of ten, chosen as fine as their labels allow, with the
// values and their places along the axis computed exactly from the exact
// range (FLINT rationals), so that a range a billionth wide or a billion
// wide, around zero or far from it, is labelled right.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

struct AxisTick {
  // From the low end of the axis, in pixels.
  double offset_px = 0;
  // The value in decimal: "0", "-2.5", "1.0000000002", "2e8", "5e-10".
  std::string label;
};

// The ticks of the range low < high drawn over length_px pixels: the
// finest 1-2-5 step at which every label, `label_width` pixels wide (for
// its text), keeps at least `gap_px` from its neighbours, and ticks at
// least 24 pixels apart (at most 200 ticks).
std::vector<AxisTick> AxisTicks(const Fraction& low, const Fraction& high, double length_px,
                                double gap_px,
                                const std::function<double(const std::string&)>& label_width);

// The value n 10^e as its label (n an integer in decimal digits, with an
// optional leading '-').
std::string TickLabel(const std::string& n, long e);

}  // namespace velmora::plotter
