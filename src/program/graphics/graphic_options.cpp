// SPDX-License-Identifier: GPL-3.0-or-later
// The "OPZIONI GRAFICHE" menu: leads to the resolution menu and to the ASPECT
// dialogue, and switches the drawing of the cartesian axes. Leans on the
// screen kit, the text console and the DrawAxes flag of the program state.
#include "program/graphics/graphic_options.h"

#include "platform/console/crt.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

void DrawGraphicOptionsMenu() {
  ClrScr();
  WriteCentered(5, "OPZIONI GRAFICHE");
  GotoXY(5, 10);
  Write("1   cambiare la risoluzione grafica");
  GotoXY(5, 13);
  Write(State().DrawAxes ? "2   non disegnare gli assi cartesiani"
                         : "2   disegnare gli assi cartesiani");
  GotoXY(5, 16);
  Write("3   cambiare il valore del parametro \"ASPECT\"");
}

void ToggleAxes() {
  bool& draw_axes = State().DrawAxes;
  draw_axes = !draw_axes;
  if (draw_axes) {
    GotoXY(17, 20);
    Write("Opzione scelta: disegnare gli assi cartesiani");
  } else {
    GotoXY(16, 20);
    Write("Opzione scelta: non disegnare gli assi cartesiani");
  }
  PressAnyKeyAt(23);
}

}  // namespace

void GraphicOptionsMenu() {
  DrawGraphicOptionsMenu();
  for (;;) {
    switch (ReadKeyCode()) {
      case Key1:
        ResolutionMenu();
        return;
      case Key2:
        ToggleAxes();
        return;
      case Key3:
        EditAspect();
        return;
      default:
        break;  // every other key, Esc included, is ignored
    }
  }
}

}  // namespace velmora::program
