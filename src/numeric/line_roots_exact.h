// SPDX-License-Identifier: GPL-3.0-or-later
// The exact fall-back of the line roots: the line's cubic built exactly from
// its dyadic inputs, its real roots isolated and refined with big integers.
// Shared by line_roots.cpp and line_roots_exact.cpp only.
#pragma once

#include "numeric/line_roots.h"

namespace velmora {

// The real roots of the exact cubic on the line at v of family, ascending,
// each with its exact multiplicity, enclosed by two neighbouring long doubles
// (or exactly, when it is one) and valued at the nearer of them, which meets
// every tolerance the line roots take. Roots closer together than those
// neighbours share them as their enclosure; one beside a critical point of
// the cubic in that step is valued at the end on its side of that point.
// Every input must be finite. Always succeeds.
void FindLineRootsExactly(const LineFamily& family, long double v, LineRoots& roots);

}  // namespace velmora
