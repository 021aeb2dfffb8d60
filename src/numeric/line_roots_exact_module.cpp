// The module of the exact line roots (velmora-exact-roots.so, built from
// this file and line_roots_exact.cpp, linked with FLINT and Arb): its one
// entry point.
#include "numeric/line_roots_exact.h"

void velmora_find_line_roots_exactly(const LineFamily& family, long double v, long double tolerance,
                                     LineRoots& roots) {
  FindLineRootsExactly(family, v, tolerance, roots);
}
