// The cost of a velmora-plot figure of the start-up cubic: the exact
// analysis, the 4096x4096 figure (one sound solve per pixel column and row,
// then the facts), and writing it as a palette PNG. The whole command's
// time is measured from outside with farm-bench (README).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "analysis/curve_facts.h"
#include "analysis/equation_parser.h"
#include "figure/figure_picture.h"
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

FigureRequest RequestFor(const ExactCubic& cubic, const CurveFacts& facts, int side_px) {
  FigureRequest request;
  request.curve = NearestCoefficients(cubic);
  request.x_min = request.y_min = -5;
  request.x_max = request.y_max = 5;
  request.width_px = request.height_px = side_px;
  request.curve_facts = &facts;
  return request;
}

void Analysis(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  for (auto _ : state) benchmark::DoNotOptimize(FactsOf(cubic));
}
BENCHMARK(Analysis)->Unit(benchmark::kMillisecond);

void Figure(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  const CurveFacts facts = FactsOf(cubic);
  const FigureRequest request = RequestFor(cubic, facts, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DrawFigure(request));
  state.counters["lines"] = benchmark::Counter(2.0 * double(state.range(0)),
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Figure)->Arg(640)->Arg(4096)->Unit(benchmark::kMillisecond);

void WritePng(benchmark::State& state) {
  const ExactCubic cubic = DefaultCubic();
  const CurveFacts facts = FactsOf(cubic);
  const PalettePicture picture = DrawFigure(RequestFor(cubic, facts, 4096));
  std::FILE* sink = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    std::string error;
    if (!vpc::WritePalettePng(sink, "/dev/null", picture.width_px, picture.height_px,
                              picture.indices, picture.palette, error)) {
      state.SkipWithError(error.c_str());
    }
  }
  std::fclose(sink);
}
BENCHMARK(WritePng)->Unit(benchmark::kMillisecond);

}  // namespace
