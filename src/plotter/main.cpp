// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot: draws any cubic given on the command line, with velmora's
// sweeps and everything they can miss (critical lines, singular points),
// as velmora's own plot screen or as a plain figure, and reports the facts
// of the curve as JSON. Leans on the equation reader and the exact analysis
// (src/plotter/analysis) and on the pictures and report of src/plotter/figure.
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/command_line_grammar.h"
#include "platform/host_file.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/figure/curve_report.h"
#include "plotter/figure/figure_picture.h"
#include "plotter/figure/picture_file.h"
#include "plotter/figure/pixel_cubic.h"
#include "plotter/figure/plot_command.h"
#include "plotter/figure/screen_picture.h"
#include "plotter/figure/screen_request.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "velmora-plot: %s\n", message.c_str());
  return code;
}

// Writes `text` to standard output: 0 when all of it got there, otherwise
// one line on standard error and exit code 1 (a full device, a closed pipe).
int WriteOutput(const std::string& text) {
  std::string reason;
  if (!vpc::WriteStandardOutput(text, reason)) {
    return Fail(kExitFailed, "cannot write to standard output: " + reason);
  }
  return 0;
}

// The plain figure: the curve in pixel units, rounded once, with the facts
// of its exact analysis. False with exit code 2 for a curve beyond long
// double in pixel units, 1 when the analysis fails.
bool DrawPlainFigure(const PlotCommand& command, const ExactCubic& cubic, PalettePicture& picture,
                     std::string& error, int& exit_code) {
  FigureRequest request;
  static_cast<PictureChoices&>(request) = command.choices;
  request.grid = {command.region, command.width_px, command.height_px};
  const ExactCubic pixel_cubic = PixelCubic(cubic, request.grid);
  exit_code = kExitUsage;
  if (!RoundedPixelCubic(pixel_cubic, request.curve, error)) return false;
  request.exact_curve = &pixel_cubic;
  CurveFacts pixel_facts;
  if (command.choices.facts) {
    exit_code = kExitFailed;
    if (!AnalyseCurve(pixel_cubic, PixelRegion(request.grid), pixel_facts, error)) {
      error = "the analysis of the curve failed: " + error;
      return false;
    }
    request.curve_facts = &pixel_facts;
  }
  picture = DrawFigure(request);
  return true;
}

}  // namespace

// LeakSanitizer's suppressions, for sanitizer builds: CLN, the number library
// under GiNaC, allocates a block while it starts and keeps it for the whole
// run; standard error gets no count of it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcln.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// Memory running out anywhere ends the run with one line and status 1.
int main(int argc, char** argv) try {
  const PlotCommand command = ParsePlotCommand(std::vector<std::string>(argv + 1, argv + argc));
  if (command.action == PlotCommand::Action::kHelp) return WriteOutput(PlotHelpText());
  if (command.action == PlotCommand::Action::kVersion) {
    return WriteOutput(vpc::VersionText("velmora-plot"));
  }
  if (command.action == PlotCommand::Action::kError) {
    Fail(kExitUsage, command.error);
    if (command.show_usage) std::fputs(vpc::UsageLine(PlotHelpText()).c_str(), stderr);
    return kExitUsage;
  }

  ExactCubic cubic;
  EquationError parse_error;
  if (!ParseEquation(command.equation, cubic, parse_error)) {
    return Fail(kExitUsage,
                "position " + std::to_string(parse_error.position) + ": " + parse_error.message);
  }
  // The screen first: a curve that velmora's numbers cannot hold is refused
  // before the analysis spends any time on it.
  ScreenRequest screen;
  PalettePicture picture;
  std::string error;
  const bool draws = !command.output.empty();
  if (draws && !command.figure) {
    // velmora's machine has no drive C: without a current directory.
    std::error_code no_current_dir;
    if (std::filesystem::current_path(no_current_dir).empty() || no_current_dir) {
      return Fail(kExitUsage,
                  "velmora's screen needs a current directory: " + no_current_dir.message());
    }
    if (!velmora::plotter::ScreenRequestFor(command, cubic, screen, error) ||
        !DrawScreenPicture(screen, picture, error)) {
      return Fail(kExitUsage, error);
    }
  }
  // The screen draws the facts of the plane; the figure those of its own
  // cubic in pixel units.
  CurveFacts facts;
  const bool screen_facts = draws && !command.figure && command.choices.facts;
  if ((screen_facts || command.report) && !AnalyseCurve(cubic, command.region, facts, error)) {
    return Fail(kExitFailed, "the analysis of the curve failed: " + error);
  }
  if (draws) {
    if (command.figure) {
      int exit_code = 0;
      if (!DrawPlainFigure(command, cubic, picture, error, exit_code)) {
        return Fail(exit_code, error);
      }
    } else if (screen_facts) {
      screen.curve_facts = &facts;
      AddScreenFacts(screen, picture);
    }
    if (!velmora::plotter::WritePicturePng(command.output, picture, error)) {
      return Fail(kExitFailed, "cannot write " + error);
    }
  }
  if (command.report && WriteOutput(CurveReport(cubic, facts)) != 0) return kExitFailed;
  // The picture or the report went to standard output: its close is the
  // last chance to hear that not all of it arrived.
  if ((command.report || command.output == "-") && !vpc::CloseStandardOutput(error)) {
    return Fail(kExitFailed, "cannot write to standard output: " + error);
  }
  return 0;
} catch (const std::bad_alloc&) {
  std::fputs("velmora-plot: out of memory\n", stderr);
  return kExitFailed;
}
