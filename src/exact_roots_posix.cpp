// velmora's exact line roots: the FLINT/Arb fall-back of the line roots is a
// module of the program (velmora-exact-roots.so), opened the first time a
// line needs it, so that a run that never does (most runs) loads neither
// FLINT nor Arb nor their libraries. velmora links this FindLineRootsExactly
// ahead of velmora_core, and so without the library's own
// (numeric/line_roots_exact.cpp), which the tests and tools link and the
// module is built from. Leans on the platform's program modules.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numeric/line_roots_exact.h"
#include "platform/machine.h"
#include "platform/program_module.h"

namespace {

using ExactEntry = decltype(&velmora_find_line_roots_exactly);

// The module's entry point, opened at the first call. A program that cannot
// open it cannot draw what it was asked to draw: it says why and ends.
ExactEntry ExactRoots() {
  static const ExactEntry entry = [] {
    std::string error;
    void* address = vpc::OpenProgramModule(kExactRootsModuleFile, kExactRootsModuleEntry, error);
    if (!address) {
      std::fprintf(stderr, "velmora: cannot load the exact line roots: %s\n", error.c_str());
      std::exit(vpc::kInternalErrorExit);
    }
    return reinterpret_cast<ExactEntry>(address);
  }();
  return entry;
}

}  // namespace

void FindLineRootsExactly(const LineFamily& family, long double v, long double tolerance,
                          LineRoots& roots) {
  ExactRoots()(family, v, tolerance, roots);
}
