// SPDX-License-Identifier: GPL-3.0-or-later
// velmora's own sweeps against the exact curve, driven as a user drives
// them: the y^3 coefficient and the constant typed on the coefficient
// screen, the region chosen as a neighbourhood or as ranges, the plot drawn
// with S (the column sweep) and completed with 4 (the row sweep). After S
// every drawn pixel lies within a pixel of the exact curve and every pixel
// where the exact curve crosses a column's own line has a drawn pixel within
// one; after 4 the picture agrees with the whole exact curve to within one
// pixel both ways (support/exact_curve.h). The numbers are those velmora
// holds (its Real values), the mapping is the plot's own, and what the plot
// frame draws inside the viewport (axes, scale marks) is not the curve's.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "numeric/complex.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "program/graphics/graph_config.h"
#include "program/graphics/graphic_options.h"
#include "program/plot/plot_frame.h"
#include "program/screen/screen_kit.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/case_name.h"
#include "support/exact_curve.h"
#include "support/plot_machine.h"

namespace velmora::program {

namespace {

using exact_test::Cubic;
using exact_test::PixelSet;
using exact_test::Rational;

struct SweepCase {
  std::string what;
  const char* adapter;  // velmora's --adapter name
  // The keys from the start to the plot's S, without the 4.
  std::string keys;
  // XMIN, XMAX, YMIN, YMAX that the keys set, when known.
  std::vector<Rational> region = {};
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.what << ": " << c.keys; }

vpc::Adapter AdapterNamed(const char* name) {
  const vpc::CommandLine line = vpc::ParseCommandLine({"--adapter", name});
  EXPECT_EQ(line.action, vpc::CommandLine::Action::kRun) << line.error;
  return line.config.adapter;
}

// What a run left: the viewport's pixels, what the frame alone draws there,
// the plot's mapping and the cubic, each as velmora holds it.
struct Shown {
  PixelSet pixels, frame;
  exact_test::PixelMapping mapping;
  Cubic cubic;
  std::vector<Rational> region;  // XMIN, XMAX, YMIN, YMAX
  double aspect;
};

Rational Exact(Real value) { return exact_test::RationalOfDouble(value.ToDouble()); }

Shown RunSweeps(const SweepCase& c, bool complete) {
  Shown shown{};
  vpc::MachineConfig config;
  config.headless = true;
  config.adapter = AdapterNamed(c.adapter);
  config.key_script = c.keys + (complete ? "4" : "");
  vpc::RunMachine(config, RunVelmora);
  shown.pixels = plot_test::ViewportPixels();
  const PlotWindowRecord w = State().PlotWindow;
  const Real x_min = State().Region.XMin, x_max = State().Region.XMax, y_min = State().Region.YMin,
             y_max = State().Region.YMax;
  const bool axes = State().DrawAxes;
  const CubicEquation& e = State().Equation;
  shown.cubic = {Exact(e.X3), Exact(e.XY2), Exact(e.X2Y), Exact(e.Y3), Exact(e.X2),
                 Exact(e.XY), Exact(e.Y2),  Exact(e.X1),  Exact(e.Y1), Exact(e.Const)};
  // Column k at XMin + k XPerPixel; viewport row r at YMin + (PlotBottom - r) YPerPixel.
  const Rational dx = Exact(w.XPerPixel), dy = Exact(w.YPerPixel);
  shown.mapping = {
      Exact(x_min),      dx, Exact(y_min) + w.PlotBottom * dy, dy, int(w.LastColumn) + 1,
      int(w.LastRow) + 1};
  shown.aspect = State().Graphics.ASPECT.ToDouble();
  shown.region = {Exact(x_min), Exact(x_max), Exact(y_min), Exact(y_max)};
  // The frame alone, for the same region and axes setting.
  config.key_script = "{Enter}";
  vpc::RunMachine(config, [&] {
    InitScreenKit();
    InitNumericConstants();
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    TitleSequence();
    PlotRegion& region = State().Region;
    region.XMin = x_min, region.XMax = x_max, region.YMin = y_min, region.YMax = y_max;
    State().DrawAxes = axes;
    SetUpPlotFrame();
    shown.frame = plot_test::ViewportPixels();
  });
  return shown;
}

// The column sweep after S and the whole picture after 4, each against the
// exact curve; true when both agree fully.
testing::AssertionResult SweepsDrawTheExactCurve(const SweepCase& c) {
  const Shown columns = RunSweeps(c, false), complete = RunSweeps(c, true);
  if (!c.region.empty() && complete.region != c.region) {
    return testing::AssertionFailure() << c.what << ": the keys did not set the region";
  }
  const PixelSet exact = exact_test::ExactCurvePixels(complete.cubic, complete.mapping);
  const PixelSet on_columns = exact_test::ExactColumnPixels(columns.cubic, columns.mapping);
  // After S: recall against the columns' own roots, precision against the curve.
  const exact_test::Agreement s = exact_test::Compare(columns.pixels, on_columns, columns.frame);
  const exact_test::Agreement s_curve = exact_test::Compare(columns.pixels, exact, columns.frame);
  const exact_test::Agreement full = exact_test::Compare(complete.pixels, exact, complete.frame);
  if (s.missed.empty() && s_curve.stray.empty() && full.missed.empty() && full.stray.empty()) {
    return testing::AssertionSuccess();
  }
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << c.what << ": velmora --adapter " << c.adapter << " --keys '" << c.keys << "'"
          << " (ASPECT " << complete.aspect << ", viewport " << complete.mapping.width << "x"
          << complete.mapping.height << ")";
  if (!s.missed.empty() || !s_curve.stray.empty()) {
    failure << "\n  after S, the columns' roots: " << s.Describe()
            << "\n  after S, the curve: " << s_curve.Describe();
  }
  if (!full.missed.empty() || !full.stray.empty()) failure << "\n  after 4: " << full.Describe();
  return failure;
}

// ---- Random cases: binary fractions, which velmora's numbers hold exactly.

Rational PowerOfTwo(int e) {
  const boost::multiprecision::cpp_int p = boost::multiprecision::cpp_int(1) << std::abs(e);
  return e >= 0 ? Rational(p) : Rational(1, p);
}

// n / 2^k with |n| <= max_numerator and k from min_shift to max_shift.
Rational BinaryFraction(std::mt19937& random, int max_numerator, int min_shift, int max_shift) {
  const int n = std::uniform_int_distribution<int>(-max_numerator, max_numerator)(random);
  return n * PowerOfTwo(-std::uniform_int_distribution<int>(min_shift, max_shift)(random));
}

// The text a user types for a binary fraction: all its digits.
std::string Typed(const Rational& value) {
  const std::string text = exact_test::DecimalText(value, 40);
  EXPECT_EQ(exact_test::DecimalRational(text), value) << text;
  return text;
}

// A point of the start-up cubic with y^3 coefficient y3 and constant term
// `constant` near the line x = x, its y rounded to a multiple of 2^-28 (so
// that the curve passes within about 2^-28 of it); false when the line
// meets no point of the curve in [-16, 16].
bool PointNear(const Rational& y3, const Rational& constant, const Rational& x, Rational& y) {
  const double b = y3.convert_to<double>(), xd = x.convert_to<double>();
  const double c = constant.convert_to<double>();
  // x^3 + 3xy^2 - 2x^2y + b y^3 + 4x^2 + 2xy - 6x + y + c, as a cubic in y.
  auto f = [&](double v) {
    return ((b * v + 3 * xd) * v + (-2 * xd * xd + 2 * xd + 1)) * v +
           (xd * xd * xd + 4 * xd * xd - 6 * xd + c);
  };
  for (double lo = -16; lo < 16; lo += 1.0 / 16) {
    double hi = lo + 1.0 / 16, a = lo;
    if ((f(a) > 0) == (f(hi) > 0)) continue;
    for (int step = 0; step < 80; ++step) {
      const double mid = (a + hi) / 2;
      ((f(mid) > 0) == (f(a) > 0) ? a : hi) = mid;
    }
    y = Rational(static_cast<long long>(std::llround(std::ldexp(a, 28)))) * PowerOfTwo(-28);
    return true;
  }
  return false;
}

SweepCase RandomCase(std::mt19937& random, int index, const char* adapter) {
  SweepCase c;
  c.adapter = adapter;
  const Rational y3 = BinaryFraction(random, 40, 0, 6);
  const Rational constant = BinaryFraction(random, 400, 0, 8);
  c.keys = "{Enter}" + Typed(y3) + "{Enter}" + Typed(constant) + "{Enter}S";
  // Centred on a point of the curve.
  Rational cx, cy;
  do {
    cx = BinaryFraction(random, 48, 4, 4);
  } while (!PointNear(y3, constant, cx, cy));
  std::string where;
  if (std::uniform_int_distribution<int>(0, 1)(random)) {
    // A neighbourhood of radius 2^-e, e from -2 to 20.
    const Rational radius = PowerOfTwo(-std::uniform_int_distribution<int>(-2, 20)(random));
    c.keys += "2" + Typed(cx) + "{Enter}" + Typed(cy) + "{Enter}" + Typed(radius) + "{Enter}";
    c.region = {cx - radius, cx + radius, cy - radius, cy + radius};
    where = "neighbourhood radius " + Typed(radius);
  } else {
    // Ranges: half widths 2^ex and 2^ey, each from 2^-20 to 2^2.
    const int ex = std::uniform_int_distribution<int>(-20, 2)(random);
    const int ey = std::uniform_int_distribution<int>(-20, 2)(random);
    c.region = {cx - PowerOfTwo(ex), cx + PowerOfTwo(ex), cy - PowerOfTwo(ey), cy + PowerOfTwo(ey)};
    c.keys += "3";
    for (const Rational& bound : c.region) c.keys += Typed(bound) + "{Enter}";
    where = "ranges 2^" + std::to_string(ex) + " by 2^" + std::to_string(ey);
  }
  c.keys += "S";
  c.what = "case " + std::to_string(index) + " on " + adapter + ": y^3 " + Typed(y3) +
           ", constant " + Typed(constant) + ", " + where + " around (" +
           exact_test::FractionText(cx) + ", " + exact_test::FractionText(cy) + ")";
  return c;
}

constexpr unsigned kSeed = 20261227;

// Two adapters whose pixels are not square in their start-up modes.
class RandomSweeps : public testing::TestWithParam<const char*> {};

TEST_P(RandomSweeps, DrawTheExactCurve) {
  std::mt19937 random(kSeed);
  const int count = exact_test::CaseCount(5);
  int agreed = 0;
  for (int n = 0; n < count; ++n) {
    const SweepCase c = RandomCase(random, n, GetParam());
    const testing::AssertionResult agrees = SweepsDrawTheExactCurve(c);
    agreed += bool(agrees);
    EXPECT_TRUE(agrees) << "seed " << kSeed;
  }
  std::cout << "[ sweeps ] " << GetParam() << ": " << agreed << " of " << count
            << " agree with the exact curve\n";
}

INSTANTIATE_TEST_SUITE_P(NarrowPixels, RandomSweeps, testing::Values("cga", "ega"),
                         [](const auto& info) { return CaseName(info.param); });

TEST(SweepPixels, AreNotSquareOnTheRandomCasesAdapters) {
  for (const char* adapter : {"cga", "ega"}) {
    EXPECT_NE(
        RunSweeps({"", adapter, "{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S"}, false).aspect,
        1.0)
        << adapter;
  }
}

// ---- The named pictures.

class NamedSweeps : public testing::TestWithParam<SweepCase> {};

TEST_P(NamedSweeps, DrawTheExactCurve) { EXPECT_TRUE(SweepsDrawTheExactCurve(GetParam())); }

INSTANTIATE_TEST_SUITE_P(
    WentWrongOnce, NamedSweeps,
    testing::Values(
        // The start-up cubic over unequal ranges: x 0.01 wide, y 1e-4.
        SweepCase{
            "unequal_ranges", "vga",
            "{Enter}{Enter}{Enter}S3-0.9956{Enter}-0.9856{Enter}1.16205{Enter}1.16215{Enter}S"},
        // An oval smaller than a pixel at the centre of the neighbourhood.
        SweepCase{"sub_pixel_oval_at_the_centre", "vga",
                  "{Enter}-0.25{Enter}2.24242027738085{Enter}S20.55855596426705358{Enter}-0."
                  "40823953421830453{Enter}0.001{Enter}S"}),
    NameByWhat());

}  // namespace

}  // namespace velmora::program
