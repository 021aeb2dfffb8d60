// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the graphics library: running a piece of program on a
// headless machine with a chosen adapter, starting a driver and mode, and
// reading back what the framebuffer holds and what the library did.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graph/graph_history.h"
#include "platform/machine.h"

namespace vpc {
// Shows an event of the graphics library's history in test messages, as
// "InitGraph(9, 2)".
void PrintTo(const GraphEvent& event, std::ostream* os);
}  // namespace vpc

namespace testing_vpc {

// Runs `program` headless on a machine whose adapter is `adapter`.
void RunOnAdapter(vpc::Adapter adapter, const std::function<void()>& program);

// Registers every linked driver and the triplex font.
void RegisterAllLinked();

// The adapter on which a driver runs natively.
vpc::Adapter NativeAdapter(int16_t driver);

// Runs `program` on the driver's own adapter after registering everything
// and starting the driver in `mode`; a failed start fails the test.
void RunInMode(int16_t driver, int16_t mode, const std::function<void()>& program);

// Every (driver, mode) pair the library offers, from GetModeRange.
struct DriverMode {
  int16_t driver;
  int16_t mode;
};
std::vector<DriverMode> AllModes();

// The smallest box around the pixels whose colour is not 0, in screen
// coordinates; count 0 when there are none.
struct InkBox {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  long count = 0;
};
InkBox FindInk();
// The same within a box of the screen.
InkBox FindInk(int x1, int y1, int x2, int y2);
// Expects the ink to span exactly the box from (x1, y1) to (x2, y2).
void ExpectInkSpans(const InkBox& ink, int x1, int y1, int x2, int y2);

// Fills the whole framebuffer with one colour number.
void FillScreen(uint8_t color);

// Writes the framebuffer as a PNG under the test output directory and
// returns its path (for messages about a mismatching picture).
std::string SaveScreenPng(const std::string& name);

}  // namespace testing_vpc
