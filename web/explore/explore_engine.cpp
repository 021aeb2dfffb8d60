// SPDX-License-Identifier: GPL-3.0-or-later
// The engine of the explorer page, compiled to WebAssembly and run in a Web
// Worker (explore_worker.js): velmora-plot's equation reader, its exact
// analysis and its pixel figure (figure/figure_picture.h) of a view given as
// a centre, a half height and the canvas size in pixels. The view is turned into the exact
// region of `velmora-plot --size WxH --region ...` with square pixels:
// the pixel step is s = 2 R / (H - 1), and the region runs from
// X - s (W - 1) / 2 to X + s (W - 1) / 2 and from Y - R to Y + R.
// Beside the figure: the study in sentences of `velmora-plot --describe`
// for the same view, the rectangle that shows the curve's features
// (explore_fit.h) and the curve traced as SVG (plotter/figure/traced_svg.h).
// The functions keep their last result in this file for the worker to read.
#include <emscripten/emscripten.h>
#include <flint/fmpq.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "explore_fit.h"
#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/analysis/exact_fraction.h"
#include "plotter/figure/curve_description.h"
#include "plotter/figure/figure_picture.h"
#include "plotter/figure/pixel_cubic.h"
#include "plotter/figure/traced_svg.h"

using namespace velmora::plotter;
using velmora::explore::FitBox;
using velmora::explore::FitCurve;

namespace {

// What the last call of velmora_explore_draw left.
struct Outcome {
  std::vector<uint8_t> rgba;
  std::string message;
  int position = 0;
  // The region as XMIN,XMAX,YMIN,YMAX, each exact (a fraction where needed).
  std::string region;
  // The equation as read: its ten coefficients, exact, in the order
  // x^3 xy^2 x^2y y^3 x^2 xy y^2 x y 1.
  std::string coefficients;
};

Outcome outcome;

// What the last call of velmora_explore_describe, _fit or _svg left: the
// sentences, the rectangle as XMIN,XMAX,YMIN,YMAX (empty when the curve
// has no feature to fit), the SVG text, or the reason none was made.
std::string text_outcome;

// The outcome codes of velmora_explore_draw.
enum DrawOutcome { kDrawn = 0, kEquationMistake = 1, kViewMistake = 2, kOutOfMemory = 3 };

std::string Text(const Fraction& value) {
  char* text = fmpq_get_str(nullptr, 10, value.p);
  std::string result(text);
  flint_free(text);
  return result;
}

// The exact region of the view; false when a number is not a decimal one
// or the half height is not above 0.
[[nodiscard]] bool ViewRegion(const char* centre_x, const char* centre_y, const char* half_height,
                              int width_px, int height_px, ExactRegion& region) {
  Fraction x, y, r;
  if (!ParseDecimal(centre_x, x) || !ParseDecimal(centre_y, y) || !ParseDecimal(half_height, r) ||
      Sign(r) <= 0) {
    return false;
  }
  // The half width: R (W - 1) / (H - 1).
  Fraction half_width = r, ratio;
  fmpq_set_si(ratio.p, width_px - 1, ulong(height_px - 1));
  fmpq_mul(half_width.p, half_width.p, ratio.p);
  region = {Difference(x, half_width), Sum(x, half_width), Difference(y, r), Sum(y, r)};
  return true;
}

// The pixel grid of a view; false, with the reason, when it has none.
bool ViewGrid(const char* centre_x, const char* centre_y, const char* half_height, int width_px,
              int height_px, PixelGrid& grid, std::string& message) {
  grid.width_px = width_px;
  grid.height_px = height_px;
  if (width_px < 2 || height_px < 2 || width_px > 16384 || height_px > 16384 ||
      !ViewRegion(centre_x, centre_y, half_height, width_px, height_px, grid.region)) {
    message =
        "the view needs decimal numbers, a half height above 0 and 2 to 16384 "
        "pixels a side";
    return false;
  }
  return true;
}

int Draw(const char* equation, const char* centre_x, const char* centre_y, const char* half_height,
         int width_px, int height_px) {
  outcome = Outcome();
  ExactCubic cubic;
  EquationError mistake;
  if (!ParseEquation(equation, cubic, mistake)) {
    outcome.message = mistake.message;
    outcome.position = int(mistake.position);
    return kEquationMistake;
  }
  for (const Fraction& c : cubic.coefficients) {
    outcome.coefficients += (outcome.coefficients.empty() ? "" : ",") + Text(c);
  }
  FigureRequest request;
  if (!ViewGrid(centre_x, centre_y, half_height, width_px, height_px, request.grid,
                outcome.message)) {
    return kViewMistake;
  }
  const ExactRegion& r = request.grid.region;
  outcome.region = Text(r.x_min) + "," + Text(r.x_max) + "," + Text(r.y_min) + "," + Text(r.y_max);
  const ExactCubic pixel_cubic = PixelCubic(cubic, request.grid);
  if (!RoundedPixelCubic(pixel_cubic, request.curve, outcome.message)) return kViewMistake;
  request.exact_curve = &pixel_cubic;
  // The critical lines, singular points and double lines of the curve, as
  // velmora-plot draws them.
  CurveFacts facts;
  if (!AnalyseCurve(pixel_cubic, PixelRegion(request.grid), facts, outcome.message)) {
    outcome.message = "the analysis of the curve failed: " + outcome.message;
    return kViewMistake;
  }
  request.curve_facts = &facts;
  // A worker has no threads of its own to hand the sweeps to.
  const PalettePicture picture = DrawFigure(request, 1);
  outcome.rgba.resize(picture.indices.size() * 4);
  for (size_t i = 0; i < picture.indices.size(); ++i) {
    const vpc::Rgb& colour = picture.palette[picture.indices[i]];
    outcome.rgba[4 * i] = colour.r;
    outcome.rgba[4 * i + 1] = colour.g;
    outcome.rgba[4 * i + 2] = colour.b;
    outcome.rgba[4 * i + 3] = 255;
  }
  return kDrawn;
}

// The equation and the pixel grid of the view; false, with the reason in
// text_outcome, for a mistake in either.
bool ReadView(const char* equation, const char* centre_x, const char* centre_y,
              const char* half_height, int width_px, int height_px, ExactCubic& cubic,
              PixelGrid& grid) {
  EquationError mistake;
  if (!ParseEquation(equation, cubic, mistake)) {
    text_outcome = mistake.message;
    return false;
  }
  return ViewGrid(centre_x, centre_y, half_height, width_px, height_px, grid, text_outcome);
}

// The study of the equation in the view's region in sentences.
bool Describe(const char* equation, const char* centre_x, const char* centre_y,
              const char* half_height, int width_px, int height_px) {
  ExactCubic cubic;
  PixelGrid grid;
  if (!ReadView(equation, centre_x, centre_y, half_height, width_px, height_px, cubic, grid)) {
    return false;
  }
  CubicStudy study;
  std::string error;
  if (!StudyCubic(cubic, grid.region, study, error)) {
    text_outcome = "the study of the curve failed: " + error;
    return false;
  }
  text_outcome = CurveDescription(study);
  return true;
}

bool Fit(const char* equation) {
  ExactCubic cubic;
  EquationError mistake;
  if (!ParseEquation(equation, cubic, mistake)) {
    text_outcome = mistake.message;
    return false;
  }
  FitBox box;
  bool found = false;
  if (!FitCurve(cubic, box, found, text_outcome)) return false;
  // Seventeen digits give each double back.
  char text[120] = "";
  if (found) {
    std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g,%.17g", box.x_min, box.x_max, box.y_min,
                  box.y_max);
  }
  text_outcome = text;
  return true;
}

bool Svg(const char* equation, const char* centre_x, const char* centre_y, const char* half_height,
         int width_px, int height_px) {
  ExactCubic cubic;
  PixelGrid grid;
  if (!ReadView(equation, centre_x, centre_y, half_height, width_px, height_px, cubic, grid)) {
    return false;
  }
  std::string svg, error;
  if (!TracedCurveSvg(cubic, grid, equation, svg, error)) {
    text_outcome = "the curve cannot be traced: " + error;
    return false;
  }
  text_outcome = std::move(svg);
  return true;
}

// Runs one of the text functions, out of memory being a failure too.
template <typename Function>
int TextOutcome(Function function) {
  try {
    return function() ? 0 : 1;
  } catch (const std::bad_alloc&) {
    text_outcome = "out of memory";
    return 1;
  }
}

}  // namespace

extern "C" {

// Reads `equation` and draws its figure over the view (decimal numbers:
// the centre and the half height of the view; the canvas size in pixels).
// 0: drawn (velmora_explore_pixels, _region, _coefficients); 1: a mistake
// in the equation (velmora_explore_message, _position); 2: a view that
// cannot be drawn (velmora_explore_message); 3: out of memory.
EMSCRIPTEN_KEEPALIVE int velmora_explore_draw(const char* equation, const char* centre_x,
                                              const char* centre_y, const char* half_height,
                                              int width_px, int height_px) {
  try {
    return Draw(equation, centre_x, centre_y, half_height, width_px, height_px);
  } catch (const std::bad_alloc&) {
    outcome = Outcome();
    outcome.message = "out of memory";
    return kOutOfMemory;
  }
}

// The figure of the last drawing, 4 bytes a pixel (red, green, blue,
// alpha), row by row from the top left.
EMSCRIPTEN_KEEPALIVE const uint8_t* velmora_explore_pixels() { return outcome.rgba.data(); }
EMSCRIPTEN_KEEPALIVE const char* velmora_explore_message() { return outcome.message.c_str(); }
// 1-based, in characters of the equation.
EMSCRIPTEN_KEEPALIVE int velmora_explore_position() { return outcome.position; }
EMSCRIPTEN_KEEPALIVE const char* velmora_explore_region() { return outcome.region.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* velmora_explore_coefficients() {
  return outcome.coefficients.c_str();
}

// The sentences of `velmora-plot --region ... --describe` for the view
// (velmora_explore_text); 0 when made, 1 when not (the reason in
// velmora_explore_text).
EMSCRIPTEN_KEEPALIVE int velmora_explore_describe(const char* equation, const char* centre_x,
                                                  const char* centre_y, const char* half_height,
                                                  int width_px, int height_px) {
  return TextOutcome(
      [&] { return Describe(equation, centre_x, centre_y, half_height, width_px, height_px); });
}

// The rectangle that shows the curve's features, as XMIN,XMAX,YMIN,YMAX,
// empty when it has none (velmora_explore_text); 0 or 1 as above.
EMSCRIPTEN_KEEPALIVE int velmora_explore_fit(const char* equation) {
  return TextOutcome([&] { return Fit(equation); });
}

// The SVG of the curve traced over the view (velmora_explore_text); 0 or 1
// as above.
EMSCRIPTEN_KEEPALIVE int velmora_explore_svg(const char* equation, const char* centre_x,
                                             const char* centre_y, const char* half_height,
                                             int width_px, int height_px) {
  return TextOutcome(
      [&] { return Svg(equation, centre_x, centre_y, half_height, width_px, height_px); });
}

EMSCRIPTEN_KEEPALIVE const char* velmora_explore_text() { return text_outcome.c_str(); }
}
