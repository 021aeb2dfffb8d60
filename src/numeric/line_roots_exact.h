// The exact fall-back of the line roots: the line's cubic built exactly from
// its dyadic inputs, its real roots isolated and refined with FLINT/Arb.
// Shared by line_roots.cpp and line_roots_exact.cpp, and by velmora's module
// of the exact roots (line_roots_exact_module.cpp, which velmora opens the
// first time a line needs it: src/exact_roots_posix.cpp).
#pragma once

#include "numeric/line_roots.h"

// The real roots of the exact cubic on the line at v of family, each within
// an enclosure at most tolerance wide (or a few long double steps of its
// value), with its exact multiplicity. Every input must be finite and
// tolerance > 0. Always succeeds.
void FindLineRootsExactly(const LineFamily& family, long double v, long double tolerance,
                          LineRoots& roots);

// The same as the entry point of the module, looked up by this name.
extern "C" void velmora_find_line_roots_exactly(const LineFamily& family, long double v,
                                                long double tolerance, LineRoots& roots);
constexpr const char* kExactRootsModuleFile = "velmora-exact-roots.so";
constexpr const char* kExactRootsModuleEntry = "velmora_find_line_roots_exactly";
