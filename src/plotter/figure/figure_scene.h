// SPDX-License-Identifier: GPL-3.0-or-later
// What a vector figure draws, in order, in its pixel units (y downwards):
// lines (solid or dashed), dots and rings, and texts, each in its colour, the curves' ones clipped
// to the plot area. One scene is rendered by Cairo (PNG, PDF) and written as SVG
// (figure/figure_render.h), so every format shows the same figure.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plotter/figure/traced_curve.h"

namespace velmora::plotter {

struct FigureColour {
  double red = 0, green = 0, blue = 0;  // each 0 to 1
  bool operator==(const FigureColour&) const = default;
};

struct SceneLine {
  std::vector<TracePoint> points;
  FigureColour colour;
  double width_px = 1;
  bool clipped = false;  // to the plot area
  // A closed line may be filled first.
  std::optional<FigureColour> filled;
  // Dashed: the lengths on and off in turn, in pixels; empty: solid.
  std::vector<double> dashes;
};

struct SceneDot {
  TracePoint centre;
  double radius_px = 1;
  FigureColour colour;
  bool clipped = false;
  // Above 0: a ring of that line width rather than a disc.
  double ring_width_px = 0;
};

// Text whose baseline starts at (x, y); `vertical` text reads upwards,
// turned a quarter about that point.
struct SceneText {
  double x = 0, y = 0;
  std::string text;
  double size_px = 12;
  FigureColour colour;
  bool vertical = false;
};

struct FigureScene {
  int width_px = 0, height_px = 0;
  // None: transparent.
  std::optional<FigureColour> background;
  // The plot area: left, top, width, height.
  double clip[4] = {0, 0, 0, 0};
  std::string font = "DejaVu Sans";
  std::vector<std::variant<SceneLine, SceneDot, SceneText>> items;
};

}  // namespace velmora::plotter
