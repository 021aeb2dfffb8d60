// SPDX-License-Identifier: GPL-3.0-or-later
// The column and row sweeps checked against an independent computation: the
// roots of every column's (row's) cubic are found by bisection in long double
// and mapped to pixels; a pixel is left open only where its value lies within
// the error of the two computations of a rounding boundary. Also Esc and
// other keys typed during a sweep.
#include "program/plot/sweeps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "program/plot/plot_frame.h"
#include "program/state/program_state.h"
#include "support/plot_machine.h"
#include "support/reference_roots.h"

namespace velmora::program {

namespace {

using plot_test::ExpectedPixels;
using plot_test::kVga640x480;
using plot_test::PixelSet;

struct Region {
  double x_min, x_max, y_min, y_max;
};

// The start-up cubic x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076.
// Fields: X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
const CubicEquation kDefaultCubic{1, 3, -2, -1, 4, 2, 0, -6, 1, 0.1076};
const Region kDefaultRegion{-5, 5, -5, 5};

// How far (in pixels) a root computed in Real may stand from the long double
// one: the rounding of the coefficients (about 1e-12 of the terms), through
// the slope of the polynomial at the root, plus a tiny margin for the mapping.
long double RootMargin(const long double c[4], const ReferenceRoot& root, long double per_pixel) {
  const long double t = std::fabs(root.value);
  const long double terms =
      std::fabs(c[0]) * t * t * t + std::fabs(c[1]) * t * t + std::fabs(c[2]) * t + std::fabs(c[3]);
  const long double error = 1e-10L * terms + 1e-10L;
  const long double shift = root.slope > 0 ? error / root.slope / per_pixel : 2;
  return std::min<long double>(1e-6L + shift, 2);
}

// The pixels that one sweep must and may set, from the equation alone.
ExpectedPixels ExpectedSweep(const CubicEquation& e, const Region& r, bool row_sweep) {
  const PlotWindowRecord& w = State().PlotWindow;
  const long double x_per_pixel = ((long double)r.x_max - r.x_min) / w.LastColumn;
  const long double y_per_pixel = ((long double)r.y_max - r.y_min) / w.LastRow;
  const long double a = e.X3.ToDouble(), b = e.Y3.ToDouble(), cc = e.X2Y.ToDouble(),
                    d = e.XY2.ToDouble(), ee = e.X2.ToDouble(), f = e.Y2.ToDouble(),
                    g = e.XY.ToDouble(), h = e.X1.ToDouble(), i = e.Y1.ToDouble(),
                    l = e.Const.ToDouble();
  ExpectedPixels expected;
  const int last = row_sweep ? w.LastRow : w.LastColumn;
  for (int k = 0; k <= last; ++k) {
    long double c[4];
    long double root_min, root_per_pixel;
    if (row_sweep) {
      const long double y = r.y_min + k * y_per_pixel;
      c[0] = a, c[1] = cc * y + ee, c[2] = d * y * y + g * y + h,
      c[3] = b * y * y * y + f * y * y + i * y + l;
      root_min = r.x_min, root_per_pixel = x_per_pixel;
    } else {
      const long double x = r.x_min + k * x_per_pixel;
      c[0] = b, c[1] = d * x + f, c[2] = cc * x * x + g * x + i,
      c[3] = a * x * x * x + ee * x * x + h * x + l;
      root_min = r.y_min, root_per_pixel = y_per_pixel;
    }

    std::vector<ReferenceRoot> roots;
    std::vector<long double> margins;
    if (c[0] == 0 && c[1] == 0 && c[2] == 0) {
      // No terms in the unknown: no root, or the whole line when the
      // equation vanishes on it.
      if (c[3] == 0) {
        const int across = row_sweep ? w.LastColumn : w.LastRow;
        for (int p = 0; p <= across; ++p) {
          if (row_sweep) {
            expected.Add({p}, {w.PlotBottom - k});
          } else {
            expected.Add({k}, {p});
          }
        }
      }
    } else {
      roots = ReferenceRealRoots(c[0], c[1], c[2], c[3]);
      for (const ReferenceRoot& root : roots)
        margins.push_back(RootMargin(c, root, root_per_pixel));
      // A turning point where p nearly vanishes: a double root that either
      // computation may see as two close roots or as none.
      for (long double t : ReferenceTurningPoints(c[0], c[1], c[2])) {
        const long double p = ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
        if (std::fabs(p) < 1e-9L * (1 + std::fabs(c[3]))) {
          roots.push_back({t, 0});
          margins.push_back(2);
        }
      }
    }
    for (size_t n = 0; n < roots.size(); ++n) {
      const long double u = (roots[n].value - root_min) / root_per_pixel;
      if (std::fabs(u) > 1e9L) continue;  // far outside the viewport
      const auto positions = plot_test::RoundingCandidates(u, margins[n]);
      if (row_sweep) {
        expected.Add(positions, {w.PlotBottom - k});
      } else {
        std::vector<int64_t> rows;
        for (int64_t up : positions) rows.push_back(w.PlotBottom - up);
        expected.Add({k}, rows);
      }
    }
  }
  return expected;
}

struct SweepRun {
  PixelSet pixels;
  bool all_colour_15 = true;
  bool key_left = false;
  bool row_sweep_done = false;
};

// Frame for the region, viewport cleared (no axes or marks), then one sweep.
// `first_key` is read before the frame when not empty, so that a {during:}
// key of the script arrives while the sweep polls the keyboard.
SweepRun RunSweep(const CubicEquation& e, const Region& r, bool row_sweep,
                  const std::string& keys = "") {
  SweepRun run;
  plot_test::RunInGraphics(kVga640x480, keys, [&] {
    if (!keys.empty()) ReadKey();
    State().Equation = e;
    PlotRegion& region = State().Region;
    region.XMin = r.x_min, region.XMax = r.x_max, region.YMin = r.y_min, region.YMax = r.y_max;
    SetUpPlotFrame();
    ClearViewPort();
    State().RowSweepDone = false;
    if (row_sweep) {
      SweepRows();
    } else {
      SweepColumns();
    }
    run.row_sweep_done = State().RowSweepDone;
    run.key_left = KeyPressed();
    run.pixels = plot_test::ViewportPixels();
    for (const auto& [column, row] : run.pixels) {
      run.all_colour_15 &= plot_test::ScreenPixel(State().PlotWindow.PlotLeft + column,
                                                  State().PlotWindow.PlotTop + row) == 15;
    }
  });
  return run;
}

// ---- Sweeps against the reference.

struct SweepCase {
  const char* name;
  CubicEquation equation;
  Region region;
  bool row_sweep;
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

class SweepAgainstReference : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepAgainstReference, SetsThePixelsOfTheRealRoots) {
  const SweepCase& c = GetParam();
  const SweepRun run = RunSweep(c.equation, c.region, c.row_sweep);
  const ExpectedPixels expected = ExpectedSweep(c.equation, c.region, c.row_sweep);
  ASSERT_FALSE(expected.required.empty());
  // Open pixels are rare: the check is nearly exact.
  EXPECT_LE(expected.optional.size() * 50, expected.required.size()) << expected.optional.size();
  EXPECT_TRUE(plot_test::MatchesExpected(run.pixels, expected, std::string("sweep-") + c.name));
  EXPECT_TRUE(run.all_colour_15);
  EXPECT_EQ(run.row_sweep_done, c.row_sweep);
}

// Fields: X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
INSTANTIATE_TEST_SUITE_P(
    Curves, SweepAgainstReference,
    testing::Values(
        SweepCase{"DefaultCubicColumns", kDefaultCubic, kDefaultRegion, false},
        SweepCase{"DefaultCubicRows", kDefaultCubic, kDefaultRegion, true},
        SweepCase{"DefaultCubicStretchedColumns", kDefaultCubic, {-0.5, 2, -1, 3}, false},
        SweepCase{"DefaultCubicStretchedRows", kDefaultCubic, {-0.5, 2, -1, 3}, true},
        // b = 0: a quadratic in y in every column; a = 0: in x in every row.
        SweepCase{"CircleColumns", {0, 0, 0, 0, 1, 0, 1, 0, 0, -9}, kDefaultRegion, false},
        SweepCase{"CircleRows", {0, 0, 0, 0, 1, 0, 1, 0, 0, -9}, kDefaultRegion, true},
        // y^3 - 4y = x: three branches across the middle columns.
        SweepCase{"ThreeBranchesColumns", {0, 0, 0, 1, 0, 0, 0, -1, -4, 0}, kDefaultRegion, false},
        // x^3 - 3x y^2 = 1 + y: lines in every direction.
        SweepCase{"ThreeAsymptotesRows", {1, -3, 0, 0, 0, 0, 0, 0, -1, -1}, {-3, 3, -2, 2}, true},
        // x^2 - 1 = 0 has no y terms: no root in a column, except the two
        // columns at x = -1 and x = 1 exactly (a step of 1/64 from -4), where
        // the equation vanishes and the whole column is drawn.
        SweepCase{"NoYTermsColumns", {0, 0, 0, 0, 1, 0, 0, 0, 0, -1}, {-4, 3.453125, -4, 6}, false},
        // y^2 - 1 = 0 read as a cubic in x: the rows at y = -1 and y = 1 whole.
        SweepCase{"NoXTermsRows", {0, 0, 0, 0, 0, 0, 1, 0, 0, -1}, {-4, 6, -4, 3.453125}, true}));

// Where a column crosses the curve three times, it gets three pixels.
TEST(SweepColumns, AColumnWithThreeRealRootsGetsThreePixels) {
  const SweepRun run = RunSweep(kDefaultCubic, kDefaultRegion, false);
  const ExpectedPixels expected = ExpectedSweep(kDefaultCubic, kDefaultRegion, false);
  int columns_with_three = 0;
  for (int column = 0; column <= State().PlotWindow.LastColumn; ++column) {
    PixelSet wanted, got;
    bool open = false;
    for (const auto& p : expected.required)
      if (p.first == column) wanted.insert(p);
    for (const auto& p : expected.optional) open |= p.first == column;
    for (const auto& p : run.pixels)
      if (p.first == column) got.insert(p);
    if (wanted.size() != 3 || open) continue;
    ++columns_with_three;
    EXPECT_EQ(got, wanted) << "column " << column;
  }
  EXPECT_GT(columns_with_three, 10);
}

// No visible term of a sweep can be beyond the Real range here, but far
// roots are: they are skipped without harm.
TEST(SweepColumns, RootsFarOutsideTheRegionSetNoPixel) {
  // y = 1e30 x^2 + 1e20: in every column a root far above the viewport.
  const CubicEquation far{0, 0, 0, 0, 1e30, 0, 0, 0, -1, 1e20};
  const SweepRun run = RunSweep(far, kDefaultRegion, false);
  EXPECT_TRUE(run.pixels.empty());
}

// A column where a term leaves the Real range still gets its root, from the
// sound computation: 1e37 x^3 - 1e37 y^3 = 0 is the line y = x, and its
// constant term 1e37 x^3 is beyond the Real range for |x| above about 2.57.
// There the line's pixel is the only one; elsewhere the closed form draws
// its roots, each within a pixel of the line (near x = 0 it takes y = x for
// a double root and draws the two roots it gives beside the line's pixel).
TEST(SweepColumns, ColumnsWithATermBeyondTheRealRangeGetTheirRoots) {
  const CubicEquation huge{1e37, 0, 0, -1e37, 0, 0, 0, 0, 0, 0};
  const Region region{-5, 5, -4, 6};
  const SweepRun run = RunSweep(huge, region, false);
  int beyond_range = 0;
  for (int column = 0; column <= State().PlotWindow.LastColumn; ++column) {
    SCOPED_TRACE(testing::Message() << "column " << column);
    const long double x = region.x_min + column * (region.x_max - region.x_min) / 477.0L;
    // y = x lies column - 47.7 rows above YMin, well away from a half.
    const int row = State().PlotWindow.PlotBottom - static_cast<int>(std::lround(column - 47.7));
    std::vector<int> rows;
    for (const auto& [c, r] : run.pixels)
      if (c == column) rows.push_back(r);
    if (row < 0 || row > State().PlotWindow.LastRow) {
      EXPECT_TRUE(rows.empty());
    } else if (1e37L * std::fabs(x * x * x) > 1.7015e38L) {
      ++beyond_range;
      EXPECT_EQ(rows, std::vector<int>{row});
    } else {
      ASSERT_FALSE(rows.empty());
      for (int r : rows) EXPECT_LE(std::abs(r - row), 1);
    }
  }
  EXPECT_GT(beyond_range, 150);
}

// ---- Keys during a sweep.

struct KeyCase {
  const char* name;
  bool row_sweep;
  std::string keys;
  int lines_drawn;  // lines swept before Esc stops the sweep; -1: not stopped
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// The pixels that the first `lines` columns (rows) of a sweep set.
PixelSet FirstLines(const PixelSet& pixels, bool row_sweep, int lines) {
  PixelSet first;
  for (const auto& p : pixels) {
    // Row m of the row sweep is drawn on viewport row PlotBottom - m.
    const int line = row_sweep ? State().PlotWindow.PlotBottom - p.second : p.first;
    if (line < lines) first.insert(p);
  }
  return first;
}

class KeysDuringSweep : public testing::TestWithParam<KeyCase> {};

// The keyboard is polled once before every column or row: one key is read
// there, Esc stops the sweep and any other key is consumed.
TEST_P(KeysDuringSweep, EscStopsOtherKeysAreConsumed) {
  const KeyCase& c = GetParam();
  const SweepRun full = RunSweep(kDefaultCubic, kDefaultRegion, c.row_sweep);
  const SweepRun keyed = RunSweep(kDefaultCubic, kDefaultRegion, c.row_sweep, c.keys);
  ASSERT_FALSE(full.pixels.empty());
  EXPECT_FALSE(keyed.key_left) << "the key was left for the caller";
  if (c.lines_drawn >= 0) {
    const PixelSet expected = FirstLines(full.pixels, c.row_sweep, c.lines_drawn);
    if (c.lines_drawn > 0) {
      ASSERT_FALSE(expected.empty()) << "the first lines set no pixel";
    }
    EXPECT_EQ(keyed.pixels, expected);
    EXPECT_FALSE(keyed.row_sweep_done);
  } else {
    EXPECT_EQ(keyed.pixels, full.pixels);
    EXPECT_EQ(keyed.row_sweep_done, c.row_sweep);
  }
}

// A key read first, then `n` letters and Esc, each typed during the sweep.
std::string KeysThenEsc(int n) {
  std::string keys = "a";
  for (int i = 0; i < n; ++i) keys += "{during:x}";
  return keys + "{during:Esc}";
}

// Each {during:} key comes once the key before it has been read, so the
// n-th key typed meets the poll of line n - 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysDuringSweep,
    testing::Values(KeyCase{"EscStopsColumns", false, "a{during:Esc}", 0},
                    KeyCase{"EscStopsRows", true, "a{during:Esc}", 0},
                    KeyCase{"EscAfterThreeKeysStopsColumns", false,
                            "a{during:x}{during:y}{during:z}{during:Esc}", 3},
                    KeyCase{"EscAfterManyKeysStopsRows", true, KeysThenEsc(200), 200},
                    KeyCase{"LetterIgnoredByColumns", false, "a{during:x}", -1},
                    KeyCase{"LetterIgnoredByRows", true, "a{during:x}", -1},
                    KeyCase{"EnterIgnoredByRows", true, "a{during:Enter}", -1},
                    KeyCase{"FunctionKeyIgnoredByColumns", false, "a{during:F1}", -1}));

}  // namespace

}  // namespace velmora::program
