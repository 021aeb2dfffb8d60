// SPDX-License-Identifier: GPL-3.0-or-later
// The curve of a vector figure as polylines traced along its exact graph
// (analysis/curve_graph.h), in the pixel units of the figure's plot area:
// each arc becomes a polyline from its left vertex to its right one, whose
// inner vertices are points of the curve, placed where the arc bends so that
// the polyline stays within a quarter of a pixel of it. Arcs that meet at a
// vertex end at the same point, so a node is two lines crossing there and a
// cusp comes to a point.
#pragma once

#include <string>
#include <vector>

#include "plotter/analysis/curve_graph.h"

namespace velmora::plotter {

struct TracePoint {
  double x = 0, y = 0;
};

struct TracedCurve {
  std::vector<std::vector<TracePoint>> polylines;
  // The isolated points.
  std::vector<TracePoint> dots;
};

// The polylines of `graph`, built over a rectangle 0 <= y <= height (and
// any range of x) of the curve in pixel units: one for each arc and one for
// each vertical line. Every inner vertex is a root of the curve on its
// vertical line, exact for the curve rounded to long double (and, where that
// rounding would lose or add a branch, found exactly), each within 1e-9 px.
TracedCurve TraceCurve(const CurveGraph& graph, int height);

}  // namespace velmora::plotter
