// SPDX-License-Identifier: GPL-3.0-or-later
// The column and row sweeps that draw the curve point by point.
#pragma once

#include "numeric/line_roots.h"

namespace velmora::program {

// On the plot viewport of the frame just set up, for each pixel column from
// the left: the equation as a cubic in y at that column's x, solved in closed
// form and soundly (numeric/line_roots.h), the sound roots to a sixteenth of
// a pixel of y. A closed-form real root whose row (RowOf) is at most one row
// from a sound root's row (the same mapping in long double) gets its pixel in
// colour 15, each sound root with no such closed-form root gets its own,
// closed-form roots with no sound root near are dropped, and a column on
// which the equation vanishes identically is drawn whole. The keyboard is
// read once per column; Esc stops the sweep there, any other character is
// dropped. The pixels the sweeps set are noted, afresh for each column
// sweep. Returns how the lines swept were settled (line_roots.h).
LineRootStatistics SweepColumns();
// The same for each pixel row from the bottom, the cubic in x at that row's
// y, rows and columns exchanged. When it runs to the end, the points of the
// curve with a vertical tangent and its singular points
// (numeric/vertical_tangents.h) that lie in the plot with no pixel of either
// sweep within one pixel get their own pixel: so every oval and every
// isolated point in the plot shows, however small, and no other pixel
// changes. Sets RowSweepDone when it ran to the end, not when Esc stopped it.
// Returns how the lines swept were settled.
LineRootStatistics SweepRows();

}  // namespace velmora::program
