// SPDX-License-Identifier: GPL-3.0-or-later
// The two text-mode dialogs that choose the portion of the plane to draw: a
// square neighbourhood of a point (a radius > 0), or independent x and y
// ranges (each low < high). Leans on the console, the screen kit and the
// real-number entry field.
#include <string>

#include "platform/console/crt.h"
#include "program/plot/plot_frame.h"
#include "program/screen/real_io.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

const std::string kTitle = "SCELTA DELLA PORZIONE DI PIANO";

void StartDialog() {
  ClrScr();
  SetCursorVisible(true);
  WriteCentered(2, kTitle);
}

void WriteAt(int column, int row, const std::string& text) {
  GotoXY(column, row);
  Write(text);
}

// "I dati sono esatti? (S/N)" on row 25, cursor off: true for S or Enter,
// false for N; other keys are ignored.
bool DataConfirmed() {
  SetCursorVisible(false);
  WriteCentered(25, "I dati sono esatti? (S/N)");
  for (;;) {
    const KeyCode key = ReadKeyCode();
    if (key == KeyS || key == KeyEnter) return true;
    if (key == KeyN) return false;
  }
}

// Asks "da : " on `row` and "a : " on the row below until the second value is
// strictly greater than the first, clearing both lines before every try; the
// stored bounds change only once a valid pair is given.
void AskRange(int row, Real& low, Real& high) {
  for (;;) {
    GotoXY(1, row);
    ClrEol();
    GotoXY(1, row + 1);
    ClrEol();
    Real a;
    Real b;
    WriteAt(10, row, "da : ");
    EditReal(a, low);
    WriteAt(10, row + 1, "a : ");
    EditReal(b, high);
    if (b > a) {
      low = a;
      high = b;
      return;
    }
  }
}

}  // namespace

void ChooseNeighbourhood() {
  PlotRegion& region = State().Region;
  do {
    StartDialog();
    WriteAt(5, 5, "Scegli le coordinate del centro della regione che vuoi studiare:");
    WriteAt(10, 6, "ascissa: ");
    EditRealInPlace(region.CentreX);
    WriteAt(10, 7, "ordinata: ");
    EditRealInPlace(region.CentreY);
    WriteAt(5, 9, "Scegli il raggio dell'intorno: ");
    Real r;
    EditReal(r, region.Radius);
    // A refused radius is asked again where the entry left the cursor: the
    // start of row 25.
    while (r <= Real(0)) EditReal(r, region.Radius);
    region.Radius = r;
  } while (!DataConfirmed());
  region.XMin = region.CentreX - region.Radius;
  region.XMax = region.CentreX + region.Radius;
  region.YMin = region.CentreY - region.Radius;
  region.YMax = region.CentreY + region.Radius;
}

void ChooseRanges() {
  PlotRegion& region = State().Region;
  do {
    StartDialog();
    WriteAt(5, 5, "Valori della X :");
    AskRange(6, region.XMin, region.XMax);
    WriteAt(5, 9, "Valori della Y :");
    AskRange(10, region.YMin, region.YMax);
  } while (!DataConfirmed());
}

}  // namespace velmora::program
