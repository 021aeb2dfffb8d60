// SPDX-License-Identifier: GPL-3.0-or-later
// The overflow notice: shown in text mode when laying out the plot scale met
// numbers too large for it.
#include "platform/graph/graph.h"
#include "program/screen/screen_kit.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"

namespace velmora::program {

void OverflowNotice() {
  // The plot frame left the display in graphics mode; the text screen comes
  // back empty.
  RestoreCrtMode();
  SetCursorVisible(false);
  WriteCentered(10, "OVERFLOW !");
  WriteCentered(12, "Per favore, riprova con altri dati!");
  PressAnyKeyAt(20);
  State().OverflowFlag = false;
}

}  // namespace velmora::program
