// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot's figure for papers and slides: one or more curves traced
// along their exact graphs (figure/traced_curve.h) in a plot area framed by
// axes with 1-2-5 ticks and their labels (figure/figure_axes.h), a title
// and axis labels, the curves' flexes, asymptotes and singular points
// marked (figure/figure_marks.h), rendered as SVG, PDF or PNG (figure/figure_render.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plotter/analysis/curve_facts.h"
#include "plotter/figure/figure_colour.h"
#include "plotter/figure/figure_marks.h"
#include "plotter/figure/figure_render.h"
#include "plotter/figure/figure_scene.h"

namespace velmora::plotter {

struct FigureCurve {
  std::string equation;  // as typed, for the legend
  ExactCubic cubic;
};

struct VectorFigureRequest {
  FigureFormat format = FigureFormat::kPng;
  std::vector<FigureCurve> curves;
  ExactRegion region;
  int width_px = 800, height_px = 600;
  // SVG and PDF: the size of a pixel is 72 / dpi points (1 point without);
  // PNG: its stated density.
  double dpi = 0;
  // PNG: the name and version of the program, for its text chunks.
  std::string software;
  bool axes = true;   // frame, ticks, tick labels and the lines x = 0, y = 0
  bool grid = false;  // light lines at the ticks
  // Equal units on both axes: the plot area shrinks to the region's shape.
  bool equal_aspect = false;
  bool legend = false;  // always with more than one curve
  // The flexes, asymptotes and singular points of each curve, marked (and
  // named in the legend, each kind that is drawn).
  FigureMarkChoice marks;
  std::string title, x_label, y_label;
  std::string font = "DejaVu Sans";
  double line_width_px = 1.5;
  // The curves' colours in order; those not given from a palette that
  // readers with any common colour vision tell apart.
  std::vector<FigureColour> colours;
  // None: transparent.
  std::optional<FigureColour> background = FigureColour{1, 1, 1};
};

// The scene of the figure: false, with the reason, when a curve's graph
// cannot be built or the size leaves no plot area. A curve whose marks
// cannot be found (its study refuses coefficients of more than 1000 digits
// in the plot area's units, at a deep zoom) is drawn without them, with a
// sentence saying so in `notes` when given.
[[nodiscard]] bool LayOutFigure(const VectorFigureRequest& request, FigureScene& scene,
                                std::string& error, std::vector<std::string>* notes = nullptr);

// The figure as the bytes of its file.
[[nodiscard]] bool DrawVectorFigure(const VectorFigureRequest& request, std::string& bytes,
                                    std::string& error, std::vector<std::string>* notes = nullptr);

}  // namespace velmora::plotter
