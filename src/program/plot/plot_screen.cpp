// SPDX-License-Identifier: GPL-3.0-or-later
// The plot screen: draws the curve with the column sweep, shows the side
// menu in the label column and obeys its keys (leave, save, print,
// complete with the row sweep). Leans on the sweeps, the plot frame, the
// picture saving, the screen kit (key codes, cursor, print screen) and the
// graphics library.
#include "program/plot/plot_screen.h"

#include "platform/graph/graph.h"
#include "program/output/save_picture.h"
#include "program/plot/plot_frame.h"
#include "program/plot/sweeps.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"

uint8_t MenuEntryCount = 3;

namespace {

// The menu area is the label column from 9 TH down to 15 TH; this clears its
// lines from 9 TH to last_line TH.
void ClearMenuLines(int32_t last_line) {
  const int32_t th = PlotTextHeight();
  SetViewPort(0, 9 * th, PlotWindow.PlotLeft - 2, last_line * th, false);
  ClearViewPort();
}

// Key 4: the row sweep over the picture, with "<ESC>=STOP" shown meanwhile.
void CompletePicture() {
  ClearMenuLines(14);
  OutTextXY(0, 0, "<ESC>=STOP");
  SetPlotViewPort();
  SweepRows();
  ClearMenuLines(10);
  DrawSideMenu();
}

}  // namespace

void DrawSideMenu() {
  const int32_t th = PlotTextHeight();
  SetViewPort(0, 9 * th, PlotWindow.PlotLeft - 2, 15 * th, false);
  OutTextXY(1, 1, "1=CANCELLA");
  OutTextXY(1, 1 + th, "2=SAVE    ");
  OutTextXY(1, 1 + 2 * th, "3=STAMPA  ");
  if (State().RowSweepDone) {
    MenuEntryCount = 3;
  } else {
    OutTextXY(1, 1 + 3 * th, "4=COMPLETA");
    MenuEntryCount = 4;
  }
  SetPlotViewPort();
}

void PrintPlot() {
  ClearMenuLines(15);
  PrintScreen();
  DrawSideMenu();
}

void RunPlotScreen() {
  State().RowSweepDone = false;
  SweepColumns();
  ClearMenuLines(10);
  DrawSideMenu();

  for (;;) {
    const KeyCode key = ReadKeyCode();
    if (key == Key1 || key == KeyEsc) break;
    if (key == Key2 || key == KeyF2) {
      SavePicture(".b");
    } else if (key == Key3) {
      PrintPlot();
    } else if (key == Key4 && MenuEntryCount == 4) {
      CompletePicture();
    }
  }

  RestoreCrtMode();
  SetCursorVisible(false);
}
