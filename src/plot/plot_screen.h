// The plot screen: the column sweep, the side menu and its commands.
#pragma once

#include <cstdint>

extern uint8_t MenuEntryCount;

void RunPlotScreen();
void DrawSideMenu();
void PrintPlot();
