// SPDX-License-Identifier: GPL-3.0-or-later
// Isolating intervals of the real roots of an integer polynomial without
// rational roots, by Descartes' rule of signs along continued fractions
// (Vincent's theorem, with root bounds for the long steps): exact integer
// arithmetic (FLINT) throughout, and a number of steps that grows with the
// logarithm of the roots' sizes and separations, whatever the spread of the
// coefficients.
#pragma once

#include <flint/fmpz_poly.h>

#include <vector>

#include "plotter/analysis/number_field.h"

namespace velmora::plotter {

// An open interval lo < a < hi with rational ends.
struct OpenInterval {
  Fraction lo, hi;
};

// For a squarefree polynomial of degree at least 2 with no rational root:
// disjoint intervals, ascending, each holding exactly one real root, with
// ends of one sign and neither a root.
std::vector<OpenInterval> IsolateRealRoots(const fmpz_poly_t poly);

}  // namespace velmora::plotter
