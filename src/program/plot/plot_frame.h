// SPDX-License-Identifier: GPL-3.0-or-later
// The region dialogs, the plot frame with the side menu of its label column,
// and the one mapping from plane coordinates to pixels of the plot viewport.
#pragma once

#include <cstdint>

#include "numeric/real.h"

namespace velmora::program {

// The text-mode dialogs of the region, asked until confirmed. The first takes
// a centre and a radius > 0 and sets the square centre +- radius; the second
// takes the x and y ranges, each low < high.
void ChooseNeighbourhood();
void ChooseRanges();
// Enters the graphics mode afresh, writes the label column, lays out and
// frames the square plot rectangle at the right of the screen, fills
// State().PlotWindow and draws the axes and scale (which may set OverflowFlag).
void SetUpPlotFrame();
// Viewport column of x and row of y. A result outside the 32-bit range (or
// kNoInteger) means the point has no pixel.
int64_t ColumnOf(Real x);
int64_t RowOf(Real y);

// Makes the plot viewport (PlotLeft, PlotTop)-(PlotRight, PlotBottom) current,
// with clipping on.
void SetPlotViewPort();

// Writes the side menu in the label column, "4=COMPLETA" only until the row
// sweep is done, sets MenuEntryCount and makes the plot viewport current.
void DrawSideMenu();
// The side menu's area is the label column from 9 TH down; this clears its
// lines from 9 TH to last_line TH and leaves that area the viewport.
void ClearMenuLines(int32_t last_line);

}  // namespace velmora::program
