// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-program runs for the picture saving tests.
#include "support/save_session.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/host_files.h"

namespace save_test {

using namespace velmora;
using namespace velmora::program;

// Scripts the whole program from its title to a plot, with a host directory as drive A, and then
// checks the screen and the files left behind. An empty resolution skips the graphics menu and
// keeps the mode the program starts in. ExpectFiles measures pictures against the screen of the
// latest run, so it belongs before any other run.
std::string KeysToPlot(const std::string& resolution) {
  // Title key, both coefficients kept and confirmed: the options menu.
  std::string keys = "x{Enter}{Enter}S";
  // Graphic options, resolution menu, the entry.
  if (!resolution.empty()) keys += "41" + resolution;
  // The neighbourhood of (0, 0) with radius 5, confirmed.
  return keys + "2{Enter}{Enter}{Enter}S";
}

// dir_ is built from work_, so work_ must be declared before it.
SaveSession::SaveSession() : dir_(work_.path()) { std::filesystem::create_directory(A()); }

int SaveSession::Run(vpc::Adapter adapter, const std::string& keys,
                     const std::function<void()>& before) {
  vpc::MachineConfig config;
  config.headless = true;
  config.adapter = adapter;
  config.key_script = keys;
  config.drives['A'] = A().string();
  return vpc::RunMachine(config, [&] {
    // Runs on the started machine ahead of the program; calling an empty std::function would
    // throw.
    if (before) before();
    RunVelmora();
  });
}

vpc::RgbImage LastScreen() { return vpc::RenderScreen(vpc::Video()); }

vpc::RgbImage PlotScreen(vpc::Adapter adapter, const std::string& resolution) {
  // Each adapter and resolution pair is run once per process. On a repeated request no machine
  // runs, so LastScreen still shows whatever ran last.
  static std::map<std::pair<vpc::Adapter, std::string>, vpc::RgbImage> screens;
  const auto key = std::make_pair(adapter, resolution);
  if (!screens.count(key)) {
    SaveSession session;
    session.Run(adapter, KeysToPlot(resolution));
    screens[key] = LastScreen();
  }
  return screens[key];
}

// Lowest byte first: 258 gives the bytes 2, 1, 0, 0. The list constructor keeps the zero bytes.
std::string CounterBytes(uint32_t value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

// Stands in an expected map for a picture whose size alone is checked.
const std::string kPictureFile = "<picture>";

namespace {

// The width and height that an image block's header gives.
std::pair<int, int> BlockSize(const std::string& bytes) {
  // Too short for a header: the size (0, 0) makes the comparison fail without reading past the
  // end.
  if (bytes.size() < 4) return {0, 0};
  const auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
  // The header holds each size less one, low byte first: 223 and 1 give 479, hence 480. The
  // unsigned cast keeps 223 from turning negative.
  return {(byte(0) | byte(1) << 8) + 1, (byte(2) | byte(3) << 8) + 1};
}

}  // namespace

void ExpectFiles(const std::filesystem::path& dir,
                 const std::map<std::string, std::string>& expected) {
  std::vector<std::string> expected_paths;
  for (const auto& [path, bytes] : expected) expected_paths.push_back(path);
  // The map's keys are already in the sorted order of ListHostTree. A difference in names ends
  // this function before any content is compared.
  ASSERT_EQ(ListHostTree(dir), expected_paths);
  const vpc::VideoState& video = vpc::Video();
  for (const auto& [path, bytes] : expected) {
    const std::string actual = ReadHostFile(dir / path);
    if (bytes == kPictureFile) {
      EXPECT_EQ(BlockSize(actual), std::make_pair(video.width_px, video.height_px)) << path;
    } else {
      EXPECT_EQ(actual, bytes) << path;
    }
  }
}

void ClearSideMenuArea() {
  const int32_t th = PlotTextHeight();
  SetViewPort(0, 9 * th, State().PlotWindow.PlotLeft - 2, 15 * th, false);
  ClearViewPort();
  // Back to the full screen, so that later drawing is not placed relative to the cleared area.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
}

}  // namespace save_test
