// SPDX-License-Identifier: GPL-3.0-or-later
// The line procedure that every sweep shares, as its callers use it: the
// interactive program's column sweep (closed form checked by the sound
// roots, in world units, through PutPixel) and velmora-plot's figure (sound
// roots alone, in pixel units, on several threads) must draw the same
// pixels on the same lines of a plain cubic at VGA size wherever the exact
// curve decides the pixel, and nothing the exact curve does not allow.
// Random small-integer cubics, some with a whole column, on regions whose
// lines are exact binary fractions, so that both read exactly the same
// lines; the exact pixels are found in exact arithmetic
// (support/exact_curve.h).
#include "numeric/line_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/graph/graph.h"
#include "plotter/figure/figure_picture.h"
#include "program/plot/plot_frame.h"
#include "program/plot/sweeps.h"
#include "program/state/program_state.h"
#include "support/exact_curve.h"
#include "support/plot_machine.h"

namespace velmora {

// The line sweep as the program and the figures call it.
using namespace program;
using namespace plotter;

namespace {

using exact_test::Rational;
using plot_test::PixelSet;

// The powers of x and y of each term, in the record's order.
constexpr int kPowers[kCubicTermCount][2] = {{3, 0}, {1, 2}, {2, 1}, {0, 3}, {2, 0},
                                             {1, 1}, {0, 2}, {1, 0}, {0, 1}, {0, 0}};

int TermOf(int x_power, int y_power) {
  for (int k = 0; k < kCubicTermCount; ++k) {
    if (kPowers[k][0] == x_power && kPowers[k][1] == y_power) return k;
  }
  return -1;
}

Rational Power(const Rational& base, int n) {
  Rational p = 1;
  for (int i = 0; i < n; ++i) p *= base;
  return p;
}

constexpr int kBinomial[4][4] = {{1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}};

// g(k, r) = f(x0 + k dx, y0 - r dy), exactly.
exact_test::Cubic InPixelUnits(const exact_test::Cubic& f, const exact_test::PixelMapping& m) {
  exact_test::Cubic g;
  g.fill(0);
  for (int term = 0; term < kCubicTermCount; ++term) {
    const int i = kPowers[term][0], j = kPowers[term][1];
    for (int a = 0; a <= i; ++a) {
      for (int b = 0; b <= j; ++b) {
        const Rational part = f[size_t(term)] * kBinomial[i][a] * Power(m.x0, i - a) *
                              Power(m.dx, a) * kBinomial[j][b] * Power(m.y0, j - b) *
                              Power(-m.dy, b);
        g[size_t(TermOf(a, b))] += part;
      }
    }
  }
  return g;
}

// A cubic of small integers, or (x - a) times a conic of small integers
// with x = a one of the swept columns.
exact_test::Cubic RandomCubic(std::mt19937& random, bool whole_column, const Rational& a) {
  std::uniform_int_distribution<int> small(-3, 3);
  exact_test::Cubic f;
  if (!whole_column) {
    for (Rational& c : f) c = small(random);
    if (f[0] == 0 && f[3] == 0) f[3] = 1;
    return f;
  }
  // (x - a)(p x^2 + q x y + s y^2 + u x + w y + z)
  f.fill(0);
  const int p = small(random), q = small(random), u = small(random), w = small(random);
  const int z = small(random);
  // s y^2 keeps the conic from vanishing on a column of its own.
  const int s = std::uniform_int_distribution<int>(1, 3)(random);
  f[size_t(TermOf(3, 0))] = p;
  f[size_t(TermOf(2, 1))] = q;
  f[size_t(TermOf(1, 2))] = s;
  f[size_t(TermOf(2, 0))] = u - a * p;
  f[size_t(TermOf(1, 1))] = w - a * q;
  f[size_t(TermOf(0, 2))] = -a * s;
  f[size_t(TermOf(1, 0))] = z - a * u;
  f[size_t(TermOf(0, 1))] = -a * w;
  f[size_t(TermOf(0, 0))] = -a * z;
  return f;
}

// A binary fraction as a double, exactly (the test's values all are).
double Exactly(const Rational& value) {
  const double d = static_cast<double>(value);
  EXPECT_EQ(exact_test::RationalOfDouble(d), value);
  return d;
}

// The viewport's pixels after the program's column sweep.
PixelSet ProgramColumnSweep(const exact_test::Cubic& f, const Real& x_min, const Real& y_min,
                            const Real& per_pixel, uint16_t last_column, uint16_t last_row) {
  PixelSet drawn;
  plot_test::RunInGraphics(plot_test::kVga640x480, "", [&] {
    CubicEquation& e = State().Equation;
    for (int k = 0; k < kCubicTermCount; ++k) e.*kEquationTerms[k] = Exactly(f[size_t(k)]);
    PlotRegion& region = State().Region;
    region.XMin = x_min;
    region.XMax = x_min + Real(int(last_column)) * per_pixel;
    region.YMin = y_min;
    region.YMax = y_min + Real(int(last_row)) * per_pixel;
    State().DrawAxes = false;
    SetUpPlotFrame();
    ClearViewPort();
    const PlotWindowRecord& w = State().PlotWindow;
    ASSERT_EQ(w.LastColumn, last_column);
    ASSERT_EQ(w.LastRow, last_row);
    ASSERT_EQ(w.XPerPixel, per_pixel);
    ASSERT_EQ(w.YPerPixel, per_pixel);
    SweepColumns();
    drawn = plot_test::ViewportPixels();
  });
  return drawn;
}

// The figure's pixels: the column sweep of g alone, on `threads` threads.
PixelSet FigureColumnSweep(const exact_test::Cubic& g, int width, int height, int threads) {
  FigureRequest request;
  request.axes = request.rows = request.facts = request.rings = false;
  request.grid.width_px = width;
  request.grid.height_px = height;
  for (int k = 0; k < kCubicTermCount; ++k) {
    request.curve.*kCubicTerms<long double>[k] = Exactly(g[size_t(k)]);
  }
  const FigurePixels figure = DrawFigurePixels(request, threads);
  PixelSet drawn;
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (int r = 0; r < height; ++r) {
    figure.Row(r, row.data());
    for (int k = 0; k < width; ++k) {
      if (row[size_t(k)] != kFigureWhite) drawn.insert({k, r});
    }
  }
  return drawn;
}

// The VGA plot's geometry: its last column and row, and the row of its
// bottom line (where y = YMin), which lies just below the viewport.
struct Geometry {
  uint16_t last_column, last_row;
  int32_t bottom;
};

Geometry VgaGeometry() {
  Geometry g{};
  plot_test::RunInGraphics(plot_test::kVga640x480, "", [&] {
    SetUpPlotFrame();
    const PlotWindowRecord& w = State().PlotWindow;
    g = {w.LastColumn, w.LastRow, w.PlotBottom};
  });
  return g;
}

// Lines whose roots are known: the pixels a line shows, in every placement
// and with and without the closed form.
struct LineCase {
  const char* what;
  CubicEquation curve;  // X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const
  SweptLines lines;
  double v, origin, per_pixel;
  bool whole;
  std::vector<int64_t> positions;  // ascending
};

const LineCase kLineCases[] = {
    // y^3 - y: y = -1, 0, 1 on every column.
    {"ThreeRootsOnAColumn",
     {0, 0, 0, 1, 0, 0, 0, 0, -1, 0},
     kColumnLines,
     0.3,
     -2,
     0.125,
     false,
     {8, 16, 24}},
    // x^2 + y^2 - 1 on the row y = 0: x = -1 and 1.
    {"CircleOnARow", {0, 0, 0, 0, 1, 0, 1, 0, 0, -1}, kRowLines, 0, -1.5, 0.25, false, {2, 10}},
    // x^2 + y^2 + 1 has no real point.
    {"NoRealPoint", {0, 0, 0, 0, 1, 0, 1, 0, 0, 1}, kRowLines, 0.5, -1, 0.01, false, {}},
    // (x - 1)(y^2 + 1) vanishes on the whole column x = 1 ...
    {"WholeColumn", {0, 1, 0, 0, 0, 0, -1, 1, 0, -1}, kColumnLines, 1, -4, 0.5, true, {}},
    // ... and nowhere on the column x = 2.
    {"BesideTheWholeColumn", {0, 1, 0, 0, 0, 0, -1, 1, 0, -1}, kColumnLines, 2, -4, 0.5, false, {}},
    // y^3 - 3 x^2 y... on the column x = 1: y (y^2 - 3) with y^2 - 3 = 0 at
    // +-1.7320508: positions -1.732 / 0.1 + 20 = 2.68 and 37.32.
    {"IrrationalRoots",
     {0, 0, -3, 1, 0, 0, 0, 0, 0, 0},
     kColumnLines,
     1,
     -2,
     0.1,
     false,
     {3, 20, 37}},
    // A root half-way between two pixels goes to the one further from 0:
    // y = 1.5 at 0 + 1.5 pixels; y^2 - 2.25 has y = -1.5 at -1.5 pixels.
    {"RootsOnHalfPixels",
     {0, 0, 0, 0, 0, 0, 1, 0, 0, -2.25},
     kColumnLines,
     0,
     0,
     1,
     false,
     {-2, 2}},
};

class LineSweepCases : public testing::TestWithParam<LineCase> {};

TEST_P(LineSweepCases, ShowTheKnownPixels) {
  const LineCase& c = GetParam();
  const PixelAxis axes[] = {{c.origin, c.per_pixel, kPlaceInLongDouble},
                            {c.origin, c.per_pixel, kPlaceInReals}};
  for (const PixelAxis& axis : axes) {
    for (const bool closed_form : {false, true}) {
      SCOPED_TRACE(testing::Message() << (axis.Placement == kPlaceInReals ? "in reals" : "")
                                      << (closed_form ? " with the closed form" : ""));
      LineSweep sweep;
      LineRootStatistics counts{0, 0};
      LinePixels pixels;
      if (closed_form) {
        StartClosedFormLineSweep(c.curve, c.lines, axis, 1.0 / 16, sweep);
        SweepClosedFormLine(sweep, c.v, counts, pixels);
      } else {
        StartLineSweep(CurveOf(c.curve), c.lines, axis, 1.0 / 16, sweep);
        SweepLine(sweep, c.v, counts, pixels);
      }
      EXPECT_EQ(pixels.Whole, c.whole);
      // A pixel may be given twice (two closed-form roots on one pixel).
      std::vector<int64_t> positions(pixels.Positions, pixels.Positions + pixels.Count);
      std::sort(positions.begin(), positions.end());
      positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
      if (!closed_form) {
        EXPECT_EQ(positions, c.positions);
      } else {
        // The closed form's pixels stand where it puts them, within a pixel
        // of each root, and no root goes without a pixel that near.
        const auto near = [](const std::vector<int64_t>& some, int64_t pixel) {
          return std::any_of(some.begin(), some.end(),
                             [pixel](int64_t p) { return p >= pixel - 1 && p <= pixel + 1; });
        };
        for (int64_t p : positions) EXPECT_TRUE(near(c.positions, p)) << "drawn " << p;
        for (int64_t p : c.positions) EXPECT_TRUE(near(positions, p)) << "missed " << p;
      }
      // One line counted.
      EXPECT_EQ(counts.Fast + counts.Exact, 1u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineSweepCases, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return std::string(info.param.what);
                         });

TEST(LineSweep, ProgramAndFigureDrawTheSamePixelsWhereTheExactCurveDecides) {
  const Geometry vga = VgaGeometry();
  ASSERT_GT(vga.last_column, 100);
  std::mt19937 random(20261225);
  const int cases = exact_test::CaseCount(6);
  int shown = 0;
  for (int n = 0; n < cases; ++n) {
    // Lines 2^-p apart, the region's corner on that grid near the origin.
    const int p = std::uniform_int_distribution<int>(5, 7)(random);
    const Rational dx = Rational(1) / Power(2, p);
    std::uniform_int_distribution<int> shift(-60, 60);
    const Rational x_min = dx * (shift(random) - vga.last_column / 2);
    const Rational y_min = dx * (shift(random) - vga.last_row / 2);
    const int whole_at = std::uniform_int_distribution<int>(0, vga.last_column)(random);
    const exact_test::Cubic f = RandomCubic(random, n % 3 == 0, x_min + whole_at * dx);
    SCOPED_TRACE(testing::Message() << "case " << n << ": " << exact_test::EquationText(f)
                                    << " from (" << x_min << ", " << y_min << ") by " << dx);

    const exact_test::PixelMapping mapping{
        x_min, dx, y_min + vga.bottom * dx, dx, vga.last_column + 1, vga.last_row + 1};
    const PixelSet program = ProgramColumnSweep(f, Exactly(x_min), Exactly(y_min), Exactly(dx),
                                                vga.last_column, vga.last_row);
    const PixelSet figure =
        FigureColumnSweep(InPixelUnits(f, mapping), mapping.width, mapping.height, 1 + n % 3);

    // The exact pixels, and those of the curve moved by a little more than
    // the figure's tolerance (a quarter of a pixel) up and down: a pixel in
    // all three is one the exact curve decides, one in any of them is
    // allowed.
    PixelSet decided, allowed;
    {
      exact_test::PixelMapping up = mapping, down = mapping;
      up.y0 += dx * Rational(26, 100);
      down.y0 -= dx * Rational(26, 100);
      const PixelSet at = exact_test::ExactColumnPixels(f, mapping);
      const PixelSet above = exact_test::ExactColumnPixels(f, up);
      const PixelSet below = exact_test::ExactColumnPixels(f, down);
      for (const auto& pixel : at) {
        if (above.count(pixel) && below.count(pixel)) decided.insert(pixel);
      }
      allowed = at;
      allowed.insert(above.begin(), above.end());
      allowed.insert(below.begin(), below.end());
    }
    // Most cases really show a curve.
    if (decided.size() >= 50) ++shown;
    const std::pair<const char*, const PixelSet*> pictures[] = {{"program", &program},
                                                                {"figure", &figure}};
    for (const auto& [what, drawn] : pictures) {
      for (const auto& pixel : decided) {
        EXPECT_TRUE(drawn->count(pixel))
            << what << " misses (" << pixel.first << ", " << pixel.second << ")";
      }
      for (const auto& pixel : *drawn) {
        EXPECT_TRUE(allowed.count(pixel))
            << what << " draws (" << pixel.first << ", " << pixel.second << ")";
      }
    }
  }
  EXPECT_GE(shown, cases * 3 / 4);
}

// Every sweep counts its own lines: the program's column and row sweeps one
// each per line, the figure every line of every thread, the same on any
// number of threads.
TEST(LineSweep, EachSweepCountsItsOwnLines) {
  const Geometry vga = VgaGeometry();
  plot_test::RunInGraphics(plot_test::kVga640x480, "", [&] {
    SetUpPlotFrame();
    const LineRootStatistics columns = SweepColumns();
    const LineRootStatistics rows = SweepRows();
    EXPECT_EQ(columns.Fast + columns.Exact, vga.last_column + 1u);
    EXPECT_EQ(rows.Fast + rows.Exact, vga.last_row + 1u);
  });
  // (y - x)^3 + 2^-40 x in pixel units, whose lines near the diagonal need
  // the exact fall-back.
  FigureRequest request;
  request.axes = request.facts = request.rings = false;
  request.grid.width_px = 300;
  request.grid.height_px = 200;
  request.curve = {-1, -3, 3, 1, 0, 0, 0, 0x1p-40L, 0, 0};
  LineRootStatistics one{};
  for (const int threads : {1, 2, 5}) {
    const LineRootStatistics counted = DrawFigurePixels(request, threads).lines();
    EXPECT_EQ(counted.Fast + counted.Exact, 500u) << threads << " threads";
    if (threads == 1) one = counted;
    EXPECT_EQ(counted.Exact, one.Exact) << threads << " threads";
  }
  EXPECT_GT(one.Exact, 0u);
}

}  // namespace

}  // namespace velmora
