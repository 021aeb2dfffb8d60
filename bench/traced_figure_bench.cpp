// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of velmora-plot's traced figures, 1024 by 1024, of velmora's
// start-up cubic and of the folium of Descartes: the exact graph of the
// curve in the plot area's pixel units, the tracing of its arcs, and the
// whole figure as SVG, PDF and PNG (layout, graph, tracing, rendering). The
// whole command's time is measured from outside with /usr/bin/time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "plotter/analysis/curve_graph.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/figure/pixel_cubic.h"
#include "plotter/figure/traced_curve.h"
#include "plotter/figure/vector_figure.h"

using namespace velmora;
using namespace velmora::plotter;

namespace {

constexpr int kSide = 1024;
const char* const kCurves[] = {"x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076",
                               "x^3 + y^3 = 3xy"};

ExactCubic CubicOf(const char* equation) {
  ExactCubic cubic;
  EquationError error;
  if (!ParseEquation(equation, cubic, error)) std::abort();
  return cubic;
}

const ExactRegion kRegion{RationalOf(-3), RationalOf(3), RationalOf(-3), RationalOf(3)};
const ExactRegion kPixels{RationalOf(0), RationalOf(kSide), RationalOf(0), RationalOf(kSide)};

ExactCubic PixelCurve(int which) {
  return PixelCubic(CubicOf(kCurves[which]), PixelGrid{kRegion, kSide + 1, kSide + 1});
}

void BM_CurveGraph(benchmark::State& state) {
  const ExactCubic curve = PixelCurve(int(state.range(0)));
  for (auto _ : state) {
    CurveGraph graph;
    std::string error;
    if (!BuildCurveGraph(curve, kPixels, graph, error)) std::abort();
    benchmark::DoNotOptimize(graph.arcs.size());
  }
}
BENCHMARK(BM_CurveGraph)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TraceCurve(benchmark::State& state) {
  CurveGraph graph;
  std::string error;
  if (!BuildCurveGraph(PixelCurve(int(state.range(0))), kPixels, graph, error)) std::abort();
  size_t points = 0;
  for (auto _ : state) {
    const TracedCurve traced = TraceCurve(graph, kSide);
    points = 0;
    for (const auto& line : traced.polylines) points += line.size();
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = double(points);
}
BENCHMARK(BM_TraceCurve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arguments: the curve, then the format (0 SVG, 1 PDF, 2 PNG).
void BM_WholeFigure(benchmark::State& state) {
  VectorFigureRequest request;
  request.curves = {{kCurves[state.range(0)], CubicOf(kCurves[state.range(0)])}};
  request.region = kRegion;
  request.width_px = request.height_px = kSide;
  request.format = state.range(1) == 0   ? FigureFormat::kSvg
                   : state.range(1) == 1 ? FigureFormat::kPdf
                                         : FigureFormat::kPng;
  size_t bytes_out = 0;
  for (auto _ : state) {
    std::string bytes, error;
    if (!DrawVectorFigure(request, bytes, error)) std::abort();
    bytes_out = bytes.size();
  }
  state.counters["bytes"] = double(bytes_out);
}
BENCHMARK(BM_WholeFigure)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
