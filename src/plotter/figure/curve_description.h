// SPDX-License-Identifier: GPL-3.0-or-later
// The --describe of velmora-plot: the study of the curve (what kind of
// cubic it is, its factors, invariants, singular points, flexes and points
// at infinity) told in a few English sentences, numbers to 12 digits.
#pragma once

#include <string>

#include "plotter/analysis/cubic_study.h"

namespace velmora::plotter {

// One sentence a line, the last ending in a newline.
std::string CurveDescription(const CubicStudy& study);

// "1/27", "-4", exactly.
std::string RationalText(const Fraction& value);
// "y = 2x - 1", "x = 3", "the line at infinity".
std::string LineText(const StudyLine& line);
// "(0.5, -1)" or "at infinity in the direction (0, 1)".
std::string PointText(const StudyPoint& point);

}  // namespace velmora::plotter
