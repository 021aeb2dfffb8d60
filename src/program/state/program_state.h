// SPDX-License-Identifier: GPL-3.0-or-later
// The state of the interactive program in one record: the cubic being
// studied, the plot region, the flags that one screen leaves for another and
// the remembered answers of the save dialogue. Every module of the program
// reaches it through State(); LoadDefaults puts it in its start state.
#pragma once

#include <string>

#include "numeric/real.h"
#include "program/state/cubic_equation.h"

// The plot region. The neighbourhood dialog sets the centre and the radius
// and from them the ranges; the ranges dialog sets the ranges alone. Every
// picture is drawn over the ranges.
struct PlotRegion {
  Real CentreX, CentreY, Radius;
  Real XMin, XMax, YMin, YMax;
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
};

// The one record of the program's state, for the whole run.
ProgramState& State();

// Sets the equation, the region and every setting above to its start value:
// DrawAxes true, the other three flags false.
void LoadDefaults();
