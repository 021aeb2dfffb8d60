// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the program's state and its start values.
#include "program/state/program_state.h"

namespace velmora::program {

void LoadDefaults() {
  ProgramState& s = State();
  // x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076 = 0
  s.Equation.X3 = 1;
  s.Equation.XY2 = 3;
  s.Equation.X2Y = -2;
  s.Equation.Y3 = -1;
  s.Equation.X2 = 4;
  s.Equation.XY = 2;
  s.Equation.Y2 = 0;
  s.Equation.X1 = -6;
  s.Equation.Y1 = 1;
  s.Equation.Const = 0.1076;

  // The neighbourhood and the ranges describe the same square.
  s.Region.CentreX = 0;
  s.Region.CentreY = 0;
  s.Region.Radius = 5;
  s.Region.XMin = -5;
  s.Region.XMax = 5;
  s.Region.YMin = -5;
  s.Region.YMax = 5;

  s.SaveDir = "";
  s.NamesFileBase = "disegni";

  s.DrawAxes = true;
  s.RowSweepDone = false;
  s.OverflowFlag = false;
  s.QuitFlag = false;
}

}  // namespace velmora::program
