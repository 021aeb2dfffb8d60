// SPDX-License-Identifier: GPL-3.0-or-later
// The graphic options dialogues: resolution, axes on and off, ASPECT.
#pragma once

namespace velmora::program {

// The "OPZIONI GRAFICHE" menu in text mode: 1 the resolution menu, 2 the
// axis lines off or on (with a confirmation line and a pause), 3 the ASPECT
// dialogue; returns after one of them. Other keys are ignored.
void GraphicOptionsMenu();
// Lists the resolutions and switches to the one chosen with its digit, or
// returns unchanged on Enter or Esc (on Hercules: a message and a pause).
// The screen is in text mode at return.
void ResolutionMenu();
// On the screen as it is (rows 20 and 21): shows ASPECT and reads a new one;
// an empty line keeps it, and a line that is not a number or would not give
// a plot 2 to GetMaxX - 2 pixels wide in the current mode is asked again.
void EditAspect();

}  // namespace velmora::program
