// The exact fall-back of the line roots: the line's cubic built exactly from
// its dyadic inputs, its real roots isolated and refined with FLINT/Arb.
// Shared by line_roots.cpp and line_roots_exact.cpp only.
#pragma once

#include "numeric/line_roots.h"

// The real roots of the exact cubic on the line at v of family, each within
// an enclosure at most tolerance wide (or a few long double steps of its
// value), with its exact multiplicity. Every input must be finite and
// tolerance > 0. Always succeeds.
void FindLineRootsExactly(const LineFamily& family, long double v, long double tolerance,
                          LineRoots& roots);
