// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the graphics library over vpc::RunMachine.
#include "support/graph_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "program/graphics/graph_config.h"

namespace vpc {

// Puts graphics tests on a headless machine and inspects the framebuffer afterwards. RunInMode
// picks the adapter through NativeAdapter, enters the machine through RunOnAdapter, registers
// drivers and font, starts the mode and only then runs the test body. The pixel helpers work
// directly on the shared vpc::Video() state, so they see whatever was drawn last.
void PrintTo(const GraphEvent& event, std::ostream* os) {
  switch (event.kind) {
    case GraphEvent::Kind::InitGraph:
      *os << "InitGraph";
      break;
    case GraphEvent::Kind::SetGraphMode:
      *os << "SetGraphMode";
      break;
    case GraphEvent::Kind::CloseGraph:
      *os << "CloseGraph";
      break;
  }
  *os << "(" << event.driver << ", " << event.mode << ")";
}

}  // namespace vpc

namespace testing_vpc {

using namespace velmora;
using namespace velmora::program;

void RunOnAdapter(vpc::Adapter adapter, const std::function<void()>& program) {
  vpc::MachineConfig config;
  config.headless = true;
  config.adapter = adapter;
  // A non-zero result is recorded as a failure but does not stop the caller, which carries on
  // after this returns.
  EXPECT_EQ(vpc::RunMachine(config, program), 0);
}

void RegisterAllLinked() {
  RegisterLinkedDrivers();
  RegisterLinkedFont();
}

vpc::Adapter NativeAdapter(int16_t driver) {
  switch (driver) {
    case CGA:
      return vpc::Adapter::Cga;
    case MCGA:
      return vpc::Adapter::Mcga;
    case EGA:
      return vpc::Adapter::Ega;
    case EGA64:
      return vpc::Adapter::Ega64;
    case EGAMono:
      return vpc::Adapter::EgaMono;
    case IBM8514:
      return vpc::Adapter::Ibm8514;
    case HercMono:
      return vpc::Adapter::Herc;
    case ATT400:
      return vpc::Adapter::Att400;
    case PC3270:
      return vpc::Adapter::Pc3270;
    default:
      // Any driver number not listed above ends up on VGA, unknown ones included.
      return vpc::Adapter::Vga;
  }
}

void RunInMode(int16_t driver, int16_t mode, const std::function<void()>& program) {
  RunOnAdapter(NativeAdapter(driver), [&] {
    RegisterAllLinked();
    int16_t d = driver, m = mode;
    InitGraph(d, m, "");
    // Read once and kept, because GraphResult clears the stored error when called.
    const int16_t result = GraphResult();
    // A failed assertion returns from this lambda only: `program` is skipped, while the code after
    // RunInMode still runs.
    ASSERT_EQ(result, grOk) << "driver " << driver << " mode " << mode;
    program();
  });
}

std::vector<DriverMode> AllModes() {
  std::vector<DriverMode> modes;
  for (int16_t driver = CGA; driver <= PC3270; ++driver) {
    int16_t lo = 0, hi = 0;
    GetModeRange(driver, lo, hi);
    // Both ends are inclusive, so a range of 0 to 2 adds three entries.
    for (int16_t mode = lo; mode <= hi; ++mode) modes.push_back({driver, mode});
  }
  return modes;
}

InkBox FindInk(int x1, int y1, int x2, int y2) {
  const vpc::VideoState& video = vpc::Video();
  InkBox box;
  // The box starts inside out so that the first inked pixel sets all four sides: a lone pixel at
  // (5, 7) gives x1 = x2 = 5 and y1 = y2 = 7.
  box.x1 = x2 + 1;
  box.y1 = y2 + 1;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      // Pixels are stored row by row, width_px to a row. The bounds are not clipped, so the caller
      // must keep them on the screen.
      if (video.pixels[size_t(y) * video.width_px + x] == 0) continue;
      box.x1 = std::min(box.x1, x);
      box.y1 = std::min(box.y1, y);
      box.x2 = std::max(box.x2, x);
      box.y2 = std::max(box.y2, y);
      ++box.count;
    }
  }
  // Without ink the inverted start corner would remain, so the default box is restored.
  if (box.count == 0) box = InkBox{};
  return box;
}

InkBox FindInk() {
  const vpc::VideoState& video = vpc::Video();
  return FindInk(0, 0, video.width_px - 1, video.height_px - 1);
}

void ExpectInkSpans(const InkBox& ink, int x1, int y1, int x2, int y2) {
  EXPECT_GT(ink.count, 0);
  EXPECT_EQ(ink.x1, x1);
  EXPECT_EQ(ink.y1, y1);
  EXPECT_EQ(ink.x2, x2);
  EXPECT_EQ(ink.y2, y2);
}

void FillScreen(uint8_t color) {
  vpc::VideoState& video = vpc::Video();
  std::fill(video.pixels.begin(), video.pixels.end(), color);
}

std::string SaveScreenPng(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("velmora-" + name + ".png");
  std::string error;
  // A failed write comes back as text in place of the path, without failing the test. The same
  // name reuses the same file.
  if (!vpc::WritePng(path.string(), vpc::RenderScreen(vpc::Video()), error))
    return "(not written: " + error + ")";
  return path.string();
}

}  // namespace testing_vpc
