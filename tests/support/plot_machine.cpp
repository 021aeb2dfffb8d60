// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the plotting tests over the headless machine and its framebuffer.
#include "support/plot_machine.h"

#include <cmath>
#include <sstream>

#include "numeric/complex.h"
#include "platform/display/png_file.h"
#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/state/program_state.h"

namespace plot_test {

using namespace velmora;
using namespace velmora::program;

namespace {

// Runs drawing code on the headless machine and checks what reached the framebuffer, either as
// viewport pixels against required and optional sets or as an RGB picture against a reference. The
// checks read the global video state, and the viewport ones also the plot window in the program
// state, so both must still belong to the run under test. ReferenceImage starts a run of its own
// and replaces the screen, so the actual picture has to be captured first.
const vpc::Rgb kWhite{255, 255, 255};
const vpc::Rgb kGrey{128, 128, 128};

std::string WritePicture(const vpc::RgbImage& image, const std::string& file_name) {
  const std::string path = testing::TempDir() + file_name;
  std::string error;
  // A failed write only changes the text in the report, so the mismatch itself is still reported.
  return vpc::WritePng(path, image, error) ? path : "(not written: " + error + ")";
}

// Takes 64-bit values so that far-off candidates are rejected before Add narrows them to int.
bool InViewport(int64_t column, int64_t row) {
  return column >= 0 && column <= State().PlotWindow.LastColumn && row >= 0 &&
         row <= State().PlotWindow.LastRow;
}

std::string Describe(const std::pair<int, int>& p) {
  return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
}

}  // namespace

void StartGraphics(int16_t mode) {
  InitNumericConstants();
  RegisterLinkedDrivers();
  RegisterLinkedFont();
  SetUpGraphics();
  SelectMode(mode);
  LoadDefaults();
}

int RunInGraphics(const GraphicsMode& mode, const std::string& keys,
                  const std::function<void()>& program) {
  vpc::MachineConfig config;
  config.headless = true;
  config.adapter = mode.adapter;
  config.key_script = keys;
  // The adapter is fixed in the configuration before the machine starts, while the mode can only
  // be selected from inside the run.
  return vpc::RunMachine(config, [&] {
    StartGraphics(mode.mode);
    program();
  });
}

uint8_t ScreenPixel(int x, int y) {
  const vpc::VideoState& video = vpc::Video();
  // Pixels are stored row by row: on a screen 640 wide, (3, 2) is entry 2 * 640 + 3 = 1283. The
  // coordinates are not checked.
  return video.pixels[size_t(y) * size_t(video.width_px) + size_t(x)];
}

PixelSet ViewportPixels() {
  PixelSet set;
  const PlotWindowRecord& w = State().PlotWindow;
  for (int row = 0; row <= w.LastRow; ++row) {
    for (int column = 0; column <= w.LastColumn; ++column) {
      // The framebuffer is addressed in screen coordinates, but the set keeps viewport ones;
      // LastRow and LastColumn are inclusive.
      if (ScreenPixel(w.PlotLeft + column, w.PlotTop + row) != 0) set.insert({column, row});
    }
  }
  return set;
}

std::vector<int64_t> RoundingCandidates(long double u, long double margin) {
  const long double reach = 0.5L + margin;
  std::vector<int64_t> candidates;
  // For u = 2.48 and margin 0.05 the interval is 1.93 to 3.03, giving 2 and 3; for u = 2.3 it is
  // 1.75 to 2.85, giving only 2.
  for (auto n = static_cast<int64_t>(std::ceil(u - reach)); n <= std::floor(u + reach); ++n) {
    candidates.push_back(n);
  }
  return candidates;
}

void ExpectedPixels::Add(const std::vector<int64_t>& columns, const std::vector<int64_t>& rows) {
  // Decided before clipping: with rows -1 and 0, only row 0 is kept, yet it stays optional because
  // the point may really lie outside.
  const bool certain = columns.size() == 1 && rows.size() == 1;
  for (int64_t column : columns) {
    for (int64_t row : rows) {
      if (!InViewport(column, row)) continue;
      (certain ? required : optional).insert({int(column), int(row)});
    }
  }
}

testing::AssertionResult MatchesExpected(const PixelSet& actual, const ExpectedPixels& expected,
                                         const std::string& name) {
  std::vector<std::pair<int, int>> missing;
  std::vector<std::pair<int, int>> stray;
  for (const auto& p : expected.required) {
    if (!actual.count(p)) missing.push_back(p);
  }
  // A pixel may be in both sets when several points were added; it then counts as required.
  for (const auto& p : actual) {
    if (!expected.required.count(p) && !expected.optional.count(p)) stray.push_back(p);
  }
  if (missing.empty() && stray.empty()) return testing::AssertionSuccess();

  const PlotWindowRecord& w = State().PlotWindow;
  // Copied only for its size; every pixel is blanked before the expected ones are painted.
  vpc::RgbImage wanted = ScreenImage();
  for (auto& pixel : wanted.pixels) pixel = vpc::Rgb{};
  for (const auto& p : expected.optional)
    wanted.At(w.PlotLeft + p.first, w.PlotTop + p.second) = kGrey;
  // Painted after the optional pixels, so that one in both sets shows white.
  for (const auto& p : expected.required)
    wanted.At(w.PlotLeft + p.first, w.PlotTop + p.second) = kWhite;

  std::ostringstream report;
  report << missing.size() << " missing and " << stray.size() << " stray viewport pixels";
  if (!missing.empty()) report << ", first missing " << Describe(missing.front());
  if (!stray.empty()) report << ", first stray " << Describe(stray.front());
  report << "; actual " << WritePicture(ScreenImage(), name + "-actual.png") << ", expected "
         << WritePicture(wanted, name + "-expected.png");
  return testing::AssertionFailure() << report.str();
}

vpc::RgbImage ScreenImage() { return vpc::RenderScreen(vpc::Video()); }

vpc::RgbImage ReferenceImage(const GraphicsMode& mode, const std::function<void()>& draw) {
  RunInGraphics(mode, "", [&] {
    // In the Graph library setting a mode clears the screen and resets the drawing settings, so
    // the text style and colour have to come after it.
    SetGraphMode(GetGraphMode());
    SetPlotTextStyle();
    SetColor(State().Graphics.DrawColor);
    draw();
  });
  return ScreenImage();
}

testing::AssertionResult SameArea(const vpc::RgbImage& actual, const vpc::RgbImage& expected,
                                  int x1, int y1, int x2, int y2, const std::string& name) {
  // Checked first because the loops below use the same coordinates in both pictures; the rectangle
  // must lie inside them.
  if (actual.width_px != expected.width_px || actual.height_px != expected.height_px) {
    return testing::AssertionFailure() << "pictures of different sizes";
  }
  int differences = 0;
  std::pair<int, int> first{};
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (actual.At(x, y) == expected.At(x, y)) continue;
      // The old count is tested, so only the first difference in row order is kept.
      if (differences++ == 0) first = {x, y};
    }
  }
  if (differences == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << differences << " pixels differ, first at " << Describe(first) << "; actual "
         << WritePicture(actual, name + "-actual.png") << ", expected "
         << WritePicture(expected, name + "-expected.png");
}

// Both corners are inclusive, and a rectangle with x2 < x1 or y2 < y1 counts as blank.
bool AreaIsBlank(const vpc::RgbImage& image, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (!(image.At(x, y) == vpc::Rgb{})) return false;
    }
  }
  return true;
}

}  // namespace plot_test
