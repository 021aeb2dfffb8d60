// SPDX-License-Identifier: GPL-3.0-or-later
// The plot screen picture: the program's start-up (title sequence, adapter
// detection), the resolution menu when a mode is asked for, then the plot
// frame and the plot screen with the key 4, all run on the headless machine
// exactly as a user's key presses would run them. The facts are added to
// the finished framebuffer through the plot frame's own mapping.
#include "plotter/figure/screen_picture.h"

#include "numeric/complex.h"
#include "numeric/line_sweep.h"
#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_modes.h"
#include "platform/video/video.h"
#include "plotter/figure/screen_equation.h"
#include "program/graphics/graph_config.h"
#include "program/graphics/graphic_options.h"
#include "program/plot/plot_frame.h"
#include "program/plot/plot_screen.h"
#include "program/screen/screen_kit.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"

namespace velmora::plotter {

// This file drives the interactive program's own screens and sweeps.
using namespace velmora::program;

namespace {

constexpr uint8_t kCurveColor = 15;

// What the run leaves for the picture besides the framebuffer.
struct RunOutcome {
  std::string error;
  int32_t menu_top = 0, menu_bottom = 0;  // the side menu's lines, 9 TH and 15 TH
};

std::string ResolutionList() {
  const GraphicsSettings& graphics = State().Graphics;
  std::string list;
  for (int16_t entry = 0; entry <= graphics.LastEntry; ++entry) {
    list += (entry ? ", " : "") + std::to_string(entry) + " " + graphics.ModeNames[entry];
  }
  return list;
}

// Takes the keys left for a run given up, so that the machine ends it when
// the script is used up, as after a complete run, and does not warn of keys
// left unplayed.
void DrainKeyScript() {
  for (;;) ReadKey();
}

// The program from its start to the plot screen; ends when the plot screen
// waits for its next key.
void RunProgram(const ScreenRequest& request, RunOutcome& outcome) {
  const GraphicsSettings& graphics = State().Graphics;
  InitScreenKit();
  InitNumericConstants();
  RegisterLinkedDrivers();
  RegisterLinkedFont();
  TitleSequence();
  if (request.resolution_entry >= 0) {
    if (request.resolution_entry > graphics.LastEntry) {
      outcome.error = "this adapter offers the resolutions " + ResolutionList();
      DrainKeyScript();
      return;
    }
    // Hercules offers its one resolution without a menu.
    if (graphics.DetectedDriver != HercMono) ResolutionMenu();
  }
  ProgramState& state = State();
  state.Equation = request.equation;
  state.Region.XMin = request.x_min;
  state.Region.XMax = request.x_max;
  state.Region.YMin = request.y_min;
  state.Region.YMax = request.y_max;
  state.DrawAxes = request.axes;
  SetUpPlotFrame();
  if (state.OverflowFlag) {
    outcome.error = "the program's scale overflows for this region (no picture)";
    DrainKeyScript();
    return;
  }
  if (request.exact_curve &&
      !ScreenCurveIsTrue(*request.exact_curve, state.Equation, outcome.error)) {
    DrainKeyScript();
    return;
  }
  outcome.menu_top = 9 * PlotTextHeight();
  outcome.menu_bottom = 15 * PlotTextHeight();
  RunPlotScreen();
}

std::string KeysFor(const ScreenRequest& request) {
  std::string keys = "{Enter}";  // leaves the title screen
  if (request.resolution_entry >= 0 && request.adapter != vpc::Adapter::Herc) {
    keys += std::to_string(request.resolution_entry);
  }
  if (request.rows) keys += "4";
  return keys;
}

// Sets a pixel of the plot viewport in colour 15 as PutPixel does there:
// clipped to the viewport, the colour number cut to the mode's colours.
struct Viewport {
  PalettePicture& picture;
  void Set(int64_t column, int64_t row) {
    const PlotWindowRecord& w = State().PlotWindow;
    if (column < 0 || row < 0 || column > w.LastColumn || row > w.LastRow) return;
    const auto color = static_cast<uint8_t>(kCurveColor & (picture.palette.size() - 1));
    picture.At(int(w.PlotLeft + column), int(w.PlotTop + row)) = color;
  }
};

int64_t ColumnAt(long double x) { return ColumnOf(Real(double(x))); }
int64_t RowAt(long double y) { return RowOf(Real(double(y))); }

}  // namespace

void AddScreenFacts(const ScreenRequest& request, PalettePicture& picture) {
  const CurveFacts& facts = *request.curve_facts;
  const PlotWindowRecord& w = State().PlotWindow;
  const PlotRegion& region = State().Region;
  Viewport view{picture};
  // The critical lines' roots by the sweeps' own line procedure, each to a
  // quarter of a pixel and placed through the plot frame's mapping, as the
  // other facts are; whole lines are the exact facts' to say.
  const CurveCoefficients curve = CurveOf(request.equation);
  LineSweep columns, rows;
  StartLineSweep(curve, kColumnLines, {region.YMin, w.YPerPixel, kPlaceInReals}, 0.25, columns);
  StartLineSweep(curve, kRowLines, {region.XMin, w.XPerPixel, kPlaceInReals}, 0.25, rows);
  LineRootStatistics counts{0, 0};
  LinePixels drawn;
  for (const CriticalLine& line : facts.critical_x) {
    const int64_t column = ColumnAt(line.value);
    for (int32_t row = 0; line.whole_line && row <= w.LastRow; ++row) view.Set(column, row);
    SweepLine(columns, line.value, counts, drawn);
    for (int i = 0; i < drawn.Count; ++i) view.Set(column, w.PlotBottom - drawn.Positions[i]);
    for (double y : line.touching) view.Set(column, RowAt(y));
  }
  if (request.rows) {
    for (const CriticalLine& line : facts.critical_y) {
      const int64_t row = RowAt(line.value);
      for (int32_t column = 0; line.whole_line && column <= w.LastColumn; ++column) {
        view.Set(column, row);
      }
      SweepLine(rows, line.value, counts, drawn);
      for (int i = 0; i < drawn.Count; ++i) view.Set(drawn.Positions[i], row);
      for (double x : line.touching) view.Set(ColumnAt(x), row);
    }
  }
  for (const SingularLine& line : facts.singular_lines) {
    // a x + b y + c = 0 on the sweeps' own columns and rows.
    for (int32_t n = 0; line.b != 0 && n <= w.LastColumn; ++n) {
      const double x = (Real(n) * w.XPerPixel + State().Region.XMin).ToDouble();
      view.Set(n, RowAt((-line.c - line.a * x) / line.b));
    }
    for (int32_t m = 0; request.rows && line.a != 0 && m <= w.LastRow; ++m) {
      const double y = (Real(m) * w.YPerPixel + State().Region.YMin).ToDouble();
      view.Set(ColumnAt((-line.c - line.b * y) / line.a), w.PlotBottom - m);
    }
    const int64_t column = line.b == 0 ? ColumnAt(-line.c / line.a) : -1;
    for (int32_t row = 0; line.b == 0 && row <= w.LastRow; ++row) view.Set(column, row);
  }
  for (const SingularPoint& p : facts.singular_points) view.Set(ColumnAt(p.x), RowAt(p.y));
}

bool DrawScreenPicture(const ScreenRequest& request, PalettePicture& picture, std::string& error) {
  vpc::MachineConfig config;
  config.headless = true;
  config.adapter = request.adapter;
  config.key_script = KeysFor(request);
  RunOutcome outcome;
  vpc::RunMachine(config, [&] { RunProgram(request, outcome); });
  if (!outcome.error.empty()) {
    error = outcome.error;
    return false;
  }
  const vpc::VideoState& video = vpc::Video();
  picture.width_px = video.width_px;
  picture.height_px = video.height_px;
  picture.indices = video.pixels;
  const vpc::GraphModeInfo* mode = vpc::FindGraphMode(video.driver, video.mode);
  const int colors = mode ? mode->colors : 256;
  picture.palette.assign(video.palette.begin(), video.palette.begin() + colors);

  // The side menu's area, cleared as the plot screen clears it before a print.
  for (int32_t y = outcome.menu_top; y <= outcome.menu_bottom && y < picture.height_px; ++y) {
    for (int32_t x = 0; x <= State().PlotWindow.PlotLeft - 2; ++x) picture.At(x, y) = 0;
  }
  if (request.facts && request.curve_facts) AddScreenFacts(request, picture);
  return true;
}

}  // namespace velmora::plotter
