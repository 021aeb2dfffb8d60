// SPDX-License-Identifier: GPL-3.0-or-later
// The completed picture (both sweeps) of random cubics in random regions,
// on adapters whose pixels are not square, against the exact curve: every
// pixel the curve crosses has a drawn pixel within one pixel, and every
// drawn pixel has the curve within one pixel. The exact curve is the MPFR
// reference of support/reference_curve.h, whose lines a quarter of a pixel
// apart can miss a component smaller than that; a drawn pixel it does not
// explain is accepted only when Newton's method in 256-bit MPFR, started at
// the pixel, converges within a pixel of it to a point of the curve with a
// vertical tangent or to a singular point of the curve.
#include <gtest/gtest.h>

#include <boost/multiprecision/mpfr.hpp>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/plot/plot_frame.h"
#include "program/plot/sweeps.h"
#include "program/state/program_state.h"
#include "support/plot_machine.h"
#include "support/reference_curve.h"

namespace velmora::program {

namespace {

using plot_test::PixelSet;
using Big = boost::multiprecision::number<boost::multiprecision::mpfr_float_backend<256>>;

int TestScale() {
  const char* text = std::getenv("VELMORA_TEST_SCALE");
  const int scale = text ? std::atoi(text) : 1;
  return scale > 0 ? scale : 1;
}

// a[i][j]: the coefficient of x^i y^j of the equation.
struct Coefficients {
  Big a[4][4];
};

Coefficients CoefficientsOf(const CubicEquation& e) {
  Coefficients c;
  c.a[3][0] = e.X3.ToDouble(), c.a[1][2] = e.XY2.ToDouble(), c.a[2][1] = e.X2Y.ToDouble();
  c.a[0][3] = e.Y3.ToDouble(), c.a[2][0] = e.X2.ToDouble(), c.a[1][1] = e.XY.ToDouble();
  c.a[0][2] = e.Y2.ToDouble(), c.a[1][0] = e.X1.ToDouble(), c.a[0][1] = e.Y1.ToDouble();
  c.a[0][0] = e.Const.ToDouble();
  return c;
}

// The partial derivative d^p/dx^p d^q/dy^q of f at (x, y), and the sum of the
// magnitudes of f's terms there (the scale of f's rounding-free zero).
Big Partial(const Coefficients& c, int p, int q, const Big& x, const Big& y, Big* terms = nullptr) {
  Big sum = 0;
  if (terms) *terms = 0;
  for (int i = p; i < 4; ++i) {
    for (int j = q; i + j < 4; ++j) {
      if (c.a[i][j] == 0) continue;
      Big factor = c.a[i][j];
      for (int k = 0; k < p; ++k) factor *= i - k;
      for (int k = 0; k < q; ++k) factor *= j - k;
      const Big term = factor * pow(x, i - p) * pow(y, j - q);
      sum += term;
      if (terms) *terms += abs(term);
    }
  }
  return sum;
}

// Newton's method from (x, y) on f = f_y = 0 (with_f) or f_x = f_y = 0; true
// when it converges to a point of the curve within `reach` of the start in
// both coordinates.
bool NewtonFindsCurvePoint(const Coefficients& c, Big x, Big y, bool with_f, const Big& reach_x,
                           const Big& reach_y) {
  const Big x0 = x, y0 = y;
  for (int step = 0; step < 100; ++step) {
    const int p1 = with_f ? 0 : 1, q1 = 0;
    const Big g1 = Partial(c, p1, q1, x, y), g2 = Partial(c, 0, 1, x, y);
    const Big j11 = Partial(c, p1 + 1, q1, x, y), j12 = Partial(c, p1, q1 + 1, x, y);
    const Big j21 = Partial(c, 1, 1, x, y), j22 = Partial(c, 0, 2, x, y);
    const Big det = j11 * j22 - j12 * j21;
    if (det == 0) return false;
    x -= (g1 * j22 - g2 * j12) / det;
    y -= (j11 * g2 - j21 * g1) / det;
    if (abs(x - x0) > 4 * reach_x || abs(y - y0) > 4 * reach_y) return false;
  }
  Big terms;
  const Big f = Partial(c, 0, 0, x, y, &terms);
  return abs(f) <= terms * Big(1e-60) && abs(x - x0) <= reach_x && abs(y - y0) <= reach_y;
}

// Whether a drawn pixel that the sampled reference does not explain lies
// within a pixel of a vertical tangent or a singular point of the curve.
bool NearCriticalPoint(const CubicEquation& e, const plot_test::PlotGeometry& g, int column,
                       int row) {
  const Coefficients c = CoefficientsOf(e);
  const Big sx = g.x_per_pixel, sy = g.y_per_pixel;
  const Big x = Big(g.x_min) + Big(column) * sx;
  const Big y = Big(g.y_min) + Big(g.plot_bottom - row) * sy;
  const Big reach_x = sx * 1.5, reach_y = sy * 1.5;
  return NewtonFindsCurvePoint(c, x, y, true, reach_x, reach_y) ||
         NewtonFindsCurvePoint(c, x, y, false, reach_x, reach_y);
}

struct RandomCase {
  CubicEquation equation;
  Real x_min, x_max, y_min, y_max;
  std::string text;
};

// A cubic through a random point (its constant term chosen so), with
// small-integer or random coefficients, and a region about that point: a
// square neighbourhood, or ranges whose sizes differ by up to 10^12.
RandomCase MakeCase(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(0, 1);
  auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
  const bool small_integers = unit(random) < 0.5;
  double c[10];
  bool curve = false;  // some term in x or y, so that f = 0 is a curve
  while (!curve) {
    for (double& v : c) {
      v = small_integers ? (unit(random) < 0.3 ? 0 : std::round(uniform(-3.5, 3.5)))
                         : Real(uniform(-1, 1) * std::pow(10.0, uniform(-2, 1))).ToDouble();
    }
    for (int i = 0; i < 9; ++i) curve = curve || c[i] != 0;
  }
  const double x0 = Real(uniform(-2, 2)).ToDouble(), y0 = Real(uniform(-2, 2)).ToDouble();
  // Fields: X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
  const double rest = c[0] * x0 * x0 * x0 + c[1] * x0 * y0 * y0 + c[2] * x0 * x0 * y0 +
                      c[3] * y0 * y0 * y0 + c[4] * x0 * x0 + c[5] * x0 * y0 + c[6] * y0 * y0 +
                      c[7] * x0 + c[8] * y0;
  c[9] = -rest;
  RandomCase r;
  r.equation = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
  double half_x, half_y;
  if (unit(random) < 0.5) {
    half_x = half_y = std::pow(10.0, uniform(-4, 1));
  } else {
    half_x = std::pow(10.0, uniform(-6, 6));
    half_y = std::pow(10.0, uniform(-6, 6));
  }
  r.x_min = Real(x0) - Real(half_x), r.x_max = Real(x0) + Real(half_x);
  r.y_min = Real(y0) - Real(half_y), r.y_max = Real(y0) + Real(half_y);
  std::ostringstream text;
  text.precision(17);
  text << "coefficients";
  for (double v : c) text << " " << Real(v).ToDouble();
  text << "; x " << r.x_min.ToDouble() << " .. " << r.x_max.ToDouble() << ", y "
       << r.y_min.ToDouble() << " .. " << r.y_max.ToDouble();
  r.text = text.str();
  return r;
}

class CompletedSweeps : public testing::TestWithParam<plot_test::GraphicsMode> {};

TEST_P(CompletedSweeps, DrawTheExactCurveWithinAPixel) {
  std::mt19937_64 random(20261225 + static_cast<int>(GetParam().adapter) * 31 + GetParam().mode);
  const int cases = 6 * TestScale();
  for (int n = 0; n < cases; ++n) {
    const RandomCase c = MakeCase(random);
    SCOPED_TRACE(c.text);
    PixelSet drawn, exact;
    plot_test::PlotGeometry geometry{};
    double aspect = 0;
    plot_test::RunInGraphics(GetParam(), "", [&] {
      State().Equation = c.equation;
      PlotRegion& region = State().Region;
      region.XMin = c.x_min, region.XMax = c.x_max, region.YMin = c.y_min, region.YMax = c.y_max;
      SetUpPlotFrame();
      ClearViewPort();
      SweepColumns();
      SweepRows();
      aspect = State().Graphics.ASPECT.ToDouble();
      drawn = plot_test::ViewportPixels();
      geometry = plot_test::GeometryNow();
      exact = plot_test::ExactCurvePixels(c.equation, geometry, 4);
    });
    ASSERT_NE(aspect, 1.0);
    // Every exact pixel has a drawn one near.
    EXPECT_EQ(plot_test::CompareWithin(drawn, exact, 1).recall, 1.0);
    // Every drawn pixel has an exact one near, or a critical point.
    for (const auto& [column, row] : drawn) {
      bool near = false;
      for (int dc = -1; dc <= 1 && !near; ++dc) {
        for (int dr = -1; dr <= 1 && !near; ++dr) near = exact.count({column + dc, row + dr}) > 0;
      }
      EXPECT_TRUE(near || NearCriticalPoint(c.equation, geometry, column, row))
          << "drawn pixel (" << column << ", " << row << ") is off the curve";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(NonSquarePixels, CompletedSweeps,
                         testing::Values(plot_test::GraphicsMode{vpc::Adapter::Vga, 0},
                                         plot_test::GraphicsMode{vpc::Adapter::Herc, 0}),
                         [](const auto& info) {
                           return info.param.adapter == vpc::Adapter::Vga ? "Vga640x200"
                                                                          : "Herc720x348";
                         });

}  // namespace

}  // namespace velmora::program
