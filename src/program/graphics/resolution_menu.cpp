// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution menu: lists the entries of ModeNames and switches to the
// chosen driver and mode, restarting the graphics system on adapters that
// run the CGA and MCGA emulations. Leans on the graphics configuration, the
// BGI library, the text console (raw characters) and the screen kit.
#include <string>

#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/pc_keys.h"
#include "program/graphics/graph_config.h"
#include "program/graphics/graphic_options.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

void ShowHerculesMessage() {
  GotoXY(1, 10);
  WriteLn("La scheda grafica monocromatica Hercules ammette solo un tipo di risoluzione");
  Write("(peraltro molto buona: 720x348).");
  PressAnyKeyAt(23);
}

std::string CurrentResolutionName() {
  const GraphicsSettings& graphics = State().Graphics;
  if (!OffersEmulation(graphics.DetectedDriver)) return graphics.ModeNames[graphics.GraphMode];
  if (graphics.GraphDriver == CGA)
    return graphics.GraphMode == 1 ? "320 x 200 Cga C1" : "640 x 200 Cga Hi";
  if (graphics.GraphDriver == MCGA) return "640 x 480 Mcga Hi";
  return graphics.ModeNames[graphics.GraphMode + 3];
}

void DrawResolutionMenu() {
  const GraphicsSettings& graphics = State().Graphics;
  WriteCentered(1, "La risoluzione attuale \x8A " + CurrentResolutionName());
  WriteCentered(5, "SCEGLI");
  for (int16_t entry = 0; entry <= graphics.LastEntry; ++entry) {
    GotoXY(25, 7 + entry);
    Write(std::to_string(entry) + "   " + graphics.ModeNames[entry]);
  }
}

// The chosen entry, or -1 when the menu is left with Enter or Esc.
int16_t ReadEntry() {
  for (;;) {
    const unsigned char ch = ReadKey();
    if (ch == kEnterChar || ch == kEscChar) return -1;
    if (ch >= '0' && ch <= '9' && ch - '0' <= State().Graphics.LastEntry)
      return static_cast<int16_t>(ch - '0');
  }
}

// Entries 0 to 2 are the CGA and MCGA emulations, 3 onward the adapter's own
// modes. The graphics system is closed before another driver starts; an
// emulation in use is first taken back to CGA mode 1 and closed.
void SwitchOnEmulationAdapter(int16_t entry) {
  const GraphicsSettings& graphics = State().Graphics;
  SetGraphMode(GetGraphMode());
  CloseGraph();
  if (graphics.GraphDriver == CGA || graphics.GraphDriver == MCGA) {
    StartDriver(CGA);
    SelectMode(1);
    CloseGraph();
  }
  switch (entry) {
    case 0:
      StartDriver(CGA);
      SelectMode(1);
      break;
    case 1:
      StartDriver(CGA);
      SelectMode(4);
      break;
    case 2:
      StartDriver(MCGA);
      SelectMode(5);
      break;
    default:
      StartDriver(graphics.DetectedDriver);
      SelectMode(graphics.DetectedDriver == EGAMono ? 3 : entry - 3);
      break;
  }
}

}  // namespace

void ResolutionMenu() {
  const GraphicsSettings& graphics = State().Graphics;
  ClrScr();
  if (graphics.DetectedDriver == HercMono) {
    ShowHerculesMessage();
    return;
  }
  DrawResolutionMenu();
  const int16_t entry = ReadEntry();
  if (entry < 0) return;
  if (OffersEmulation(graphics.DetectedDriver)) {
    SwitchOnEmulationAdapter(entry);
  } else {
    SelectMode(entry);
  }
  RestoreCrtMode();
  SetCursorVisible(false);
}

}  // namespace velmora::program
