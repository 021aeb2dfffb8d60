// SPDX-License-Identifier: GPL-3.0-or-later
// The components of a curve's graph by union-find over its vertices, a
// vertical line standing as one more node; the kind of each from what its
// vertices are.
#include "plotter/analysis/curve_topology.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace velmora::plotter {

namespace {

struct Partition {
  std::vector<size_t> parent;
  explicit Partition(size_t size) : parent(size) {
    std::iota(parent.begin(), parent.end(), size_t(0));
  }
  size_t Root(size_t node) {
    while (parent[node] != node) node = parent[node] = parent[parent[node]];
    return node;
  }
  void Join(size_t a, size_t b) { parent[Root(a)] = Root(b); }
};

// A piece that leaves the region ends there: at a vertex of one arc, or
// at the ends of a vertical line. A loop may touch the border and stay.
std::string KindOf(const CurveGraph& graph, const std::vector<int>& degree,
                   const TopologyComponent& c) {
  if (!c.vertical_lines.empty()) return c.vertices.empty() ? "line" : "branch";
  if (c.arcs.empty()) {
    return graph.vertices[size_t(c.vertices.front())].on_border ? "point on the border"
                                                                : "isolated point";
  }
  const auto any_vertex = [&](auto&& holds) {
    return std::any_of(c.vertices.begin(), c.vertices.end(), holds);
  };
  if (any_vertex([&](int v) { return degree[size_t(v)] == 1; })) return "branch";
  return any_vertex([&](int v) { return graph.vertices[size_t(v)].singular; }) ? "closed curve"
                                                                               : "oval";
}

}  // namespace

std::vector<TopologyComponent> GraphComponents(const CurveGraph& graph) {
  const size_t vertices = graph.vertices.size();
  Partition partition(vertices + graph.vertical_lines.size());
  for (const GraphArc& arc : graph.arcs) partition.Join(size_t(arc.left), size_t(arc.right));
  for (size_t v = 0; v < vertices; ++v) {
    const int line = graph.vertices[v].vertical_line;
    if (line >= 0) partition.Join(v, vertices + size_t(line));
  }
  // Components numbered by their first node: vertices come before lines.
  std::vector<int> number(partition.parent.size(), -1);
  std::vector<TopologyComponent> components;
  const auto component_of = [&](size_t node) -> TopologyComponent& {
    const size_t root = partition.Root(node);
    if (number[root] < 0) {
      number[root] = int(components.size());
      components.emplace_back();
    }
    return components[size_t(number[root])];
  };
  for (size_t v = 0; v < vertices; ++v) component_of(v).vertices.push_back(int(v));
  for (size_t l = 0; l < graph.vertical_lines.size(); ++l) {
    component_of(vertices + l).vertical_lines.push_back(int(l));
  }
  for (size_t a = 0; a < graph.arcs.size(); ++a) {
    component_of(size_t(graph.arcs[a].left)).arcs.push_back(int(a));
  }
  std::vector<int> degree(vertices, 0);
  for (const GraphArc& arc : graph.arcs) {
    ++degree[size_t(arc.left)];
    ++degree[size_t(arc.right)];
  }
  for (TopologyComponent& c : components) c.kind = KindOf(graph, degree, c);
  return components;
}

bool StudyRegionTopology(const ExactCubic& cubic, const ExactRegion& region,
                         RegionTopology& topology, std::string& error) {
  topology = RegionTopology();
  if (!BuildCurveGraph(cubic, region, topology.graph, error)) return false;
  topology.components = GraphComponents(topology.graph);
  return true;
}

const char* VertexKind(const GraphVertex& vertex) {
  if (vertex.singular) return "singular point";
  if (vertex.vertical_tangent) return "vertical tangent";
  if (vertex.on_border) return "border";
  return "crossing cut";
}

}  // namespace velmora::plotter
