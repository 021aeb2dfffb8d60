// The overflow notice: shown in text mode when laying out the plot scale met
// numbers too large for it.
#include "screen/screen_kit.h"
#include "shell/equation.h"
#include "shell/shell.h"

void OverflowNotice() {
  SetCursorVisible(false);
  WriteCentered(10, "OVERFLOW !");
  WriteCentered(12, "Per favore, riprova con altri dati!");
  PressAnyKeyAt(20);
  OverflowFlag = false;
}
