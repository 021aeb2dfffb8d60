// SPDX-License-Identifier: GPL-3.0-or-later
// The coefficient entry and view screens. Both share one layout: each label
// at its column, the value (or the entry field) right after it, and the
// exponent digits on the row above, over the blank after their letter.
#include "program/shell/coefficient_screens.h"

#include "platform/console/crt.h"
#include "program/screen/real_io.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

const std::string kTitle = "COEFFICIENTI DELL' EQUAZIONE";

struct CoefficientLine {
  int row;
  int column;
  const char* label;
  // Exponent digit written at exponent_column of the row above; none when 0.
  char exponent;
  int exponent_column;
  Real CubicEquation::*field;
  // Entered on the entry screen; the others are only shown.
  bool entered;
};

// In the order the rows are produced: top to bottom, left before right.
const CoefficientLine kLayout[] = {
    {3, 1, "Coefficiente di x  : ", '3', 18, &CubicEquation::X3, false},
    {3, 41, "Coefficiente di y  : ", '3', 58, &CubicEquation::Y3, true},
    {6, 1, "Coefficiente di x y : ", '2', 18, &CubicEquation::X2Y, false},
    {6, 41, "Coefficiente di xy  : ", '2', 59, &CubicEquation::XY2, false},
    {10, 1, "Coefficiente di x  : ", '2', 18, &CubicEquation::X2, false},
    {10, 41, "Coefficiente di y  : ", '2', 58, &CubicEquation::Y2, false},
    {12, 1, "Coefficiente di xy : ", 0, 0, &CubicEquation::XY, false},
    {16, 1, "Coefficiente di x : ", 0, 0, &CubicEquation::X1, false},
    {16, 41, "Coefficiente di y : ", 0, 0, &CubicEquation::Y1, false},
    {19, 1, "Termine noto : ", 0, 0, &CubicEquation::Const, true},
};

// Clears the screen and produces every row of the layout; on the entry
// screen the coefficients of y^3 and the constant term are entry fields.
void DrawCoefficientScreen(bool entry_screen) {
  ClrScr();
  WriteCentered(1, kTitle);
  if (entry_screen) SetCursorVisible(true);
  for (const CoefficientLine& line : kLayout) {
    if (line.exponent != 0) {
      GotoXY(line.exponent_column, line.row - 1);
      Write(std::string(1, line.exponent));
    }
    GotoXY(line.column, line.row);
    Write(line.label);
    Real& value = State().Equation.*line.field;
    if (entry_screen && line.entered) {
      EditRealInPlace(value);
    } else {
      WriteReal(value);
    }
  }
}

// Waits for S, N or Enter; true for S or Enter.
bool ReadDataConfirmed() {
  for (;;) {
    switch (ReadKeyCode()) {
      case KeyS:
      case KeyEnter:
        return true;
      case KeyN:
        return false;
      default:
        break;
    }
  }
}

}  // namespace

void EnterCoefficients() {
  do {
    DrawCoefficientScreen(true);
    SetCursorVisible(false);
    WriteCentered(25, "I dati sono esatti? (S/N)");
  } while (!ReadDataConfirmed());
}

void ViewCoefficients() {
  DrawCoefficientScreen(false);
  PressAnyKeyAt(25);
}

}  // namespace velmora::program
