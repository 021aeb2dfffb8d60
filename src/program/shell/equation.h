// SPDX-License-Identifier: GPL-3.0-or-later
// The cubic being studied, the start values of every shared setting, and the
// coefficient entry and view screens.
#pragma once

#include <string>

#include "numeric/real.h"

// f(x, y) = X3 x^3 + XY2 x y^2 + X2Y x^2 y + Y3 y^3 + X2 x^2 + XY x y + Y2 y^2
//         + X1 x + Y1 y + Const
struct CubicEquation {
  Real X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const;
};

extern CubicEquation Equation;

// The plot region.
extern Real CentreX, CentreY, Radius;
extern Real XMin, XMax, YMin, YMax;

// The axis lines are drawn (the graphic options switch them).
extern bool DrawAxes;
// The row sweep of the picture now shown ran to its end.
extern bool RowSweepDone;
// Laying out the plot scale met numbers too large for it; the overflow notice
// follows and clears it.
extern bool OverflowFlag;
// The end was chosen in the options menu.
extern bool QuitFlag;

// Remembered answers of the save dialogue (at most 80 characters each).
extern std::string SaveDir;
extern std::string NamesFileBase;

// Sets the equation and every setting above to its start value: DrawAxes
// true, the other three flags false.
void LoadDefaults();
// The coefficient entry screen: y^3 and the constant term are entered, the
// other eight shown; returns once the user confirms with S or Enter, with the
// cursor hidden.
void EnterCoefficients();
// Shows the ten coefficients and returns after one key press.
void ViewCoefficients();
