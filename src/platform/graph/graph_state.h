// SPDX-License-Identifier: GPL-3.0-or-later
// Inner state of the graphics library, shared by its source files: the
// driver and mode in force, registrations, the last error, viewport and clip
// box, colours and text style, the history of starts, mode sets and closes,
// and the pixel and line primitives that every drawing operation ends in.
// Leans on the mode table (graph_modes.h) and on the framebuffer of the video
// state (video.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/graph_history.h"
#include "platform/graph/graph_modes.h"
#include "platform/video/video.h"

namespace vpc {

// A rectangle of screen pixels, both corners included; empty when x1 > x2.
// 64-bit, so that a viewport-relative coordinate of any 32-bit value can be
// translated to the screen without wrapping.
struct ScreenBox {
  int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

struct TextSettings {
  uint16_t font = DefaultFont;
  uint16_t char_size = 1;  // 0: the user character size below
  uint16_t mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
};

struct GraphLibrary {
  // The driver and mode in force; nullptr while the library is uninitialised.
  const GraphModeInfo* info = nullptr;
  bool driver_registered[PC3270 + 1] = {};
  bool triplex_registered = false;
  int16_t result = grOk;
  ViewPortType viewport{};
  ScreenBox clip{};  // viewport (clipping on) or screen (off); empty when uninitialised
  uint16_t color = 0;
  uint16_t bk_color = 0;
  uint16_t max_color = 0;
  TextSettings text{};
  std::vector<GraphEvent> history;
};

// The library's state in the running machine. The machine owns it
// (machine.cpp), and its power-on puts a fresh GraphLibrary there:
// uninitialised, nothing registered, no error.
GraphLibrary& Graph();

// Leaves an error code for GraphResult.
inline void SetGraphResult(int16_t code) { Graph().result = code; }

// The clip box as the viewport and clipping flag give it, cut to the screen.
void UpdateClipBox();

// Writes one pixel given in screen coordinates if it lies in the clip box,
// with the library's state and the video memory already at hand (a loop over
// many pixels fetches them once).
inline void PlotScreenPixel(const GraphLibrary& g, VideoState& video, int64_t x, int64_t y,
                            uint16_t color) {
  const ScreenBox& clip = g.clip;
  if (x < clip.x1 || x > clip.x2 || y < clip.y1 || y > clip.y2) return;
  video.pixels[static_cast<size_t>(y * video.width_px + x)] =
      static_cast<uint8_t>(color & g.max_color);
  ++video.generation;
}

// Writes one pixel given in screen coordinates if it lies in the clip box.
inline void PlotScreenPixel(int64_t x, int64_t y, uint16_t color) {
  PlotScreenPixel(Graph(), Video(), x, y, color);
}

// Whether any pixel of the box, given in screen coordinates, lies in the clip box.
inline bool TouchesClipBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const ScreenBox& clip = Graph().clip;
  return x2 >= clip.x1 && x1 <= clip.x2 && y2 >= clip.y1 && y1 <= clip.y2;
}

// A straight line in screen coordinates, both end points drawn, the pixels
// outside the clip box skipped; the walk covers only the part inside it.
void DrawScreenLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t color);

}  // namespace vpc
