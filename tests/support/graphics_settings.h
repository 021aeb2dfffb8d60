// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the graphics configuration: the keys that reach the
// options menu, what the library itself reports for a driver and mode (to
// compare the program's settings with), and the settings as one record.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/real.h"
#include "platform/machine.h"

namespace graphics_test {

using velmora::Real;

// Title key, both coefficients kept, data confirmed: the options menu waits.
extern const std::string kToOptionsMenu;

// What the graphics library gives for a mode, asked on a fresh machine.
struct LibraryMode {
  std::string name;  // GetModeName
  Real aspect;       // xasp / yasp of GetAspectRatio
  int32_t max_x = 0, max_y = 0;
  uint16_t max_color = 0;
};
LibraryMode QueryLibraryMode(vpc::Adapter adapter, int16_t driver, int16_t mode);

// The fields of GraphicsSettings that the next picture uses.
struct SettingsNow {
  int16_t graph_driver = 0, graph_mode = 0, lo_mode = 0, hi_mode = 0;
  int16_t text_scale_x = 0, text_scale_y = 0;
  Real aspect;
  uint16_t frame_color = 0, draw_color = 0;
};
SettingsNow ReadSettings();

}  // namespace graphics_test
