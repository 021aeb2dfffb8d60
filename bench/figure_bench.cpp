// The cost of a velmora-plot figure of the start-up cubic: the exact
// analysis, the 4096x4096 figure (one sound solve per pixel column and row,
// then the facts), and writing it as a palette PNG. The whole command's
// time is measured from outside with /usr/bin/time (README).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "analysis/curve_facts.h"
#include "analysis/equation_parser.h"
#include "figure/figure_picture.h"
#include "figure/pixel_cubic.h"
#include "platform/display/png_file.h"

namespace {

// The start-up cubic of velmora.
const char* const kDefaultCubic = "x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076";

ExactCubic DefaultCubic() {
  ExactCubic cubic;
  EquationError error;
  if (!ParseEquation(kDefaultCubic, cubic, error)) std::abort();
  return cubic;
}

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
BENCHMARK(Figure)->Arg(640)->Arg(4096)->Unit(benchmark::kMillisecond);

void WritePng(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  CurveFacts pixel_facts;
  const PalettePicture picture = DrawFigure(RequestFor(cubic, pixel_facts, 4096));
  std::FILE* sink = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    std::string error;
    if (!vpc::WritePalettePng(sink, "/dev/null", picture, error)) {
      state.SkipWithError(error.c_str());
    }
  }
  std::fclose(sink);
}
BENCHMARK(WritePng)->Unit(benchmark::kMillisecond);

}  // namespace
