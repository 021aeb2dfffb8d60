// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the interactive program in one record: the cubic being
// studied, the plot region, the flags that one screen leaves for another,
// the remembered answers of the save dialogue, the graphics settings, the
// plot frame's window and side menu, and the pixels the sweeps have drawn.
// Every module of the program reaches it through State(), as the parts of the
// virtual PC reach the Machine; no other module keeps state between calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/real.h"
#include "program/state/cubic_equation.h"

namespace velmora::program {

// The plot region. The neighbourhood dialog sets the centre and the radius
// and from them the ranges; the ranges dialog sets the ranges alone. Every
// picture is drawn over the ranges.
struct PlotRegion {
  Real CentreX, CentreY, Radius;
  Real XMin, XMax, YMin, YMax;
};

// What the program knows of the display: detected adapter, current driver
// and mode, the offered resolutions, ASPECT, text scale and frame colours.
struct GraphicsSettings {
  // Adapter found at start-up; never changes afterwards. Before it, 0: the
  // graphics library's Detect.
  int16_t DetectedDriver = 0;
  // Driver now initialised (DetectedDriver unless an emulation was chosen)
  // and its mode.
  int16_t GraphDriver = 0;
  int16_t GraphMode = 0;
  // Mode range of the driver last initialised.
  int16_t LoMode = 0, HiMode = 0;
  // Number of the resolution menu's last entry (entries count from 0).
  int16_t LastEntry = 0;
  // Numerators of the triplex text magnification: screen width and height
  // / 10.
  int16_t TextScaleX = 0, TextScaleY = 0;
  // Displayed width of a pixel over its height; the plot is
  // Round((GetMaxY - 1) / ASPECT) pixels wide.
  Real ASPECT = 1.0;
  // Names of the resolution menu's entries, at most 25 characters each.
  std::array<std::string, 9> ModeNames;
  // Colour of the plot's frame, and of the axes, marks and menus drawn after
  // it.
  uint16_t FrameColor = 0;
  uint16_t DrawColor = 0;
};

// The plot rectangle of the frame now shown, in screen pixels, and the
// plane units of one pixel.
struct PlotWindowRecord {
  uint16_t PlotWidth;
  uint16_t PlotHeight;
  uint16_t LastColumn;
  uint16_t LastRow;
  int32_t PlotRight;
  int32_t PlotTop;
  int32_t PlotBottom;
  int32_t PlotLeft;
  Real XPerPixel;
  Real YPerPixel;
};

// The pixels of the viewport that the sweeps have set since the last column
// sweep began, one bit each, row by row.
struct CurvePixelRecord {
  int32_t Width = 0, Height = 0;
  std::vector<uint64_t> Bits;
};

struct ProgramState {
  CubicEquation Equation;
  PlotRegion Region;

  // The axis lines are drawn (the graphic options switch them).
  bool DrawAxes = false;
  // The row sweep of the picture now shown ran to its end.
  bool RowSweepDone = false;
  // Laying out the plot scale met numbers too large for it; the overflow
  // notice follows and clears it.
  bool OverflowFlag = false;
  // The end was chosen in the options menu.
  bool QuitFlag = false;

  // Remembered answers of the save dialogue (at most 80 characters each).
  std::string SaveDir;
  std::string NamesFileBase;

  GraphicsSettings Graphics;

  PlotWindowRecord PlotWindow{};
  // The entries the side menu shows: 4 while "4=COMPLETA" is offered, 3 once
  // the row sweep has run to its end.
  uint8_t MenuEntryCount = 3;
  CurvePixelRecord CurvePixels;
};

// The storage of the one record of the program's state: made while the
// program starts (no static initialiser of the program reads the state) and
// never destroyed, so that nothing that runs at the end of the process finds
// it gone.
union ProgramStateStorage {
  ProgramState state;
  ProgramStateStorage() : state() {}
  ~ProgramStateStorage() {}
};
inline ProgramStateStorage TheProgramState;

// The one record of the program's state. It lives as long as the process:
// a new run of the program on the virtual PC starts from what the last one
// left, and the title screen's LoadDefaults sets what must start afresh.
// A plain object at a fixed address, with no check of a first use, because
// the sweeps ask for it at every pixel.
inline ProgramState& State() { return TheProgramState.state; }

// Sets the equation, the region, the four flags and the remembered answers to
// their start values: DrawAxes true, the other three flags false. The
// graphics settings are the graphics start-up's to fill in, and the plot
// window and the curve pixels the plot frame's and the sweeps'.
void LoadDefaults();

}  // namespace velmora::program
