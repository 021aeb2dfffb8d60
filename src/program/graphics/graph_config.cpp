// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics configuration: the settings of the display in use, the
// registration of the linked drivers and font, the start-up of the graphics
// library, and entering a mode or another driver. Leans on the BGI library of
// the platform (platform/graph.h).
#include "program/graphics/graph_config.h"

#include "platform/graph/graph.h"
#include "program/graphics/graph_error.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

constexpr std::size_t kModeNameLength = 25;

std::string ModeNameOf(int16_t mode) { return GetModeName(mode).substr(0, kModeNameLength); }

// Adapters whose resolution menu lists the CGA and MCGA emulations first, so
// that their own modes start at entry 3. Monochrome EGA has them too, but its
// one mode is numbered 3 already.
bool ShiftsOwnModes(int16_t driver) {
  return driver == EGA || driver == EGA64 || driver == IBM8514 || driver == VGA || driver == PC3270;
}

}  // namespace

bool OffersEmulation(int16_t driver) { return ShiftsOwnModes(driver) || driver == EGAMono; }

void RegisterLinkedDrivers() {
  RegisterBGIdriver(&LinkedCgaDriver);
  RegisterBGIdriver(&LinkedHercDriver);
  RegisterBGIdriver(&LinkedEgaVgaDriver);
  RegisterBGIdriver(&Linked3270Driver);
  RegisterBGIdriver(&Linked8514Driver);
  RegisterBGIdriver(&LinkedAttDriver);
}

void RegisterLinkedFont() { RegisterBGIfont(&LinkedTriplexFont); }

void SetUpGraphics() {
  GraphicsSettings& graphics = State().Graphics;
  graphics.DetectedDriver = Detect;
  GraphResult();  // an error left by an earlier call is not this start's
  InitGraph(graphics.DetectedDriver, graphics.GraphMode, "");
  StopOnGraphError();
  graphics.GraphDriver = graphics.DetectedDriver;
  GetModeRange(graphics.DetectedDriver, graphics.LoMode, graphics.HiMode);
  SelectMode(graphics.HiMode);
  for (int16_t mode = graphics.LoMode; mode <= graphics.HiMode; ++mode)
    graphics.ModeNames[mode] = ModeNameOf(mode);
  if (OffersEmulation(graphics.DetectedDriver)) {
    graphics.ModeNames[0] = "320 x 200 CGA C1";
    graphics.ModeNames[1] = "640 x 200 CGA Hi";
    graphics.ModeNames[2] = "640 x 480 MCGA Hi";
    for (int16_t mode = graphics.LoMode; mode <= graphics.HiMode; ++mode)
      graphics.ModeNames[mode + 3] = ModeNameOf(mode);
  }
  graphics.LastEntry = graphics.HiMode;
  if (ShiftsOwnModes(graphics.DetectedDriver)) graphics.LastEntry += 3;
}

void SelectMode(int16_t mode) {
  GraphicsSettings& graphics = State().Graphics;
  graphics.GraphMode = mode;
  SetGraphMode(graphics.GraphMode);
  graphics.ASPECT = DefaultAspect();
  graphics.TextScaleX = static_cast<int16_t>(Round(Real(GetMaxX() + 1) / Real(10.0)));
  graphics.TextScaleY = static_cast<int16_t>(Round(Real(GetMaxY() + 1) / Real(10.0)));
  ChooseColors();
}

void StartDriver(int16_t driver) {
  GraphicsSettings& graphics = State().Graphics;
  graphics.GraphDriver = driver;
  // The driver starts in the recorded mode when it has that mode. It may not
  // (MCGA mode 5 has no CGA counterpart, monochrome EGA knows only mode 3):
  // then it starts in its highest mode, which the caller's SelectMode
  // replaces at once.
  GetModeRange(graphics.GraphDriver, graphics.LoMode, graphics.HiMode);
  if (graphics.GraphMode < graphics.LoMode || graphics.GraphMode > graphics.HiMode)
    graphics.GraphMode = graphics.HiMode;
  GraphResult();  // an error left by an earlier call is not this start's
  InitGraph(graphics.GraphDriver, graphics.GraphMode, "");
  StopOnGraphError();
}

}  // namespace velmora::program
