// SPDX-License-Identifier: GPL-3.0-or-later
// The plot screen: draws the curve with the column sweep, shows the plot
// frame's side menu and obeys its keys (leave, save, print, complete with
// the row sweep). Leans on the sweeps, the plot frame, the picture saving,
// the screen kit (key codes, cursor, print screen), the graphics library and
// the flags of the program state.
#include "program/plot/plot_screen.h"

#include "platform/graph/graph.h"
#include "program/output/save_picture.h"
#include "program/plot/plot_frame.h"
#include "program/plot/sweeps.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

// Key 4: the row sweep over the picture, with "<ESC>=STOP" shown meanwhile.
void CompletePicture() {
  ClearMenuLines(14);
  OutTextXY(0, 0, "<ESC>=STOP");
  SetPlotViewPort();
  SweepRows();
  ClearMenuLines(10);
  DrawSideMenu();
}

// Key 2 or F2: the picture is saved without the side menu, which comes back
// afterwards; the whole screen, unclipped, is the viewport then.
void SaveShownPicture() {
  ClearMenuLines(15);
  SavePicture(".b");
  ClearMenuLines(16);
  DrawSideMenu();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
}

}  // namespace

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
      SaveShownPicture();
    } else if (key == Key3) {
      PrintPlot();
    } else if (key == Key4 && State().MenuEntryCount == 4) {
      CompletePicture();
    }
  }

  RestoreCrtMode();
  SetCursorVisible(false);
}

}  // namespace velmora::program
