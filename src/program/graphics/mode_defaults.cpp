// SPDX-License-Identifier: GPL-3.0-or-later
// What each driver and mode calls for: the ASPECT that keeps the plot square,
// the frame and drawing colours, and the text style of graphics text and
// its row height.
// Leans on the BGI library (aspect ratio, screen size, colours, text style).
#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

// A pixel shape that the library's aspect ratio does not give right: the CGA
// and MCGA drivers run on an EGA-class screen, whose lines are spaced
// differently from those of a true CGA or MCGA monitor.
struct AspectOverride {
  int16_t detected_driver;
  int16_t first_driver, last_driver;
  int16_t first_mode, last_mode;
  double aspect;
};

constexpr AspectOverride kAspectOverrides[] = {
    {EGA, CGA, CGA, 0, 3, 1.0},       {EGA, CGA, CGA, 4, 4, 0.5},
    {EGAMono, CGA, MCGA, 0, 3, 0.96}, {EGAMono, CGA, MCGA, 4, 4, 0.48},
    {EGAMono, CGA, MCGA, 5, 5, 1.12},
};

}  // namespace

Real DefaultAspect() {
  const GraphicsSettings& graphics = State().Graphics;
  for (const AspectOverride& row : kAspectOverrides) {
    if (graphics.DetectedDriver == row.detected_driver &&
        graphics.GraphDriver >= row.first_driver && graphics.GraphDriver <= row.last_driver &&
        graphics.GraphMode >= row.first_mode && graphics.GraphMode <= row.last_mode) {
      return row.aspect;
    }
  }
  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  return Real(static_cast<int>(xasp)) / Real(static_cast<int>(yasp));
}

void ChooseColors() {
  GraphicsSettings& graphics = State().Graphics;
  switch (graphics.GraphDriver) {
    case CGA:
    case MCGA:
    case ATT400:
      // Four-colour modes draw in colour 3 inside a frame of colour 1; the
      // two-colour modes (4 and 5) have only colour 1 to draw with.
      graphics.FrameColor = 1;
      graphics.DrawColor = graphics.GraphMode <= 3 ? 3 : 1;
      break;
    case EGA:
    case EGA64:
    case VGA:
      graphics.FrameColor = 11;  // light cyan
      graphics.DrawColor = 15;   // white
      break;
    default:
      graphics.FrameColor = GetMaxColor();
      graphics.DrawColor = GetMaxColor();
      break;
  }
}

void SetPlotTextStyle() {
  const GraphicsSettings& graphics = State().Graphics;
  if (GetMaxY() <= 200) {
    SetTextStyle(DefaultFont, HorizDir, 1);
    return;
  }
  SetTextStyle(TriplexFont, HorizDir, 1);
  SetUserCharSize(static_cast<uint16_t>(graphics.TextScaleX), 96,
                  static_cast<uint16_t>(graphics.TextScaleY), 60);
}

int32_t PlotTextHeight() { return TextHeight("A"); }

}  // namespace velmora::program
