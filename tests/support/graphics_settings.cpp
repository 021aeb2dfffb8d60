// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the graphics configuration.
#include "support/graphics_settings.h"

#include <gtest/gtest.h>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/state/program_state.h"
#include "support/graph_machine.h"

namespace graphics_test {

using namespace velmora;
using namespace velmora::program;

// Gathers both sides of a settings comparison: QueryLibraryMode starts a mode on its own machine
// and asks the library, while ReadSettings copies the program's current state.
const std::string kToOptionsMenu = "x{Enter}{Enter}S";

LibraryMode QueryLibraryMode(vpc::Adapter adapter, int16_t driver, int16_t mode) {
  LibraryMode result;
  testing_vpc::RunOnAdapter(adapter, [&] {
    testing_vpc::RegisterAllLinked();
    int16_t d = driver, m = mode;
    InitGraph(d, m, "");
    // On failure the lambda ends here and the caller gets `result` with its fields still at their
    // defaults.
    ASSERT_EQ(GraphResult(), grOk) << "driver " << driver << " mode " << mode;
    result.name = GetModeName(mode);
    uint16_t xasp = 0, yasp = 0;
    GetAspectRatio(xasp, yasp);
    // Converted before dividing, since integer division would turn 8333 / 10000 into 0.
    result.aspect = Real(static_cast<int>(xasp)) / Real(static_cast<int>(yasp));
    result.max_x = GetMaxX();
    result.max_y = GetMaxY();
    result.max_color = GetMaxColor();
  });
  return result;
}

SettingsNow ReadSettings() {
  // Values are matched by position, so this order must follow the fields of SettingsNow; swapping
  // two of the same type would still compile.
  return {State().Graphics.GraphDriver, State().Graphics.GraphMode,  State().Graphics.LoMode,
          State().Graphics.HiMode,      State().Graphics.TextScaleX, State().Graphics.TextScaleY,
          State().Graphics.ASPECT,      State().Graphics.FrameColor, State().Graphics.DrawColor};
}

}  // namespace graphics_test
