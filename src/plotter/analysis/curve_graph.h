// SPDX-License-Identifier: GPL-3.0-or-later
// The graph of a cubic curve in a closed region, built exactly: the curve
// with every factor taken once, cut by the vertical lines through its
// critical x-values (where the number of points above x changes: a vertical
// tangent, a singular point, a vertical asymptote) and through the points
// where it crosses the region's border. Between two consecutive cuts each
// real branch in the region is an arc, the graph of a continuous function
// of x; the vertices are the curve's points on the cuts, and each arc is
// joined to the two vertices it tends to, decided exactly. Leans on FLINT
// (factoring over Q, exact rationals and number fields) and on the exact
// real roots of real_root.h.
#pragma once

#include <string>
#include <vector>

#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

// A point of the curve on a cut, each coordinate the nearest double to
// within 2^-44 of its magnitude (at least 1), with what makes it a vertex,
// each decided exactly: a singular point of the curve (where two of its
// factors meet, a vertical line among them, included), a point with a
// vertical tangent, a point on the region's border. A vertex with none of
// these lies on a cut drawn for another point.
struct GraphVertex {
  double x = 0, y = 0;
  bool singular = false, vertical_tangent = false, on_border = false;
  // The index in CurveGraph::vertical_lines of the vertical line of the
  // curve through it, -1 for none.
  int vertical_line = -1;
};

// The branch-th (from 0, counted from YMin up) of the `branches` points of
// the curve with YMin <= y <= YMax on every vertical line strictly between
// the x of vertex `left` and that of vertex `right`, which it tends to at
// either end.
struct GraphArc {
  int left = 0, right = 0;
  int branch = 0, branches = 0;
  // A point of the arc strictly between its ends: the x nearest the
  // rational where the branches were counted, the y of the branch there
  // rounded as a vertex's.
  double inside_x = 0, inside_y = 0;
};

struct CurveGraph {
  // The curve that the arcs belong to: the cubic with each irreducible
  // factor once (a double line is one line) and without its vertical lines.
  ExactCubic traced;
  std::vector<GraphVertex> vertices;
  std::vector<GraphArc> arcs;
  // The vertices that no arc reaches: the curve's isolated points in the
  // region (and a point where it only touches the region's border).
  std::vector<int> isolated;
  // The x of each vertical line of the curve that meets the region,
  // ascending.
  std::vector<double> vertical_lines;
};

// The graph of cubic = 0 in the region. False, with the reason, for the
// zero polynomial (every point is on the curve) and when FLINT fails.
[[nodiscard]] bool BuildCurveGraph(const ExactCubic& cubic, const ExactRegion& region,
                                   CurveGraph& graph, std::string& error);

// The distinct real roots y of curve(x, y) = 0 with y_min <= y <= y_max,
// ascending, found exactly and each rounded as a GraphVertex coordinate;
// none when curve(x, y) is 0 for every y.
std::vector<double> RootsAbove(const ExactCubic& curve, const Fraction& x, const Fraction& y_min,
                               const Fraction& y_max);

}  // namespace velmora::plotter
