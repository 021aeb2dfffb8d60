// The program's spine: start-up order, title sequence, main loop and the end.
#include "shell/shell.h"

#include "numeric/complex.h"
#include "platform/crt.h"
#include "screen/screen_kit.h"
#include "shell/equation.h"

void TitleSequence() {
  SetCursorVisible(false);
  CreditsBox("VELMORA", "\"demo\"", "1996");
  LoadDefaults();
  WriteCentered(22, "Premi un tasto per iniziare");
  WaitKey();
}

void StudyCubic() {
  EnterCoefficients();
  OptionsMenu();
  if (OverflowFlag) OverflowNotice();
}

void RunVelmora() {
  InitScreenKit();
  InitNumericConstants();
  TitleSequence();
  do {
    StudyCubic();
  } while (!QuitFlag);
  ClrScr();
  SetCursorVisible(true);
}
