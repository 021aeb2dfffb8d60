// velmora-plot: draws any cubic given on the command line, with velmora's
// sweeps and everything they can miss (critical lines, singular points),
// as velmora's own plot screen or as a plain figure, and reports the facts
// of the curve as JSON. Leans on the equation reader and the exact analysis
// (src/analysis) and on the pictures and report of src/figure.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/curve_facts.h"
#include "analysis/equation_parser.h"
#include "figure/curve_report.h"
#include "figure/figure_picture.h"
#include "figure/picture_file.h"
#include "figure/plot_command.h"
#include "figure/screen_picture.h"
#include "numeric/complex.h"
#include "screen/real_io.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kTermNames[kCoefficientCount] = {"x^3", "xy^2", "x^2y", "y^3", "x^2",
                                                       "xy",  "y^2",  "x",    "y",   "constant"};

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "velmora-plot: %s\n", message.c_str());
  return code;
}

// A number as velmora's entry field stores it: the nearest Real, 0 below
// the zero threshold.
bool EntryReal(const std::string& text, Real& value) {
  if (!TextToReal(text, value)) return false;
  value = FlushedToZero(value);
  return true;
}

// The screen picture's values of the equation and the region.
bool ScreenValues(const PlotCommand& command, const ExactCubic& cubic, ScreenRequest& request,
                  std::string& error) {
  Real* fields[kCoefficientCount] = {
      &request.equation.X3, &request.equation.XY2,  &request.equation.X2Y, &request.equation.Y3,
      &request.equation.X2, &request.equation.XY,   &request.equation.Y2,  &request.equation.X1,
      &request.equation.Y1, &request.equation.Const};
  for (int k = 0; k < kCoefficientCount; ++k) {
    *fields[k] = FlushedToZero(NearestReal(cubic.coefficients[k]));
    if (fields[k]->IsOutOfRange()) {
      error = std::string("the ") + kTermNames[k] +
              " coefficient lies beyond velmora's numbers (about 1.7e38); use --size";
      return false;
    }
  }
  std::vector<Real> values(command.region_texts.size());
  for (size_t i = 0; i < values.size(); ++i) {
    if (!EntryReal(command.region_texts[i], values[i])) {
      error = "the region number " + command.region_texts[i] +
              " lies beyond velmora's numbers (about 1.7e38); use --size";
      return false;
    }
  }
  if (command.centred) {
    // As the neighbourhood dialog sets the bounds from centre and radius.
    const Real cx = values[0], cy = values[1], r = values[2];
    if (!(r > Real(0))) {
      error = "velmora stores a radius below 1e-10 as 0; use --size";
      return false;
    }
    request.x_min = cx - r;
    request.x_max = cx + r;
    request.y_min = cy - r;
    request.y_max = cy + r;
  } else {
    request.x_min = values[0];
    request.x_max = values[1];
    request.y_min = values[2];
    request.y_max = values[3];
  }
  if (!(request.x_max > request.x_min) || !(request.y_max > request.y_min)) {
    error = "the region is too narrow for velmora's numbers; use --size";
    return false;
  }
  return true;
}

bool DrawPicture(const PlotCommand& command, const ExactCubic& cubic, const CurveFacts& facts,
                 PalettePicture& picture, std::string& error) {
  PictureChoices choices = command.choices;
  choices.curve_facts = &facts;
  if (command.figure) {
    FigureRequest request;
    static_cast<PictureChoices&>(request) = choices;
    request.curve = NearestCoefficients(cubic);
    request.x_min = NearestDouble(command.region.x_min);
    request.x_max = NearestDouble(command.region.x_max);
    request.y_min = NearestDouble(command.region.y_min);
    request.y_max = NearestDouble(command.region.y_max);
    request.width_px = command.width_px;
    request.height_px = command.height_px;
    picture = DrawFigure(request);
    return true;
  }
  // velmora's machine has no drive C: without a current directory.
  std::error_code no_current_dir;
  if (std::filesystem::current_path(no_current_dir).empty() || no_current_dir) {
    error = "velmora's screen needs a current directory: " + no_current_dir.message();
    return false;
  }
  ScreenRequest request;
  static_cast<PictureChoices&>(request) = choices;
  if (!ScreenValues(command, cubic, request, error)) return false;
  request.adapter = command.adapter;
  request.resolution_entry = command.resolution_entry;
  return DrawScreenPicture(request, picture, error);
}

}  // namespace

// LeakSanitizer's suppressions, for sanitizer builds: CLN, the number library
// under GiNaC, allocates a block while it starts and keeps it for the whole
// run; standard error gets no count of it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcln.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  const PlotCommand command = ParsePlotCommand(std::vector<std::string>(argv + 1, argv + argc));
  if (command.action == PlotCommand::Action::kHelp) {
    std::fputs(PlotHelpText().c_str(), stdout);
    return 0;
  }
  if (command.action == PlotCommand::Action::kError) return Fail(kExitUsage, command.error);

  ExactCubic cubic;
  EquationError parse_error;
  if (!ParseEquation(command.equation, cubic, parse_error)) {
    return Fail(kExitUsage,
                "position " + std::to_string(parse_error.position) + ": " + parse_error.message);
  }
  CurveFacts facts;
  std::string error;
  if ((command.choices.facts || command.report) &&
      !AnalyseCurve(cubic, command.region, facts, error)) {
    return Fail(kExitFailed, "the analysis of the curve failed: " + error);
  }
  if (!command.output.empty()) {
    PalettePicture picture;
    if (!DrawPicture(command, cubic, facts, picture, error)) return Fail(kExitUsage, error);
    if (!WritePictureFile(command.output, picture, error)) {
      return Fail(kExitFailed, "cannot write " + error);
    }
  }
  if (command.report) std::fputs(CurveReport(cubic, facts).c_str(), stdout);
  return 0;
}
