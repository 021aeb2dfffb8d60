// SPDX-License-Identifier: GPL-3.0-or-later
// What both pictures of velmora-plot draw besides the curve's sweeps: the
// choices of the command line, and the facts to draw.
#pragma once

#include "plotter/analysis/curve_facts.h"

namespace velmora::plotter {

struct PictureChoices {
  bool axes = true;  // the axis lines through 0 where the region holds 0
  bool rows = true;  // false: the column sweep alone
  // The facts of the curve are drawn: the critical lines swept at their
  // exact positions, the points where the curve touches them, the double
  // line and the singular points (needs curve_facts).
  bool facts = true;
  // With the facts, the plain figure's red rings around the singular points
  // (the screen marks none: it sets the singular points' own pixels).
  bool rings = true;
  const CurveFacts* curve_facts = nullptr;
};

}  // namespace velmora::plotter
