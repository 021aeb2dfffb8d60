// SPDX-License-Identifier: GPL-3.0-or-later
// The picture against the exact curve where the closed-form arithmetic alone
// draws it wrong: deep zooms near a crossing, a tiny y^3 coefficient, huge
// regions, and scaled-down curves. Both sweeps are drawn and compared with
// the pixels that the exact curve crosses (support/reference_curve.h); every
// case must find at least 99% of the curve's pixels and draw at least 99% of
// its pixels on the curve, one pixel of slack either way. Also the lines on
// which the cubic has no root at all or vanishes identically.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "numeric/line_roots.h"
#include "platform/graph/graph.h"
#include "program/plot/plot_frame.h"
#include "program/plot/sweeps.h"
#include "program/state/program_state.h"
#include "support/case_name.h"
#include "support/plot_machine.h"
#include "support/reference_curve.h"

namespace velmora::program {

namespace {

using plot_test::PixelSet;

// The start-up cubic x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076.
// Fields: X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
const CubicEquation kDefaultCubic{1, 3, -2, -1, 4, 2, 0, -6, 1, 0.1076};

CubicEquation WithY3(double y3) {
  CubicEquation e = kDefaultCubic;
  e.Y3 = y3;
  return e;
}

CubicEquation WithConst(double constant) {
  CubicEquation e = kDefaultCubic;
  e.Const = constant;
  return e;
}

struct Region {
  Real x_min, x_max, y_min, y_max;
};

// The square neighbourhood the region dialog sets from a centre and radius.
Region Neighbourhood(double cx, double cy, double r) {
  const Real x(cx), y(cy), radius(r);
  return {x - radius, x + radius, y - radius, y + radius};
}

// Both sweeps on a cleared viewport; the pixels drawn and the reference.
struct Drawn {
  PixelSet pixels;
  PixelSet exact;
  uint64_t lines = 0, exact_lines = 0;  // lines swept, and settled exactly
};

Drawn DrawBothSweeps(const CubicEquation& e, const Region& r) {
  Drawn d;
  plot_test::RunInGraphics(plot_test::kVga640x480, "", [&] {
    State().Equation = e;
    PlotRegion& region = State().Region;
    region.XMin = r.x_min, region.XMax = r.x_max, region.YMin = r.y_min, region.YMax = r.y_max;
    SetUpPlotFrame();
    ClearViewPort();
    const LineRootStatistics columns = SweepColumns();
    const LineRootStatistics rows = SweepRows();
    d.lines = columns.Fast + columns.Exact + rows.Fast + rows.Exact;
    d.exact_lines = columns.Exact + rows.Exact;
    d.pixels = plot_test::ViewportPixels();
    d.exact = plot_test::ExactCurvePixels(e, plot_test::GeometryNow(), 2);
  });
  return d;
}

struct CurveCase {
  const char* what;
  CubicEquation equation;
  Region region;
};

void PrintTo(const CurveCase& c, std::ostream* out) { *out << c.what; }

class DrawnAgainstExactCurve : public testing::TestWithParam<CurveCase> {};

TEST_P(DrawnAgainstExactCurve, FindsTheCurveAndDrawsNothingElse) {
  const CurveCase& c = GetParam();
  const Drawn d = DrawBothSweeps(c.equation, c.region);
  // The case really shows a curve.
  ASSERT_GT(d.exact.size(), 300u);
  const plot_test::Agreement a = plot_test::CompareWithin(d.pixels, d.exact, 1);
  std::cout << "[ agreement ] " << c.what << ": recall " << a.recall << ", precision "
            << a.precision << " (" << a.reference_pixels << " curve pixels, " << a.drawn_pixels
            << " drawn; " << d.exact_lines << " of " << d.lines << " lines settled exactly)\n";
  RecordProperty("recall", std::to_string(a.recall));
  RecordProperty("precision", std::to_string(a.precision));
  EXPECT_GE(a.recall, 0.99);
  EXPECT_GE(a.precision, 0.99);
}

// Through the node of the default curve with constant 0.10761892890562.
const double kNodeX = 0.250505246465, kNodeY = 0.972484787135;
const double kNodeConst = 0.10761892890562;

INSTANTIATE_TEST_SUITE_P(
    Scales, DrawnAgainstExactCurve,
    testing::Values(
        CurveCase{"NodeZoomRadius1e-5", WithConst(kNodeConst), Neighbourhood(kNodeX, kNodeY, 1e-5)},
        CurveCase{"NodeZoomRadius1e-7", WithConst(kNodeConst), Neighbourhood(kNodeX, kNodeY, 1e-7)},
        CurveCase{"Y3Is1e-5", WithY3(1e-5), Neighbourhood(0, 0, 5)},
        CurveCase{"Y3Is1e-6", WithY3(1e-6), Neighbourhood(0, 0, 5)},
        CurveCase{"Y3Is1e-8", WithY3(1e-8), Neighbourhood(0, 0, 5)},
        CurveCase{"Y3IsMinus1e-10", WithY3(-1e-10), Neighbourhood(0, 0, 5)},
        CurveCase{"Radius1e7", kDefaultCubic, Neighbourhood(0, 0, 1e7)},
        CurveCase{"Radius1e8", kDefaultCubic, Neighbourhood(0, 0, 1e8)},
        CurveCase{"Radius1e9", kDefaultCubic, Neighbourhood(0, 0, 1e9)},
        // y^2 = x^3 - x with x and y scaled by s: x^3 - s y^2 - s^2 x = 0.
        CurveCase{"EllipticScaled1e-2",
                  {1, 0, 0, 0, 0, 0, -0.01, -0.0001, 0, 0},
                  Neighbourhood(0, 0, 0.03)},
        CurveCase{"EllipticScaled1e-3",
                  {1, 0, 0, 0, 0, 0, -0.001, -0.000001, 0, 0},
                  Neighbourhood(0, 0, 0.003)},
        // The cusp y^2 = x^3.
        CurveCase{"CuspZoom", {1, 0, 0, 0, 0, 0, -1, 0, 0, 0}, Neighbourhood(0, 0, 1e-3)},
        // And at the scale the closed form was made for.
        CurveCase{"DefaultPicture", kDefaultCubic, Neighbourhood(0, 0, 5)}),
    NameByWhat());

// ---- Lines without a root, and lines on which the equation vanishes.

// The pixels of one column of a column sweep over x from -4 in steps of
// 1/64 (so x = -1, 1 and 2 are columns 192, 320 and 384 exactly).
std::vector<int> ColumnRows(const CubicEquation& e, int column) {
  std::vector<int> rows;
  plot_test::RunInGraphics(plot_test::kVga640x480, "", [&] {
    State().Equation = e;
    PlotRegion& region = State().Region;
    region.XMin = -4, region.XMax = 3.453125, region.YMin = -4, region.YMax = 6;
    SetUpPlotFrame();
    ClearViewPort();
    SweepColumns();
    for (const auto& [c, r] : plot_test::ViewportPixels())
      if (c == column) rows.push_back(r);
  });
  return rows;
}

// (x - 2) y^2 = 0 vanishes on the whole column x = 2.
TEST(SweepColumns, AColumnOnWhichTheEquationVanishesIsDrawnWhole) {
  const CubicEquation e{0, 1, 0, 0, 0, 0, -2, 0, 0, 0};
  std::vector<int> every_row;
  for (int r = 0; r <= 477; ++r) every_row.push_back(r);
  EXPECT_EQ(ColumnRows(e, 384), every_row);
  // Beside it, only the double line y = 0, which lies 190.8 rows above YMin
  // (47.7 rows a unit): row PlotBottom - 191.
  EXPECT_EQ(ColumnRows(e, 383), std::vector<int>{478 - 191});
}

// y (x^2 - 1) = 1 has no point on the columns x = -1 and x = 1: there the
// cubic in y is the constant -1.
TEST(SweepColumns, AColumnWhoseCubicHasNoRootGetsNoPixel) {
  const CubicEquation e{0, 0, 1, 0, 0, 0, 0, 0, -1, -1};
  EXPECT_TRUE(ColumnRows(e, 192).empty());
  EXPECT_TRUE(ColumnRows(e, 320).empty());
  // Next to them the curve y = 1 / (x^2 - 1) is drawn as usual.
  EXPECT_EQ(ColumnRows(e, 256).size(), 1u);
}

}  // namespace

}  // namespace velmora::program
