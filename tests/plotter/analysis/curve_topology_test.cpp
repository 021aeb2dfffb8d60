// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of a curve in a region and its graph there. Curves whose
// pieces are known by hand (a circle, a circle and a line, a smooth cubic
// with an oval, an isolated point, a loop touching the border, a node);
// then random cubics with a point of each kind against the exact pixels of
// the curve at a fine size: each edge's inside point lies on the curve and
// beside an exact pixel, the number of edges above a column is the number
// of the curve's points there, every exact pixel lies beside the graph;
// and random cubics y^2 = g(x) (with an oval, without, with an isolated
// point, with a node) in a region that holds all of their real points but
// the ends of the odd branch have as many pieces there as the study counts
// in the projective plane.
#include "plotter/analysis/curve_topology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/figure/curve_description.h"
#include "plotter/figure/curve_report.h"
#include "support/case_name.h"
#include "support/exact_curve.h"

namespace velmora::plotter {

namespace {

using exact_test::Cubic;
using exact_test::Rational;

Fraction FractionOf(const Rational& value) {
  Fraction f;
  fmpq_set_str(f.p, exact_test::FractionText(value).c_str(), 10);
  return f;
}

ExactCubic Parsed(const std::string& equation) {
  ExactCubic cubic;
  EquationError error;
  EXPECT_TRUE(ParseEquation(equation, cubic, error)) << equation << ": " << error.message;
  return cubic;
}

std::vector<std::string> SortedKinds(const RegionTopology& t) {
  std::vector<std::string> kinds;
  for (const TopologyComponent& c : t.components) kinds.push_back(c.kind);
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

struct TopologyCase {
  const char* what;
  const char* equation;
  std::vector<long> region;        // XMIN, XMAX, YMIN, YMAX
  std::vector<std::string> kinds;  // sorted
  size_t edges;
};

void PrintTo(const TopologyCase& c, std::ostream* out) {
  *out << c.what << ": " << Quoted(c.equation);
}

class Topology : public testing::TestWithParam<TopologyCase> {};

TEST_P(Topology, HasThePiecesKnownByHand) {
  const TopologyCase& c = GetParam();
  const ExactRegion region{RationalOf(c.region[0]), RationalOf(c.region[1]),
                           RationalOf(c.region[2]), RationalOf(c.region[3])};
  RegionTopology t;
  std::string error;
  ASSERT_TRUE(StudyRegionTopology(Parsed(c.equation), region, t, error)) << error;
  EXPECT_EQ(SortedKinds(t), c.kinds);
  EXPECT_EQ(t.graph.arcs.size(), c.edges);
  // Every vertex, arc and vertical line belongs to exactly one piece.
  size_t vertices = 0, arcs = 0, lines = 0;
  for (const TopologyComponent& piece : t.components) {
    vertices += piece.vertices.size();
    arcs += piece.arcs.size();
    lines += piece.vertical_lines.size();
    for (const int a : piece.arcs) {
      const GraphArc& arc = t.graph.arcs[size_t(a)];
      EXPECT_NE(std::find(piece.vertices.begin(), piece.vertices.end(), arc.left),
                piece.vertices.end());
      EXPECT_NE(std::find(piece.vertices.begin(), piece.vertices.end(), arc.right),
                piece.vertices.end());
    }
  }
  EXPECT_EQ(vertices, t.graph.vertices.size());
  EXPECT_EQ(arcs, t.graph.arcs.size());
  EXPECT_EQ(lines, t.graph.vertical_lines.size());
}

INSTANTIATE_TEST_SUITE_P(
    Curves, Topology,
    testing::Values(
        TopologyCase{"circle", "x^2 + y^2 = 1", {-2, 2, -2, 2}, {"oval"}, 2},
        TopologyCase{"circle touching the sides", "x^2 + y^2 = 1", {-1, 1, -2, 2}, {"oval"}, 2},
        TopologyCase{"circle cut by the region", "x^2 + y^2 = 1", {0, 2, -2, 2}, {"branch"}, 2},
        TopologyCase{"circle and a vertical line through it",
                     "x*(x^2 + y^2 - 1) = 0",
                     {-2, 2, -2, 2},
                     {"branch"},
                     4},
        TopologyCase{"circle and a vertical line beside it",
                     "(x - 3)*(x^2 + y^2 - 1) = 0",
                     {-4, 4, -4, 4},
                     {"line", "oval"},
                     2},
        TopologyCase{
            "smooth cubic with an oval", "y^2 = x^3 - x", {-2, 3, -6, 6}, {"branch", "oval"}, 4},
        TopologyCase{
            "smooth cubic without an oval", "y^2 = x^3 + 1", {-2, 3, -6, 6}, {"branch"}, 2},
        TopologyCase{
            "isolated point", "y^2 = x^2*(x - 1)", {-2, 3, -6, 6}, {"branch", "isolated point"}, 2},
        TopologyCase{"folium: the loop and the branches are one piece",
                     "x^3 + y^3 = 3*x*y",
                     {-3, 3, -3, 3},
                     {"branch"},
                     5},
        TopologyCase{"circle touching the region from outside",
                     "x^2 + y^2 = 1",
                     {1, 3, -2, 2},
                     {"point on the border"},
                     0},
        TopologyCase{"hyperbola: two branches", "x*y = 1", {-2, 2, -2, 2}, {"branch", "branch"}, 2},
        TopologyCase{"no point in the region", "x^2 + y^2 = 1", {3, 4, 3, 4}, {}, 0}),
    [](const testing::TestParamInfo<TopologyCase>& info) { return CaseName(info.param.what); });

// The kinds of the vertices, as the report names them.
TEST(Topology, NamesWhatMakesEachVertex) {
  RegionTopology t;
  std::string error;
  // The node of the folium, its vertical tangent at (4^(1/3), 2^(1/3)), and
  // its points on the border x = 3.
  ASSERT_TRUE(StudyRegionTopology(Parsed("x^3 + y^3 = 3*x*y"),
                                  {RationalOf(-3), RationalOf(3), RationalOf(-3), RationalOf(3)}, t,
                                  error))
      << error;
  const auto kind_at = [&](double x, double y) -> std::string {
    for (const GraphVertex& v : t.graph.vertices) {
      if (std::fabs(v.x - x) < 1e-12 && std::fabs(v.y - y) < 1e-12) return VertexKind(v);
    }
    return "no vertex";
  };
  EXPECT_EQ(kind_at(0, 0), "singular point");
  EXPECT_EQ(kind_at(std::cbrt(4.0), std::cbrt(2.0)), "vertical tangent");
  EXPECT_EQ(kind_at(-3, 0), "no vertex");
  int border = 0;
  for (const GraphVertex& v : t.graph.vertices) border += v.on_border;
  // x^3 + y^3 = 3xy meets the square's border at (-3, y) for one y only
  // (y^3 + 9y - 27 = 0), at (x, -3) likewise, and nowhere on x = 3 or y = 3.
  EXPECT_EQ(border, 2);
}

// What --describe and --report say of the region, read as a user reads them.
TEST(Topology, IsInTheDescriptionAndTheReport) {
  const ExactCubic cubic = Parsed("y^2 = x^3 - x");
  const ExactRegion region{RationalOf(-2), RationalOf(3), RationalOf(-6), RationalOf(6)};
  CubicStudy study;
  std::string error;
  ASSERT_TRUE(StudyCubic(cubic, region, study, error)) << error;
  EXPECT_NE(CurveDescription(study).find("In the region: two components (an oval and a branch "
                                         "reaching the border).\n"),
            std::string::npos)
      << CurveDescription(study);
  CurveFacts facts;
  const auto report = nlohmann::json::parse(CurveReport(cubic, facts, region, &study, ""));
  const auto& s = report["study"];
  EXPECT_EQ(s["region_components"], 2);
  EXPECT_EQ(s["region_component_kinds"], nlohmann::json({"oval", "branch"}));
  const auto& graph = s["region_topology"]["graph"];
  ASSERT_EQ(graph["edges"].size(), study.region_topology.graph.arcs.size());
  for (const auto& edge : graph["edges"]) {
    // Each inside point is on y^2 = x^3 - x to the report's 12 digits.
    const double x = edge["inside"][0], y = edge["inside"][1];
    EXPECT_NEAR(y * y, x * x * x - x, 1e-9 * (1 + std::fabs(x * x * x)));
    EXPECT_LT(edge["from"].get<size_t>(), graph["vertices"].size());
    EXPECT_LT(edge["to"].get<size_t>(), graph["vertices"].size());
  }
}

// ---- Random cubics against the exact pixels.

constexpr int kSize = 160;

struct Picture {
  exact_test::PixelMapping mapping;
  std::vector<std::pair<double, double>> points;  // of the graph, in pixels
  std::vector<std::vector<std::pair<double, double>>> polylines;
};

std::pair<double, double> InPixels(const exact_test::PixelMapping& m, double x, double y) {
  return exact_test::PixelPosition(m, exact_test::RationalOfDouble(x),
                                   exact_test::RationalOfDouble(y));
}

double DistanceToSegment(std::pair<double, double> p, std::pair<double, double> a,
                         std::pair<double, double> b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.first - a.first) * dx + (p.second - a.second) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.first - a.first - t * dx, p.second - a.second - t * dy);
}

// The sign of f on either side of (x, y), 10^-7 pixel away
// vertically: opposite (or 0) when the point is on the curve.
bool CurveCrossesNear(const Cubic& f, const Rational& x, const Rational& y, const Rational& step) {
  const Rational below = exact_test::ValueAt(f, x, y - step);
  const Rational above = exact_test::ValueAt(f, x, y + step);
  return below == 0 || above == 0 || (below < 0) != (above < 0);
}

void CheckAgainstExactPixels(const Cubic& cubic, const ExactRegion& region,
                             const exact_test::PixelMapping& m) {
  const ExactCubic exact = Parsed(exact_test::EquationText(cubic));
  RegionTopology t;
  std::string error;
  ASSERT_TRUE(StudyRegionTopology(exact, region, t, error)) << error;
  const CurveGraph& g = t.graph;
  const exact_test::PixelSet pixels = exact_test::ExactCurvePixels(cubic, m);
  const auto near_pixel = [&](std::pair<double, double> p) {
    const int c = int(std::lround(p.first)), r = int(std::lround(p.second));
    for (int dc = -1; dc <= 1; ++dc) {
      for (int dr = -1; dr <= 1; ++dr) {
        if (pixels.count({c + dc, r + dr}) > 0) return true;
      }
    }
    return false;
  };
  for (const GraphArc& arc : g.arcs) {
    const Rational x = exact_test::RationalOfDouble(arc.inside_x);
    const Rational y = exact_test::RationalOfDouble(arc.inside_y);
    EXPECT_TRUE(CurveCrossesNear(cubic, x, y, m.dy / 10000000))
        << "an edge's inside point off the curve: " << arc.inside_x << ", " << arc.inside_y;
    EXPECT_TRUE(near_pixel(InPixels(m, arc.inside_x, arc.inside_y)))
        << "an edge's inside point far from the exact pixels: " << arc.inside_x << ", "
        << arc.inside_y;
  }
  // Each arc as a polyline through its points on the columns between its
  // ends; a column counts as many arcs above it as the curve has points.
  std::vector<std::vector<std::pair<double, double>>> polylines(g.arcs.size());
  for (size_t a = 0; a < g.arcs.size(); ++a) {
    const GraphVertex& left = g.vertices[size_t(g.arcs[a].left)];
    polylines[a].push_back(InPixels(m, left.x, left.y));
  }
  for (int k = 0; k < m.width; ++k) {
    const Rational x = m.x0 + k * m.dx;
    const double xd = double(x);
    const bool on_cut = std::any_of(g.vertices.begin(), g.vertices.end(), [&](const auto& v) {
      return std::fabs(v.x - xd) < 1e-9 * m.width * double(m.dx);
    });
    if (on_cut) continue;
    const std::vector<double> roots = RootsAbove(exact, FractionOf(x), region.y_min, region.y_max);
    std::vector<size_t> above;
    for (size_t a = 0; a < g.arcs.size(); ++a) {
      if (g.vertices[size_t(g.arcs[a].left)].x < xd && xd < g.vertices[size_t(g.arcs[a].right)].x) {
        above.push_back(a);
      }
    }
    if (roots.empty() && std::any_of(g.vertical_lines.begin(), g.vertical_lines.end(),
                                     [&](double line) { return line == xd; })) {
      continue;
    }
    ASSERT_EQ(above.size(), roots.size()) << "edges above x = " << xd;
    for (const size_t a : above) {
      polylines[a].push_back(InPixels(m, xd, roots[size_t(g.arcs[a].branch)]));
    }
  }
  for (size_t a = 0; a < g.arcs.size(); ++a) {
    const GraphVertex& right = g.vertices[size_t(g.arcs[a].right)];
    polylines[a].push_back(InPixels(m, right.x, right.y));
  }
  std::vector<std::pair<double, double>> vertices;
  for (const GraphVertex& v : g.vertices) vertices.push_back(InPixels(m, v.x, v.y));
  for (const auto& [column, row] : pixels) {
    const std::pair<double, double> p{column, row};
    bool near = std::any_of(vertices.begin(), vertices.end(), [&](const auto& v) {
      return std::hypot(v.first - p.first, v.second - p.second) <= 1.5;
    });
    for (const double line : g.vertical_lines) {
      near = near || std::fabs(InPixels(m, line, 0).first - p.first) <= 1.5;
    }
    for (size_t a = 0; a < polylines.size() && !near; ++a) {
      for (size_t i = 0; i + 1 < polylines[a].size() && !near; ++i) {
        near = DistanceToSegment(p, polylines[a][i], polylines[a][i + 1]) <= 1.5;
      }
    }
    EXPECT_TRUE(near) << "an exact pixel far from the graph: " << column << ", " << row;
  }
}

TEST(TopologyProperty, GraphMatchesTheExactPixelsOfRandomCubics) {
  std::mt19937 random(20261225);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int count = exact_test::CaseCount(2);
  for (int n = 0; n < count; ++n) {
    for (const exact_test::PointKind kind : exact_test::kPointKinds) {
      const Rational a = exact_test::RandomNonBinaryPoint(random);
      const Rational b = exact_test::RandomNonBinaryPoint(random);
      const Cubic cubic =
          exact_test::MovedTo(exact_test::CubicWithPointAtOrigin(kind, random), a, b);
      // A region around the point, off centre, its sides small fractions.
      const Rational half = Rational(pick(1, 12), 4);
      const Rational cx = Rational(pick(-16, 16), 8), cy = Rational(pick(-16, 16), 8);
      const ExactRegion region{FractionOf(cx - half), FractionOf(cx + half), FractionOf(cy - half),
                               FractionOf(cy + half)};
      // The picture's pixels tile the region exactly, so that every exact
      // pixel is a piece of the curve in the region.
      const Rational step = 2 * half / kSize;
      const exact_test::PixelMapping m{
          cx - half + step / 2, step, cy + half - step / 2, step, kSize, kSize};
      SCOPED_TRACE(exact_test::EquationText(cubic) + " in [" + exact_test::FractionText(cx - half) +
                   ", " + exact_test::FractionText(cx + half) + "] x [" +
                   exact_test::FractionText(cy - half) + ", " +
                   exact_test::FractionText(cy + half) + "], " + exact_test::PointKindName(kind));
      CheckAgainstExactPixels(cubic, region, m);
      // A vertical line x = c in the region times a random conic: the line
      // is no arc of the graph, but it is beside the pixels it draws.
      const Rational c = cx + half * Rational(pick(-7, 7), 8);
      Rational conic[6];  // x^2, xy, y^2, x, y, 1
      for (Rational& k : conic) k = Rational(pick(-3, 3), pick(1, 4));
      const Cubic with_line{conic[0],
                            conic[2],
                            conic[1],
                            0,
                            conic[3] - c * conic[0],
                            conic[4] - c * conic[1],
                            -c * conic[2],
                            conic[5] - c * conic[3],
                            -c * conic[4],
                            -c * conic[5]};
      {
        SCOPED_TRACE("with a vertical line: " + exact_test::EquationText(with_line));
        CheckAgainstExactPixels(with_line, region, m);
      }
      if (kind == exact_test::PointKind::kOrdinary) continue;
      // The point made singular is a singular vertex when in the region.
      if (abs(a - cx) >= half || abs(b - cy) >= half) continue;
      RegionTopology t;
      std::string error;
      ASSERT_TRUE(StudyRegionTopology(Parsed(exact_test::EquationText(cubic)), region, t, error));
      const bool found =
          std::any_of(t.graph.vertices.begin(), t.graph.vertices.end(), [&](const GraphVertex& v) {
            return v.singular && std::fabs(v.x - double(a)) < 1e-9 &&
                   std::fabs(v.y - double(b)) < 1e-9;
          });
      EXPECT_TRUE(found) << "no singular vertex at " << double(a) << ", " << double(b);
    }
  }
}

// y^2 = g(x), scaled, for g of each shape: (x - a)(x - b)(x - c) with
// a < b < c (a smooth cubic with an oval), (x - a)((x - b)^2 + e) with
// e > 0 (smooth, no oval), (x - a)^2 (x - b) with a < b (an isolated point
// at (a, 0)), (x - a)(x - b)^2 with a < b (a loop through the node at
// (b, 0)); in a region that holds every real point with x <= 4, the odd
// branch leaving it on the side x = 4.
TEST(TopologyProperty, WeierstrassCubicsHaveTheirProjectiveComponentsInALargeRegion) {
  std::mt19937 random(1728);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto root = [&] { return Rational(pick(-14, 14), 7); };
  struct Shape {
    const char* kind;
    int projective_components;
    std::vector<std::string> region_kinds;  // sorted
  };
  const Shape shapes[] = {{"smooth", 2, {"branch", "oval"}},
                          {"smooth", 1, {"branch"}},
                          {"acnodal", 2, {"branch", "isolated point"}},
                          {"nodal", 1, {"branch"}}};
  const int count = exact_test::CaseCount(16);
  for (int n = 0; n < count; ++n) {
    const int shape = n % 4;
    std::vector<Rational> r;
    do {
      r = {root(), root(), root()};
      std::sort(r.begin(), r.end());
    } while (r[0] == r[1] || r[1] == r[2]);
    // g = x^3 + p x^2 + q x + s.
    Rational p, q, s;
    if (shape == 1) {
      const Rational e = Rational(pick(1, 9), pick(1, 9));
      p = -(r[0] + 2 * r[1]);
      q = r[1] * r[1] + e + 2 * r[0] * r[1];
      s = -r[0] * (r[1] * r[1] + e);
    } else {
      if (shape == 2) r[1] = r[0];
      if (shape == 3) r[1] = r[2];
      p = -(r[0] + r[1] + r[2]);
      q = r[0] * r[1] + r[1] * r[2] + r[0] * r[2];
      s = -r[0] * r[1] * r[2];
    }
    const Rational scale = Rational(pick(1, 30), pick(1, 30)) * (pick(0, 1) ? 1 : -1);
    const Cubic cubic{-scale, 0, 0, 0, -scale * p, 0, scale, -scale * q, 0, -scale * s};
    const std::string equation = exact_test::EquationText(cubic);
    SCOPED_TRACE(equation);
    // Every root lies in [-2, 2], so on [-3, 4] |g| <= 6^3 (three roots)
    // or 6 (36 + 9) (a complex pair): below 18^2.
    const ExactRegion region{RationalOf(-3), RationalOf(4), RationalOf(-18), RationalOf(18)};
    CubicStudy study;
    std::string error;
    ASSERT_TRUE(StudyCubic(Parsed(equation), region, study, error)) << error;
    ASSERT_EQ(study.kind, shapes[shape].kind);
    ASSERT_TRUE(study.has_region_topology) << study.region_topology_error;
    EXPECT_EQ(study.real_components, shapes[shape].projective_components);
    EXPECT_EQ(int(study.region_topology.components.size()), study.real_components);
    EXPECT_EQ(SortedKinds(study.region_topology), shapes[shape].region_kinds);
  }
}

}  // namespace

}  // namespace velmora::plotter
