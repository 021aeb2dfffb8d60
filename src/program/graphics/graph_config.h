// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration of the display: the linked drivers and font, the
// start-up of the graphics library, entering a mode or another driver, and
// what each mode calls for. The settings themselves are State().Graphics.
#pragma once

#include <cstdint>

#include "numeric/real.h"

namespace velmora::program {

// Once at start-up, before any graphics call: the linked CGA, Hercules,
// EGA/VGA and 3270 PC drivers, then the IBM 8514 and AT&T drivers.
void RegisterLinkedDrivers();
// Once at start-up, after the drivers: the triplex stroked font.
void RegisterLinkedFont();
// Detects the adapter, starts the graphics system in its highest mode and
// fills ModeNames and LastEntry; graphics mode is on at return. If the
// system cannot start, one line on the text screen says why and the program
// ends with a non-zero exit code.
void SetUpGraphics();
// Enters the mode of the current driver and recomputes ASPECT, the text
// scale and the colours (a typed ASPECT is replaced).
void SelectMode(int16_t mode);
// Starts the graphics system with the driver (closed before by the caller),
// in the recorded mode if the driver has it, else in its highest; SelectMode
// follows. A failed start ends the program as in SetUpGraphics.
void StartDriver(int16_t driver);
// The ASPECT of the current adapter, driver and mode.
Real DefaultAspect();
// Sets FrameColor and DrawColor for the current driver and mode.
void ChooseColors();
// Text style of all graphics text: the 8x8 font up to 200 lines, else the
// triplex font scaled by TextScaleX / 96 and TextScaleY / 60.
void SetPlotTextStyle();
// TH: the height of "A" in the current graphics text style; the label column
// of the plot frame and the questions of a save count their rows in it.
int32_t PlotTextHeight();

// Whether the adapter runs the CGA and MCGA drivers as well as its own, so
// that the resolution menu offers those emulations (EGA, EGA 64 KB,
// monochrome EGA, IBM 8514, VGA, 3270 PC).
bool OffersEmulation(int16_t driver);

}  // namespace velmora::program
