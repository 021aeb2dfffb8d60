// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of a traced figure: a small blue triangle on each real flex, the
// asymptotes as dashed lines and a red ring around each singular point,
// found by the study of the curve (analysis/cubic_study.h) in the pixel
// units of the plot area, so that they sit where the traced curve is drawn.
// Only marks in the plot area are drawn; an asymptote is cut to it.
#pragma once

#include <string>
#include <vector>

#include "plotter/analysis/exact_cubic.h"
#include "plotter/figure/figure_scene.h"

namespace velmora::plotter {

// Which marks a figure carries.
struct FigureMarkChoice {
  bool flexes = true, asymptotes = true, singular = true;
  bool Any() const { return flexes || asymptotes || singular; }
};

// A list such as "flexes,asymptotes" (the names flexes, asymptotes,
// singular): false, with the name that is none of them in `unknown`.
[[nodiscard]] bool ParseMarkList(const std::string& text, FigureMarkChoice& marks,
                                 std::string& unknown);

// The marks of one curve in the pixel units of a plot area `width` by
// `height` (x to the right, y downwards, from its top left corner).
struct CurveMarks {
  std::vector<TracePoint> flexes;
  std::vector<std::vector<TracePoint>> asymptotes;  // each from border to border
  std::vector<TracePoint> singular_points;
};

// The chosen marks of the curve `pixel_cubic` = 0 (a cubic in those pixel
// units) that lie in the plot area. False, with the reason and no marks,
// when the study of the curve fails.
[[nodiscard]] bool FindCurveMarks(const ExactCubic& pixel_cubic, double width, double height,
                                  const FigureMarkChoice& choice, CurveMarks& marks,
                                  std::string& error);

// The marks as scene items, moved by (left, top) and clipped to the plot
// area; the asymptotes in the curve's colour.
void AddCurveMarks(FigureScene& scene, const CurveMarks& marks, double left, double top,
                   const FigureColour& curve_colour);

// What the legend shows of each kind of mark: its shape, centred at
// (x, y), and its name.
enum class MarkKind { kFlex, kAsymptote, kSingular };
void AddMarkSample(FigureScene& scene, MarkKind kind, double x, double y, double length,
                   const FigureColour& curve_colour);
const char* MarkName(MarkKind kind);

}  // namespace velmora::plotter
