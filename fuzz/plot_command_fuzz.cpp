// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz harness: velmora-plot's command line on any bytes (at most 1 KiB),
// split into arguments at each 0 byte. Parsing never throws; a refused
// command line says why and an accepted one carries no message, an equation,
// a region whose bounds are in order and, for the plain figure, a size. An
// accepted equation that the reader takes goes on to the exact analysis of
// the curve over the region, which must finish and either give the facts
// or say why not. Leans on src/plotter/figure/plot_command.h, the equation reader
// and the analysis.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_arguments.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/figure/plot_command.h"

using namespace velmora;
using namespace velmora::plotter;

namespace {

// At most 1 KiB: the reader has no limit of its own on the nesting of
// brackets yet, and some three thousand of them exhaust the stack of the
// sanitizer build; the harness looks for the other faults.
constexpr size_t kLongestInput = 1024;

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLongestInput) return 0;
  const std::vector<std::string> args = ArgumentsOf(data, size);
  const PlotCommand command = ParsePlotCommand(args);
  Check((command.action == PlotCommand::Action::kError) != command.error.empty());
  if (command.action != PlotCommand::Action::kRun) return 0;
  Check(!command.equation.empty());
  Check(Less(command.region.x_min, command.region.x_max));
  Check(Less(command.region.y_min, command.region.y_max));
  if (command.figure) Check(command.width_px > 0 && command.height_px > 0);

  ExactCubic cubic;
  EquationError parse_error;
  if (!ParseEquation(command.equation, cubic, parse_error)) return 0;
  CurveFacts facts;
  std::string error;
  if (!AnalyseCurve(cubic, command.region, facts, error)) Check(!error.empty());
  return 0;
}
