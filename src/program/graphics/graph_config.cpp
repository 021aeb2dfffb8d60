// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics configuration: the settings of the display in use, the
// registration of the linked drivers and font, the start-up of the graphics
// library, and entering a mode or another driver. Leans on the BGI library of
// the platform (platform/graph.h).
#include "program/graphics/graph_config.h"

#include "platform/graph/graph.h"
#include "program/graphics/graph_error.h"

int16_t DetectedDriver = Detect;
int16_t GraphDriver = Detect;
int16_t GraphMode = 0;
int16_t LoMode = 0, HiMode = 0;
int16_t LastEntry = 0;
int16_t TextScaleX = 0, TextScaleY = 0;
Real ASPECT = 1.0;
std::array<std::string, 9> ModeNames;
uint16_t FrameColor = 0;
uint16_t DrawColor = 0;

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
  DetectedDriver = Detect;
  GraphResult();  // an error left by an earlier call is not this start's
  InitGraph(DetectedDriver, GraphMode, "");
  StopOnGraphError();
  GraphDriver = DetectedDriver;
  GetModeRange(DetectedDriver, LoMode, HiMode);
  SelectMode(HiMode);
  for (int16_t mode = LoMode; mode <= HiMode; ++mode) ModeNames[mode] = ModeNameOf(mode);
  if (OffersEmulation(DetectedDriver)) {
    ModeNames[0] = "320 x 200 CGA C1";
    ModeNames[1] = "640 x 200 CGA Hi";
    ModeNames[2] = "640 x 480 MCGA Hi";
    for (int16_t mode = LoMode; mode <= HiMode; ++mode) ModeNames[mode + 3] = ModeNameOf(mode);
  }
  LastEntry = HiMode;
  if (ShiftsOwnModes(DetectedDriver)) LastEntry += 3;
}

void SelectMode(int16_t mode) {
  GraphMode = mode;
  SetGraphMode(GraphMode);
  ASPECT = DefaultAspect();
  TextScaleX = static_cast<int16_t>(Round(Real(GetMaxX() + 1) / Real(10.0)));
  TextScaleY = static_cast<int16_t>(Round(Real(GetMaxY() + 1) / Real(10.0)));
  ChooseColors();
}

void StartDriver(int16_t driver) {
  GraphDriver = driver;
  // The driver starts in the recorded mode when it has that mode. It may not
  // (MCGA mode 5 has no CGA counterpart, monochrome EGA knows only mode 3):
  // then it starts in its highest mode, which the caller's SelectMode
  // replaces at once.
  GetModeRange(GraphDriver, LoMode, HiMode);
  if (GraphMode < LoMode || GraphMode > HiMode) GraphMode = HiMode;
  GraphResult();  // an error left by an earlier call is not this start's
  InitGraph(GraphDriver, GraphMode, "");
  StopOnGraphError();
}
