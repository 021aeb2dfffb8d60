// SPDX-License-Identifier: GPL-3.0-or-later
// The explorer's "Fit": the rectangle of the plane that shows a cubic's
// features, from its exact study (plotter/analysis/cubic_study.h) and the
// exact analysis of its critical lines (plotter/analysis/curve_facts.h).
#pragma once

#include <string>

#include "plotter/analysis/exact_cubic.h"

namespace velmora::explore {

// x_min <= x <= x_max, y_min <= y <= y_max.
struct FitBox {
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};

// The box around every finite real singular point, every finite real flex
// and every point of the curve with a vertical or a horizontal tangent (so
// every oval and every loop, whose extremes are such points), widened by a
// tenth of its size on each side; `found` false when the curve has none of
// them. Points beyond 1e15 are left out. False, with the reason, when the
// study or the analysis fails.
[[nodiscard]] bool FitCurve(const plotter::ExactCubic& cubic, FitBox& box, bool& found,
                            std::string& error);

}  // namespace velmora::explore
