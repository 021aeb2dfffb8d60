// SPDX-License-Identifier: GPL-3.0-or-later
// The exact graph of a curve in a region, for curves whose pieces are known
// by hand: a circle is two arcs between its leftmost and rightmost points; a
// node is a vertex of four arcs, a cusp one of two arcs on one side, an
// isolated point a vertex no arc reaches; a double line is drawn once; a
// vertical line is a line of its own; a line along the region's border is
// in the region; a curve that misses the region has no graph there.
#include "plotter/analysis/curve_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "plotter/analysis/equation_parser.h"
#include "support/case_name.h"

namespace velmora::plotter {

namespace {

struct GraphCase {
  const char* what;
  const char* equation;
  std::vector<double> region;  // XMIN, XMAX, YMIN, YMAX (integers)
  size_t arcs;
  // A vertex known by hand and how many arcs end there, and on which side
  // (-1 left of it, +1 right of it); empty for none.
  std::vector<double> vertex;
  int left_arcs = 0, right_arcs = 0;
  size_t isolated = 0;
  std::vector<double> vertical_lines = {};
};

void PrintTo(const GraphCase& c, std::ostream* out) {
  *out << c.what << ": " << Quoted(c.equation) << ", " << c.arcs << " arcs";
}

class Graph : public testing::TestWithParam<GraphCase> {};

TEST_P(Graph, HasTheArcsAndVerticesKnownByHand) {
  const GraphCase& c = GetParam();
  ExactCubic cubic;
  EquationError parse_error;
  ASSERT_TRUE(ParseEquation(c.equation, cubic, parse_error)) << parse_error.message;
  const ExactRegion region{RationalOf(long(c.region[0])), RationalOf(long(c.region[1])),
                           RationalOf(long(c.region[2])), RationalOf(long(c.region[3]))};
  CurveGraph graph;
  std::string error;
  ASSERT_TRUE(BuildCurveGraph(cubic, region, graph, error)) << error;
  EXPECT_EQ(graph.arcs.size(), c.arcs);
  EXPECT_EQ(graph.isolated.size(), c.isolated);
  EXPECT_EQ(graph.vertical_lines, c.vertical_lines);
  for (const GraphArc& arc : graph.arcs) {
    const GraphVertex& left = graph.vertices[size_t(arc.left)];
    const GraphVertex& right = graph.vertices[size_t(arc.right)];
    EXPECT_LT(left.x, right.x) << "an arc runs from left to right";
    EXPECT_LT(arc.branch, arc.branches);
    for (const GraphVertex* v : {&left, &right}) {
      EXPECT_TRUE(v->x >= c.region[0] && v->x <= c.region[1] && v->y >= c.region[2] &&
                  v->y <= c.region[3])
          << "a vertex outside the region: " << v->x << ", " << v->y;
    }
  }
  if (c.vertex.empty()) return;
  const auto at = std::find_if(graph.vertices.begin(), graph.vertices.end(), [&](const auto& v) {
    return std::fabs(v.x - c.vertex[0]) < 1e-12 && std::fabs(v.y - c.vertex[1]) < 1e-12;
  });
  ASSERT_NE(at, graph.vertices.end()) << "no vertex at " << c.vertex[0] << ", " << c.vertex[1];
  const int index = int(at - graph.vertices.begin());
  int left = 0, right = 0;
  for (const GraphArc& arc : graph.arcs) {
    left += arc.right == index;
    right += arc.left == index;
  }
  EXPECT_EQ(left, c.left_arcs);
  EXPECT_EQ(right, c.right_arcs);
  if (c.isolated > 0) {
    EXPECT_NE(std::find(graph.isolated.begin(), graph.isolated.end(), index), graph.isolated.end());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, Graph,
    testing::Values(
        GraphCase{"circle", "x^2 + y^2 = 1", {-2, 2, -2, 2}, 2, {1, 0}, 2, 0},
        GraphCase{"node", "y^2 = x^2(x + 1)", {-3, 3, -3, 3}, 4, {0, 0}, 2, 2},
        GraphCase{"folium_node", "x^3 + y^3 = 3xy", {-3, 3, -3, 3}, 5, {0, 0}, 1, 3},
        GraphCase{"cusp", "y^2 = x^3", {-3, 3, -3, 3}, 2, {0, 0}, 0, 2},
        GraphCase{"isolated_point", "y^2 = x^2(x - 1)", {-3, 3, -3, 3}, 2, {0, 0}, 0, 0, 1},
        // The double line y = x once, with the line y = -x: two lines
        // crossing at the origin, from corner to corner.
        GraphCase{"double_line", "(y - x)^2 (y + x)", {-1, 1, -1, 1}, 4, {0, 0}, 2, 2},
        GraphCase{"line_and_circle", "x(x^2 + y^2 - 4)", {-3, 3, -3, 3}, 4, {-2, 0}, 0, 2, 0, {0}},
        // The line y = 0 along the bottom side: from x = -3 to -2, to 2 beside
        // the upper half of the circle, and to 3.
        GraphCase{"line_on_the_border", "y(x^2 + y^2 - 4)", {-3, 3, 0, 3}, 4, {2, 0}, 2, 1},
        GraphCase{"through_two_corners", "y = x^3", {-1, 1, -1, 1}, 1, {-1, -1}, 0, 1},
        GraphCase{"missing_the_region", "x^2 + y^2 = 1", {5, 6, 5, 6}, 0, {}}),
    NameByWhat());

TEST(Graph, RefusesThePolynomialZero) {
  ExactCubic zero;
  CurveGraph graph;
  std::string error;
  EXPECT_FALSE(BuildCurveGraph(zero, {RationalOf(-1), RationalOf(1), RationalOf(-1), RationalOf(1)},
                               graph, error));
  EXPECT_EQ(error, "the equation holds everywhere (its polynomial is 0)");
}

// The points above a line: the roots of y^2 = x^3 - x on x = 2 are
// y = +-sqrt(6), the double root of (y - 1)^2 on any line once; each to
// 2^-44 of its magnitude.
TEST(RootsAbove, AreTheDistinctRootsInTheRange) {
  const double close = std::ldexp(2.5, -44);
  ExactCubic elliptic, double_root;
  EquationError parse_error;
  ASSERT_TRUE(ParseEquation("y^2 = x^3 - x", elliptic, parse_error));
  ASSERT_TRUE(ParseEquation("(y - 1)^2 = 0", double_root, parse_error));
  const std::vector<double> both =
      RootsAbove(elliptic, RationalOf(2), RationalOf(-5), RationalOf(5));
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NEAR(both[0], -std::sqrt(6.0), close * 2.5);
  EXPECT_NEAR(both[1], std::sqrt(6.0), close * 2.5);
  EXPECT_EQ(RootsAbove(elliptic, RationalOf(2), RationalOf(0), RationalOf(5)).size(), 1u);
  for (const long low : {-5L, 1L}) {
    const std::vector<double> once =
        RootsAbove(double_root, RationalOf(7), RationalOf(low), RationalOf(low == 1 ? 1 : 5));
    ASSERT_EQ(once.size(), 1u) << "from " << low;
    EXPECT_NEAR(once[0], 1.0, close);
  }
}

}  // namespace

}  // namespace velmora::plotter
