// SPDX-License-Identifier: GPL-3.0-or-later
// The plot screen: the column sweep and the commands of the side menu.
#pragma once

namespace velmora::program {

// On a plot frame just set up: draws the curve with the column sweep, shows
// the side menu and obeys its keys (1 or Esc leave, 2 or F2 save, 3 prints,
// 4 completes while offered; others are ignored). Returns in text mode with
// the cursor hidden.
void RunPlotScreen();
// Print screen of the picture with the side menu cleared, then the menu back.
void PrintPlot();

}  // namespace velmora::program
