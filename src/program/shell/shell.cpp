// SPDX-License-Identifier: GPL-3.0-or-later
// The program's spine: start-up order, title sequence, main loop and the end.
#include "program/shell/shell.h"

#include "numeric/complex.h"
#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/screen/screen_kit.h"
#include "program/shell/coefficient_screens.h"
#include "program/state/program_state.h"

namespace velmora::program {

void TitleSequence() {
  SetUpGraphics();
  if (State().Graphics.DetectedDriver == CGA) SelectMode(1);
  SetColor(GetMaxColor());
  SetBkColor(0);
  RestoreCrtMode();
  SetCursorVisible(false);
  CreditsBox("VELMORA", "\"demo\"", "1996");
  // Clears the QuitFlag that an earlier run left set, which would end the main loop after one
  // pass. As this runs before that loop, a further cubic starts from the previous one's
  // coefficients.
  LoadDefaults();
  WriteCentered(22, "Premi un tasto per iniziare");
  WaitKey();
}

void StudyCubic() {
  EnterCoefficients();
  OptionsMenu();
  // OverflowNotice clears the flag; left set, it would make the next OptionsMenu return after a
  // single choice.
  if (State().OverflowFlag) OverflowNotice();
}

void RunVelmora() {
  InitScreenKit();
  InitNumericConstants();
  RegisterLinkedDrivers();
  RegisterLinkedFont();
  TitleSequence();
  do {
    StudyCubic();
  } while (!State().QuitFlag);
  CloseGraph();
  ClrScr();
  // EnterCoefficients leaves the cursor hidden, so it is shown again before the end.
  SetCursorVisible(true);
}

}  // namespace velmora::program
