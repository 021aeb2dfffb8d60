// The cost of drawing the default cubic in the headless machine: the whole
// drawing (frame, column sweep, row sweep) and the column sweep alone, with
// its time per column, at 640x480 (VGA mode 2) and 1024x768 (IBM 8514 mode 1).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/graph_config.h"
#include "numeric/complex.h"
#include "platform/machine.h"
#include "plot/plot_frame.h"
#include "plot/sweeps.h"
#include "shell/equation.h"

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
    state.counters["columns"] = PlotWindow.LastColumn + 1;
    state.counters["rows"] = PlotWindow.LastRow + 1;
  });
}

void ColumnSweep(benchmark::State& state, vpc::Adapter adapter, int16_t mode) {
  OnMachine(adapter, mode, [&] {
    SetUpPlotFrame();
    for (auto _ : state) SweepColumns();
    // Seconds per column: the column count per iteration, as an inverted rate.
    state.counters["per_column"] = benchmark::Counter(
        PlotWindow.LastColumn + 1,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  });
}

BENCHMARK_CAPTURE(WholeDrawing, vga_640x480, vpc::Adapter::Vga, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeDrawing, ibm8514_1024x768, vpc::Adapter::Ibm8514, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnSweep, vga_640x480, vpc::Adapter::Vga, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColumnSweep, ibm8514_1024x768, vpc::Adapter::Ibm8514, 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
