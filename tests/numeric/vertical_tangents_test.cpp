// SPDX-License-Identifier: GPL-3.0-or-later
// The vertical tangents and singular points of curves whose points are
// known by hand: conics and cubics with coefficients that have common
// factors (so that the polynomials' contents are not 1), a discriminant
// with a double factor (a node), an isolated point, and a strip that holds
// none of the points.
#include "numeric/vertical_tangents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "support/case_name.h"

namespace velmora {

namespace {

struct KnownCase {
  const char* what;
  CurveCoefficients curve;  // X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const
  double x_low, x_high;
  std::vector<CurvePoint> points;  // by increasing x
};

void PrintTo(const KnownCase& c, std::ostream* out) { *out << c.what; }

const KnownCase kCases[] = {
    {"unit_circle", {0, 0, 0, 0, 1, 0, 1, 0, 0, -1}, -2, 2, {{-1, 0}, {1, 0}}},
    // (x - 1)^2 + (y - 2)^2 = 9, times 6.
    {"circle_off_centre", {0, 0, 0, 0, 6, 0, 6, -12, -24, -24}, -5, 5, {{-2, 2}, {4, 2}}},
    {"circle_outside_strip", {0, 0, 0, 0, 1, 0, 1, 0, 0, -1}, 1.5, 3, {}},
    // y^2 = x^2 (x + 1): a node at the origin, a vertical tangent at -1.
    {"nodal_cubic", {-1, 0, 0, 0, -1, 0, 1, 0, 0, 0}, -3, 3, {{-1, 0}, {0, 0}}},
    // x = y^3 - 3y, times 4: vertical where 3y^2 = 3.
    {"cubic_in_y", {0, 0, 0, 4, 0, 0, 0, -4, -12, 0}, -5, 5, {{-2, 1}, {2, -1}}},
    // 9 x^2 + 9 y^2 = 0: the origin alone.
    {"isolated_point", {0, 0, 0, 0, 9, 0, 9, 0, 0, 0}, -1, 1, {{0, 0}}},
};

class VerticalTangentsKnown : public testing::TestWithParam<KnownCase> {};

TEST_P(VerticalTangentsKnown, FindsThePointsByHand) {
  const KnownCase& c = GetParam();
  CurvePoint found[kMaxVerticalTangentPoints];
  const int count = FindVerticalTangentPoints(c.curve, c.x_low, c.x_high, 1e-9, 1e-9, found);
  ASSERT_GE(count, 0);
  std::vector<CurvePoint> points(found, found + count);
  std::sort(points.begin(), points.end(),
            [](const CurvePoint& a, const CurvePoint& b) { return a.X < b.X; });
  ASSERT_EQ(points.size(), c.points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].X, c.points[i].X, 1e-8) << i;
    EXPECT_NEAR(points[i].Y, c.points[i].Y, 1e-8) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Curves, VerticalTangentsKnown, testing::ValuesIn(kCases), NameByWhat());

}  // namespace

}  // namespace velmora
