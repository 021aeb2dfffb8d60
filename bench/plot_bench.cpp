// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of drawing the default cubic in the headless machine: the whole
// drawing (frame, column sweep, row sweep) and the column sweep alone, with
// its time per column, at 640x480 (VGA mode 2) and 1024x768 (IBM 8514 mode 1),
// and the search for vertical tangents that ends a complete row sweep.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "numeric/complex.h"
#include "numeric/vertical_tangents.h"
#include "platform/machine.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/plot/sweeps.h"
#include "program/state/program_state.h"

using namespace velmora;
using namespace velmora::program;

namespace {

// Runs `body` on a headless machine with the given adapter, in graphics mode
// `mode`, with the start-up defaults (the default cubic and region) loaded.
template <typename Body>
void OnMachine(vpc::Adapter adapter, int16_t mode, Body body) {
  vpc::MachineConfig config;
  config.headless = true;
  config.adapter = adapter;
  vpc::RunMachine(config, [&] {
    InitNumericConstants();
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    SetUpGraphics();
    SelectMode(mode);
    LoadDefaults();
    body();
  });
}

void WholeDrawing(benchmark::State& state, vpc::Adapter adapter, int16_t mode) {
  OnMachine(adapter, mode, [&] {
    for (auto _ : state) {
      SetUpPlotFrame();
      SweepColumns();
      SweepRows();
    }
    state.counters["columns"] = State().PlotWindow.LastColumn + 1;
    state.counters["rows"] = State().PlotWindow.LastRow + 1;
  });
}

void ColumnSweep(benchmark::State& state, vpc::Adapter adapter, int16_t mode) {
  OnMachine(adapter, mode, [&] {
    SetUpPlotFrame();
    for (auto _ : state) SweepColumns();
    // Seconds per column: the column count per iteration, as an inverted rate.
    state.counters["per_column"] = benchmark::Counter(
        State().PlotWindow.LastColumn + 1,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  });
}

// The exact vertical tangents and singular points that a complete row sweep
// looks for, alone, on the default picture.
void VerticalTangents(benchmark::State& state, vpc::Adapter adapter, int16_t mode) {
  OnMachine(adapter, mode, [&] {
    SetUpPlotFrame();
    const CurveCoefficients curve = CurveOf(State().Equation);
    CurvePoint points[kMaxVerticalTangentPoints];
    const double x_pixel = State().PlotWindow.XPerPixel.ToDouble();
    const double y_pixel = State().PlotWindow.YPerPixel.ToDouble();
    int count = 0;
    for (auto _ : state) {
      count = FindVerticalTangentPoints(curve, State().Region.XMin.ToDouble() - x_pixel / 2,
                                        State().Region.XMax.ToDouble() + x_pixel / 2, x_pixel / 128,
                                        y_pixel / 128, points);
      benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = count;
  });
}

BENCHMARK_CAPTURE(WholeDrawing, vga_640x480, vpc::Adapter::Vga, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeDrawing, ibm8514_1024x768, vpc::Adapter::Ibm8514, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerticalTangents, vga_640x480, vpc::Adapter::Vga, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ColumnSweep, vga_640x480, vpc::Adapter::Vga, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnSweep, ibm8514_1024x768, vpc::Adapter::Ibm8514, 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
