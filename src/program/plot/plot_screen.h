// SPDX-License-Identifier: GPL-3.0-or-later
// The plot screen: the column sweep, the side menu and its commands.
#pragma once

#include <cstdint>

// The entries the side menu shows: 4 while "4=COMPLETA" is offered, 3 once
// the row sweep has run to its end.
extern uint8_t MenuEntryCount;

// On a plot frame just set up: draws the curve with the column sweep, shows
// the side menu and obeys its keys (1 or Esc leave, 2 or F2 save, 3 prints,
// 4 completes while offered; others are ignored). Returns in text mode with
// the cursor hidden.
void RunPlotScreen();
// Writes the side menu in the label column, "4=COMPLETA" only until the row
// sweep is done, sets MenuEntryCount and makes the plot viewport current.
void DrawSideMenu();
// Print screen of the picture with the side menu cleared, then the menu back.
void PrintPlot();
