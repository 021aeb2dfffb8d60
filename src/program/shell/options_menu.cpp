// SPDX-License-Identifier: GPL-3.0-or-later
// The options menu: its screen and the dispatch of its keys.
#include "platform/console/crt.h"
#include "program/graphics/graphic_options.h"
#include "program/plot/plot_frame.h"
#include "program/plot/plot_screen.h"
#include "program/screen/screen_kit.h"
#include "program/shell/coefficient_screens.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

struct MenuLine {
  int row;
  int column;
  const char* text;
};

constexpr MenuLine kMenuLines[] = {
    {8, 5, "1   vedere i coefficienti dell'equazione"},
    {10, 5, "2   disegnare la cubica nell'intorno di un punto"},
    {12, 5, "3   disegnare la cubica in una regione scelta"},
    {13, 9, "con scale diverse per i due assi coordinati"},
    {15, 5, "4   opzioni grafiche"},
    {17, 5, "5   studiare un'altra cubica"},
    {19, 5, "6   tornare al menu principale"},
};

bool IsMenuKey(KeyCode code) {
  switch (code) {
    case Key1:
    case Key2:
    case Key3:
    case Key4:
    case Key5:
    case Key6:
    case KeyEnter:
    case KeyEsc:
      return true;
    default:
      return false;
  }
}

// Waits for one of the menu's keys; every other key is ignored.
KeyCode ReadMenuKey() {
  KeyCode code;
  do {
    code = ReadKeyCode();
  } while (!IsMenuKey(code));
  return code;
}

// The plot frame for the region just chosen, then the plot screen unless
// laying out the scale set OverflowFlag.
void DrawChosenRegion() {
  SetUpPlotFrame();
  if (!State().OverflowFlag) RunPlotScreen();
}

}  // namespace

void DrawOptionsMenu() {
  ClrScr();
  WriteCentered(3, "OPZIONI");
  for (const MenuLine& line : kMenuLines) {
    GotoXY(line.column, line.row);
    Write(line.text);
  }
}

void OptionsMenu() {
  bool AnotherCubic = false;
  do {
    DrawOptionsMenu();
    switch (ReadMenuKey()) {
      case Key1:
        ViewCoefficients();
        break;
      case Key2:
      case KeyEnter:
        ChooseNeighbourhood();
        DrawChosenRegion();
        break;
      case Key3:
        ChooseRanges();
        DrawChosenRegion();
        break;
      case Key4:
        GraphicOptionsMenu();
        break;
      case Key5:
        AnotherCubic = true;
        break;
      case Key6:
      case KeyEsc:
        State().QuitFlag = true;
        break;
    }
    // After an overflow the menu is left at once, for the overflow notice.
  } while (!AnotherCubic && !State().QuitFlag && !State().OverflowFlag);
}

}  // namespace velmora::program
