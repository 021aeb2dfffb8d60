// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of a velmora-plot figure of the start-up cubic: the exact
// analysis, the figure up to 8192x8192 (one sound solve per pixel column and
// row, then the facts) on one thread and on the machine's, and writing it as
// a palette PNG, and drawing and writing it row by row as velmora-plot
// does; and the 4096x4096 figures of two near-degenerate curves,
// whose lines take the exact fall-back, as velmora-plot draws them (with the
// exact curve beside its rounding). The whole command's time is measured
// from outside with /usr/bin/time (README).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/display/png_file.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/figure/figure_picture.h"
#include "plotter/figure/picture_file.h"
#include "plotter/figure/pixel_cubic.h"

using namespace velmora;
using namespace velmora::plotter;

namespace {

// The start-up cubic of velmora.
const char* const kDefaultCubic = "x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076";

// A cubic next to a triple line, and one with all ten coefficients at
// 1e+-50.
const char* const kNearTripleLine = "(y-x)^3 + 1e-30x";
const char* const kFarApartCoefficients =
    "1e-50x^3 + 1e50y^3 + 1e-50x^2y + 1e50xy^2 + 1e-50x^2 + 1e50xy + 1e-50y^2 + 1e50x + 1e-50y"
    " + 1e50";

ExactCubic CubicOf(const char* equation) {
  ExactCubic cubic;
  EquationError error;
  if (!ParseEquation(equation, cubic, error)) std::abort();
  return cubic;
}

ExactCubic DefaultCubic() { return CubicOf(kDefaultCubic); }

const ExactRegion kRegion{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};

CurveFacts FactsOf(const ExactCubic& cubic) {
  CurveFacts facts;
  std::string error;
  if (!AnalyseCurve(cubic, kRegion, facts, error)) std::abort();
  return facts;
}

// The figure's request, with the facts of the cubic in pixel units.
FigureRequest RequestFor(const ExactCubic& cubic, CurveFacts& pixel_facts, int side_px) {
  FigureRequest request;
  request.grid = {kRegion, side_px, side_px};
  const ExactCubic pixel_cubic = PixelCubic(cubic, request.grid);
  std::string error;
  if (!RoundedPixelCubic(pixel_cubic, request.curve, error) ||
      !AnalyseCurve(pixel_cubic, PixelRegion(request.grid), pixel_facts, error)) {
    std::abort();
  }
  request.curve_facts = &pixel_facts;
  return request;
}

void Analysis(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  for (auto _ : state) benchmark::DoNotOptimize(FactsOf(cubic));
}
BENCHMARK(Analysis)->Unit(benchmark::kMillisecond);

void Figure(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  CurveFacts pixel_facts;
  const FigureRequest request = RequestFor(cubic, pixel_facts, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DrawFigure(request));
  state.counters["lines"] = benchmark::Counter(2.0 * double(state.range(0)),
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Figure)->Arg(640)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);

// The 4096x4096 figure on 1, 2, 4 and 8 threads.
void FigureOnThreads(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  CurveFacts pixel_facts;
  const FigureRequest request = RequestFor(cubic, pixel_facts, 4096);
  for (auto _ : state) benchmark::DoNotOptimize(DrawFigure(request, int(state.range(0))));
}
BENCHMARK(FigureOnThreads)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// A near-degenerate figure at 4096x4096 with the exact curve, on one thread
// (range 1) or the machine's (0).
void NearDegenerateFigure(benchmark::State& state, const char* equation) {
  const ExactCubic cubic = CubicOf(equation);
  CurveFacts pixel_facts;
  FigureRequest request = RequestFor(cubic, pixel_facts, 4096);
  const ExactCubic pixel_cubic = PixelCubic(cubic, request.grid);
  request.exact_curve = &pixel_cubic;
  for (auto _ : state) {
    benchmark::DoNotOptimize(state.range(0) == 1 ? DrawFigure(request, 1) : DrawFigure(request));
  }
  // The lines of one figure that the exact curve or the exact fall-back
  // settled, on every thread.
  state.counters["exact_lines"] = double(DrawFigurePixels(request, 1).lines().Exact);
}
BENCHMARK_CAPTURE(NearDegenerateFigure, near_triple_line, kNearTripleLine)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NearDegenerateFigure, far_apart_coefficients, kFarApartCoefficients)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

void WritePng(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  CurveFacts pixel_facts;
  const PalettePicture picture = DrawFigure(RequestFor(cubic, pixel_facts, int(state.range(0))));
  std::FILE* sink = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    std::string error;
    if (!vpc::WritePalettePng(sink, "/dev/null", picture, error)) {
      state.SkipWithError(error.c_str());
    }
  }
  std::fclose(sink);
}
BENCHMARK(WritePng)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);

// The figure drawn and written row by row, as velmora-plot writes it,
// without the whole picture.
void DrawAndWriteRowByRow(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  CurveFacts pixel_facts;
  const FigureRequest request = RequestFor(cubic, pixel_facts, int(state.range(0)));
  for (auto _ : state) {
    std::string error;
    if (!velmora::plotter::WriteFigurePng("/dev/null", DrawFigurePixels(request), error)) {
      state.SkipWithError(error.c_str());
    }
  }
}
BENCHMARK(DrawAndWriteRowByRow)->Arg(1024)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace
