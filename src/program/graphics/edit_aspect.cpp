// SPDX-License-Identifier: GPL-3.0-or-later
// The ASPECT dialogue on the graphic options screen: shows the value and
// reads a new one. Leans on the text console's line input, the number syntax
// and display of the real entry, and the size of the recorded graphics mode.
#include <string>

#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/graphics/graphic_options.h"
#include "program/screen/real_io.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

constexpr std::size_t kUsedLineLength = 13;

// Whether the plot frame can be laid out with this ASPECT in the current
// mode: the plot rectangle, Round((GetMaxY - 1) / aspect) pixels wide, must
// be at least 2 pixels wide and leave the label column at least one column.
bool GivesUsablePlotWidth(Real aspect) {
  if (aspect <= Real(0)) return false;
  const int64_t width_px = Round(Real(GetMaxY() - 1) / aspect);
  return width_px != kNoInteger && width_px >= 2 && width_px <= GetMaxX() - 2;
}

}  // namespace

void EditAspect() {
  GraphicsSettings& graphics = State().Graphics;
  GotoXY(1, 20);
  Write("Valore attuale di \"ASPECT\" : ");
  WriteReal(graphics.ASPECT);
  GotoXY(1, 21);
  SetCursorVisible(true);
  for (;;) {
    GotoXY(1, 21);
    ClrEol();
    Write("Nuovo valore? ");
    const std::string line = ReadLn().substr(0, kUsedLineLength);
    if (line.empty()) break;
    Real value;
    if (TextToReal(line, value) && GivesUsablePlotWidth(value)) {
      graphics.ASPECT = value;
      break;
    }
  }
  SetCursorVisible(false);
}

}  // namespace velmora::program
