// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window shows the PC screen: the largest 4:3 rectangle centred in
// the window, as a monitor of the time showed every mode (text 640x400 and
// each graphics mode stretched to 4:3).
#pragma once

namespace vpc {

struct PixelRect {
  int x = 0, y = 0, width_px = 0, height_px = 0;
};

inline PixelRect FitMonitor(int window_width_px, int window_height_px) {
  PixelRect rect;
  if (window_width_px * 3 > window_height_px * 4) {
    rect.height_px = window_height_px;
    rect.width_px = window_height_px * 4 / 3;
  } else {
    rect.width_px = window_width_px;
    rect.height_px = window_width_px * 3 / 4;
  }
  rect.x = (window_width_px - rect.width_px) / 2;
  rect.y = (window_height_px - rect.height_px) / 2;
  return rect;
}

}  // namespace vpc
