// SPDX-License-Identifier: GPL-3.0-or-later
// Tracing the arcs of a curve's graph: each arc is the graph of a function
// of x, its value at x the branch-th root in the plot area's range of the
// curve on the vertical line at x. The roots come from the sound line roots
// of numeric/line_roots.h on the curve rounded once (figure/pixel_cubic.h);
// where their number differs from the arc's count (two branches too close
// for the rounding), from the exact curve (analysis/curve_graph.h). An
// interval of x is halved until the chord of its ends passes within a tenth
// of a pixel of the arc at its middle and quarters.
#include "plotter/figure/traced_curve.h"

#include <arf.h>
#include <flint/fmpq.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "numeric/line_roots.h"
#include "plotter/analysis/exact_fraction.h"
#include "plotter/figure/pixel_cubic.h"

namespace velmora::plotter {

namespace {

// A chord is kept when the arc lies this close to it at the checked points.
constexpr double kChordTolerancePx = 0.1;
// Arcs are first cut into pieces at most this wide, so that no bend hides
// between the checked points of a long chord.
constexpr double kFirstPieceWidthPx = 8;
// Roots are asked to this width.
constexpr long double kRootTolerancePx = 1e-9L;
// An interval this narrow, relative to its position, is not halved again.
constexpr double kNarrowest = 1e-12;
constexpr int kDeepest = 60;

Fraction RationalOfDouble(double value) {
  arf_t a;
  arf_init(a);
  arf_set_d(a, value);
  Fraction q;
  arf_get_fmpq(q.p, a);
  arf_clear(a);
  return q;
}

struct Tracer {
  const CurveGraph& graph;
  int height;
  PreparedLineFamily columns;
  bool rounded = false;

  // The arc's point above x, if it can be found.
  std::optional<TracePoint> At(const GraphArc& arc, double x) const {
    if (rounded) {
      LineRoots roots;
      if (FindPreparedLineRoots(columns, static_cast<long double>(x), kRootTolerancePx, nullptr, 0,
                                roots) &&
          !roots.IdenticallyZero) {
        std::vector<double> inside;
        for (int i = 0; i < roots.Count; ++i) {
          const long double y = roots.Roots[i].Value;
          if (y >= 0 && y <= height) inside.push_back(double(y));
        }
        if (int(inside.size()) == arc.branches) return TracePoint{x, inside[size_t(arc.branch)]};
      }
    }
    const std::vector<double> exact =
        RootsAbove(graph.traced, RationalOfDouble(x), RationalOf(0), RationalOf(height));
    if (int(exact.size()) != arc.branches) return std::nullopt;
    return TracePoint{x, exact[size_t(arc.branch)]};
  }

  static double DistanceToSegment(const TracePoint& p, const TracePoint& a, const TracePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
  }

  // The points of the arc strictly between a and b, appended in order.
  void Between(const GraphArc& arc, const TracePoint& a, const TracePoint& b, int depth,
               std::vector<TracePoint>& out) const {
    const double width = b.x - a.x;
    if (depth >= kDeepest || width <= kNarrowest * std::max(1.0, std::fabs(a.x))) return;
    const std::optional<TracePoint> middle = At(arc, a.x + width / 2);
    if (!middle) return;
    bool straight = DistanceToSegment(*middle, a, b) <= kChordTolerancePx;
    for (double quarter : {0.25, 0.75}) {
      if (!straight) break;
      const std::optional<TracePoint> q = At(arc, a.x + width * quarter);
      straight = q && DistanceToSegment(*q, a, b) <= kChordTolerancePx;
    }
    if (straight) return;
    Between(arc, a, *middle, depth + 1, out);
    out.push_back(*middle);
    Between(arc, *middle, b, depth + 1, out);
  }

  std::vector<TracePoint> Polyline(const GraphArc& arc) const {
    const GraphVertex& left = graph.vertices[size_t(arc.left)];
    const GraphVertex& right = graph.vertices[size_t(arc.right)];
    std::vector<TracePoint> line = {{left.x, left.y}};
    const int pieces = std::max(1, int(std::ceil((right.x - left.x) / kFirstPieceWidthPx)));
    TracePoint from = line.front();
    for (int i = 1; i <= pieces; ++i) {
      std::optional<TracePoint> to = TracePoint{right.x, right.y};
      if (i < pieces) to = At(arc, left.x + (right.x - left.x) * i / pieces);
      if (!to) continue;
      Between(arc, from, *to, 0, line);
      line.push_back(*to);
      from = *to;
    }
    return line;
  }
};

}  // namespace

TracedCurve TraceCurve(const CurveGraph& graph, int height) {
  Tracer tracer{graph, height, {}, false};
  CurveCoefficients curve;
  std::string error;
  if (RoundedPixelCubic(graph.traced, curve, error)) {
    PrepareLineFamily(ColumnFamily(curve), tracer.columns);
    tracer.rounded = true;
  }
  TracedCurve traced;
  for (const GraphArc& arc : graph.arcs) traced.polylines.push_back(tracer.Polyline(arc));
  for (double x : graph.vertical_lines) {
    traced.polylines.push_back({{x, 0}, {x, double(height)}});
  }
  for (int v : graph.isolated) {
    traced.dots.push_back({graph.vertices[size_t(v)].x, graph.vertices[size_t(v)].y});
  }
  return traced;
}

}  // namespace velmora::plotter
