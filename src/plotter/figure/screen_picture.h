// SPDX-License-Identifier: GPL-3.0-or-later
// The plot screen picture of velmora-plot (--screen ADAPTER[:MODE]): the
// program's own plot screen, drawn by the program's own code on the headless
// virtual PC, as it stands after "4=COMPLETA" (or after the column sweep
// alone) with the side menu cleared; then, unless plain, the facts of the
// curve in colour 15.
#pragma once

#include <string>

#include "platform/machine.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/exact_cubic.h"
#include "plotter/figure/palette_picture.h"
#include "plotter/figure/picture_choices.h"
#include "program/state/cubic_equation.h"

namespace velmora::plotter {

// The interactive program's record of the equation, which its screens fill in.
using program::CubicEquation;

struct ScreenRequest : PictureChoices {
  vpc::Adapter adapter = vpc::Adapter::Vga;
  // The entry of the resolution menu to choose, or -1 for the mode the
  // program starts in on that adapter.
  int resolution_entry = -1;
  // The values the program's variables take, as its entry fields would
  // store them; axes is DrawAxes, and rows adds "4=COMPLETA" after the
  // column sweep.
  CubicEquation equation{};
  Real x_min, x_max, y_min, y_max;
  // The exact curve, which the curve of `equation` on the screen's pixels
  // must match within a pixel (ScreenCurveIsTrue) before the exact curve's
  // facts are drawn on it; null for no check.
  const ExactCubic* exact_curve = nullptr;
};

// The whole screen in the mode's colour numbers and palette, with the facts
// when the request has them. False, with a one-line reason, when the
// adapter has no such resolution entry, the program's scale overflows for
// the region (it would show its overflow notice instead of a picture) or
// the curve on the screen would not be the exact curve's.
[[nodiscard]] bool DrawScreenPicture(const ScreenRequest& request, PalettePicture& picture,
                                     std::string& error);

// The facts of request.curve_facts added to the picture of the last
// DrawScreenPicture, through that plot frame's mapping.
void AddScreenFacts(const ScreenRequest& request, PalettePicture& picture);

}  // namespace velmora::plotter
