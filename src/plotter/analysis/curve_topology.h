// SPDX-License-Identifier: GPL-3.0-or-later
// The topology of a cubic curve in a closed region: the connected pieces of
// its real points there, each with its kind, read off the exact graph of
// curve_graph.h (its arcs join their vertices; a vertical line of the curve
// joins the vertices on it).
#pragma once

#include <string>
#include <vector>

#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/curve_graph.h"
#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

// One connected piece of the curve in the region. Its kind is one of:
// "oval" (a smooth closed loop in the region, which may touch its border),
// "closed curve" (such a loop through a singular point), "isolated point",
// "point on the border" (a point where the curve only touches the region
// from outside), "line" (a vertical line that meets nothing else in the
// region), "branch" (a piece that leaves the region: one that crosses its
// border, straight or not).
struct TopologyComponent {
  std::string kind;
  // Indices in the graph's vertices, arcs and vertical lines, ascending.
  std::vector<int> vertices, arcs, vertical_lines;
};

struct RegionTopology {
  CurveGraph graph;
  std::vector<TopologyComponent> components;
};

// The components of the graph: its vertices, arcs and vertical lines
// grouped by what is joined to what, in the order of their first vertex
// (vertical lines alone last).
std::vector<TopologyComponent> GraphComponents(const CurveGraph& graph);

// The graph of cubic = 0 in the region and its components. False, with
// the reason, when the graph cannot be built (BuildCurveGraph).
[[nodiscard]] bool StudyRegionTopology(const ExactCubic& cubic, const ExactRegion& region,
                                       RegionTopology& topology, std::string& error);

// "singular point", "vertical tangent", "border", "crossing cut" (a point on
// a cut drawn for another point): what makes the vertex one, the first that
// holds in that order.
const char* VertexKind(const GraphVertex& vertex);

}  // namespace velmora::plotter
