// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot: draws any cubic given on the command line, with velmora's
// sweeps and everything they can miss, and reports the facts of the curve.
// The program itself answers --help, --version and a command line without
// arguments (plotter/figure/plot_answers.h); everything else runs in its
// figure module (plotter/plot_module.h), opened only then, so that these
// answers load none of the algebra and drawing libraries.
#include <string>
#include <vector>

#include "platform/program_module.h"
#include "plotter/figure/plot_answers.h"
#include "plotter/plot_module.h"

// LeakSanitizer's suppressions, for sanitizer builds: fontconfig, under the
// figure module's Cairo text, keeps its configuration and font patterns for
// the whole run; standard error gets no count of them. The sanitizer finds
// these in the program only, not in a module.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  using namespace velmora::plotter;
  const EarlyAnswer answer = EarlyAnswerOf(std::vector<std::string>(argv + 1, argv + argc));
  if (answer != EarlyAnswer::kFullCommand) return WriteEarlyAnswer(answer);
  std::string error;
  void* entry = vpc::OpenProgramModule(kPlotModuleFile, kPlotModuleEntry, error);
  if (!entry) return Fail(kExitFailed, "cannot load the figure module: " + error);
  return reinterpret_cast<decltype(&velmora_plot_run)>(entry)(argc, argv);
}
