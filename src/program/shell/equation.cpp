// SPDX-License-Identifier: GPL-3.0-or-later
// The cubic being studied and every shared setting, with their start values.
#include "program/shell/equation.h"

CubicEquation Equation;

Real CentreX, CentreY, Radius;
Real XMin, XMax, YMin, YMax;

bool DrawAxes = false;
bool RowSweepDone = false;
bool OverflowFlag = false;
bool QuitFlag = false;

std::string SaveDir;
std::string NamesFileBase;

void LoadDefaults() {
  // x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076 = 0
  Equation.X3 = 1;
  Equation.XY2 = 3;
  Equation.X2Y = -2;
  Equation.Y3 = -1;
  Equation.X2 = 4;
  Equation.XY = 2;
  Equation.Y2 = 0;
  Equation.X1 = -6;
  Equation.Y1 = 1;
  Equation.Const = 0.1076;

  // The neighbourhood and the ranges describe the same square.
  CentreX = 0;
  CentreY = 0;
  Radius = 5;
  XMin = -5;
  XMax = 5;
  YMin = -5;
  YMax = 5;

  SaveDir = "";
  NamesFileBase = "disegni";

  DrawAxes = true;
  RowSweepDone = false;
  OverflowFlag = false;
  QuitFlag = false;
}
