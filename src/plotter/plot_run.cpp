// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot's figure module (plot_module.h): the whole command line read,
// any cubic drawn with velmora's sweeps and everything they can miss
// (critical lines, singular points), as velmora's own plot screen or as a
// plain figure, and the facts of the curve reported as JSON. Leans on the
// equation reader and the exact analysis (src/plotter/analysis) and on the
// pictures and report of src/plotter/figure; the traced figures are drawn
// by the vector module (vector_module.h).
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line_grammar.h"
#include "platform/host_file.h"
#include "platform/program_module.h"
#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/figure/curve_description.h"
#include "plotter/figure/curve_report.h"
#include "plotter/figure/figure_picture.h"
#include "plotter/figure/picture_file.h"
#include "plotter/figure/pixel_cubic.h"
#include "plotter/figure/plot_answers.h"
#include "plotter/figure/plot_command.h"
#include "plotter/figure/screen_picture.h"
#include "plotter/figure/screen_request.h"
#include "plotter/figure/vector_figure.h"
#include "plotter/plot_module.h"
#include "plotter/vector_module.h"

using namespace velmora::plotter;

namespace {

// The plain figure: the curve in pixel units, rounded once, with the facts
// of its exact analysis. False with exit code 2 for a curve beyond long
// double in pixel units, 1 when the analysis fails.
[[nodiscard]] bool DrawPlainFigure(const PlotCommand& command, const ExactCubic& cubic,
                                   std::optional<FigurePixels>& figure, std::string& error,
                                   int& exit_code) {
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
  figure.emplace(DrawFigurePixels(request));
  return true;
}

// The traced figure of every EQUATION, written to the output. Exit code 2
// for an equation that does not read, 1 when the figure cannot be drawn or
// written.
int WriteTracedFigure(const PlotCommand& command) {
  VectorFigureRequest request = command.vector;
  request.region = command.region;
  request.axes = command.choices.axes;
  const std::string version = vpc::VersionText("velmora-plot");
  request.software = version.substr(0, version.find('\n'));
  for (const std::string& text : command.equations) {
    FigureCurve curve{text, {}};
    EquationError parse_error;
    if (!ParseEquation(text, curve.cubic, parse_error)) {
      return Fail(kExitUsage, text + ": position " + std::to_string(parse_error.position) + ": " +
                                  parse_error.message);
    }
    request.curves.push_back(curve);
  }
  // Cairo and its libraries load with the vector module, for this figure
  // alone.
  std::string bytes, error;
  void* entry = vpc::OpenProgramModule(kVectorModuleFile, kVectorModuleEntry, error);
  if (!entry) return Fail(kExitFailed, "cannot load the vector module: " + error);
  const auto draw = reinterpret_cast<decltype(&velmora_plot_draw_vector_figure)>(entry);
  std::vector<std::string> notes;
  if (!draw(request, bytes, error, notes)) return Fail(kExitFailed, error);
  for (const std::string& note : notes) std::fprintf(stderr, "velmora-plot: %s\n", note.c_str());
  if (!velmora::plotter::WriteFigureBytes(command.output, bytes, error)) {
    return Fail(kExitFailed, "cannot write " + error);
  }
  return 0;
}

}  // namespace

// Memory running out anywhere ends the run with one line and status 1.
extern "C" int velmora_plot_run(int argc, char** argv) try {
  const PlotCommand command = ParsePlotCommand(std::vector<std::string>(argv + 1, argv + argc));
  using velmora::plotter::EarlyAnswer;
  if (command.action == PlotCommand::Action::kHelp) {
    return velmora::plotter::WriteEarlyAnswer(EarlyAnswer::kHelp);
  }
  if (command.action == PlotCommand::Action::kVersion) {
    return velmora::plotter::WriteEarlyAnswer(EarlyAnswer::kVersion);
  }
  if (command.action == PlotCommand::Action::kError) {
    return velmora::plotter::FailUsage(command.error, command.show_usage);
  }

  ExactCubic cubic;
  EquationError parse_error;
  if (!ParseEquation(command.equation, cubic, parse_error)) {
    return Fail(kExitUsage,
                "position " + std::to_string(parse_error.position) + ": " + parse_error.message);
  }
  const bool study_asked = command.report || command.describe;
  // The screen first: a curve that velmora's numbers cannot hold is refused
  // before the analysis spends any time on it.
  ScreenRequest screen;
  PalettePicture picture;
  std::string error;
  const bool draws = !command.output.empty() && !command.vector_figure;
  if (command.vector_figure) {
    const int code = WriteTracedFigure(command);
    if (code != 0) return code;
  }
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
    // A figure is written row by row as they are made from what it drew.
    std::optional<FigurePixels> figure;
    if (command.figure) {
      int exit_code = 0;
      if (!DrawPlainFigure(command, cubic, figure, error, exit_code)) {
        return Fail(exit_code, error);
      }
    } else if (screen_facts) {
      screen.curve_facts = &facts;
      AddScreenFacts(screen, picture);
    }
    if (!(figure ? velmora::plotter::WriteFigurePng(command.output, *figure, error)
                 : velmora::plotter::WritePicturePng(command.output, picture, error))) {
      return Fail(kExitFailed, "cannot write " + error);
    }
  }
  // The study has a smaller bound on the coefficients than the analysis of
  // the region: a report past it still carries the region's facts.
  CubicStudy study;
  std::string study_error;
  const bool studied = study_asked && StudyCubic(cubic, command.region, study, study_error);
  if (command.describe && !studied) {
    return Fail(kExitFailed, "the study of the curve failed: " + study_error);
  }
  if (command.report && WriteOutput(CurveReport(cubic, facts, command.region,
                                                studied ? &study : nullptr, study_error)) != 0) {
    return kExitFailed;
  }
  if (command.describe && WriteOutput(CurveDescription(study)) != 0) return kExitFailed;
  // The picture or the text went to standard output: its close is the
  // last chance to hear that not all of it arrived.
  if ((study_asked || command.output == "-") && !vpc::CloseStandardOutput(error)) {
    return Fail(kExitFailed, "cannot write to standard output: " + error);
  }
  return 0;
} catch (const std::bad_alloc&) {
  std::fputs("velmora-plot: out of memory\n", stderr);
  return kExitFailed;
}
