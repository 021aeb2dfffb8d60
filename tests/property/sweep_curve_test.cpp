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

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "graphics/graph_config.h"
#include "graphics/graphic_options.h"
#include "numeric/complex.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "plot/plot_frame.h"
#include "screen/screen_kit.h"
#include "shell/equation.h"
#include "shell/shell.h"
#include "support/case_name.h"
#include "support/exact_curve.h"
#include "support/plot_machine.h"

namespace {

using exact_test::Cubic;
using exact_test::PixelSet;
using exact_test::Rational;

struct SweepCase {
  std::string what;
  const char* adapter;  // velmora's --adapter name
  // The keys from the start to the plot's S, without the 4.
  std::string keys;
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
  const PlotWindowRecord w = PlotWindow;
  const Real x_min = XMin, x_max = XMax, y_min = YMin, y_max = YMax;
  const bool axes = DrawAxes;
  const CubicEquation& e = Equation;
  shown.cubic = {Exact(e.X3), Exact(e.XY2), Exact(e.X2Y), Exact(e.Y3), Exact(e.X2),
                 Exact(e.XY), Exact(e.Y2),  Exact(e.X1),  Exact(e.Y1), Exact(e.Const)};
  // Column k at XMin + k XPerPixel; viewport row r at YMin + (PlotBottom - r) YPerPixel.
  const Rational dx = Exact(w.XPerPixel), dy = Exact(w.YPerPixel);
  shown.mapping = {
      Exact(x_min),      dx, Exact(y_min) + w.PlotBottom * dy, dy, int(w.LastColumn) + 1,
      int(w.LastRow) + 1};
  shown.aspect = ASPECT.ToDouble();
  // The frame alone, for the same region and axes setting.
  config.key_script = "{Enter}";
  vpc::RunMachine(config, [&] {
    InitScreenKit();
    InitNumericConstants();
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    TitleSequence();
    XMin = x_min, XMax = x_max, YMin = y_min, YMax = y_max;
    DrawAxes = axes;
    SetUpPlotFrame();
    shown.frame = plot_test::ViewportPixels();
  });
  return shown;
}

// The column sweep after S and the whole picture after 4, each against the
// exact curve; true when both agree fully.
testing::AssertionResult SweepsDrawTheExactCurve(const SweepCase& c) {
  const Shown columns = RunSweeps(c, false), complete = RunSweeps(c, true);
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

std::string BinaryFraction(std::mt19937& random, int max_numerator, int min_shift, int max_shift) {
  const int n = std::uniform_int_distribution<int>(-max_numerator, max_numerator)(random);
  const int k = std::uniform_int_distribution<int>(min_shift, max_shift)(random);
  const Rational value = k >= 0 ? Rational(n, boost::multiprecision::cpp_int(1) << k)
                                : Rational(n * (boost::multiprecision::cpp_int(1) << -k));
  // A binary fraction is a decimal of as many digits after the point.
  std::string text = exact_test::DecimalText(value, 40);
  EXPECT_EQ(exact_test::DecimalRational(text), value) << text;
  return text;
}

std::string PowerOfTwoText(int e) {
  return exact_test::DecimalText(e >= 0 ? Rational(boost::multiprecision::cpp_int(1) << e)
                                        : Rational(1, boost::multiprecision::cpp_int(1) << -e),
                                 40);
}

SweepCase RandomCase(std::mt19937& random, int index, const char* adapter) {
  SweepCase c;
  c.adapter = adapter;
  const std::string y3 = BinaryFraction(random, 40, 0, 6);
  const std::string constant = BinaryFraction(random, 400, 0, 8);
  c.keys = "{Enter}" + y3 + "{Enter}" + constant + "{Enter}S";
  std::string where;
  if (std::uniform_int_distribution<int>(0, 1)(random)) {
    // A neighbourhood: centre in [-3, 3], radius 2^-e with e from -2 to 16.
    const std::string cx = BinaryFraction(random, 48, 4, 4), cy = BinaryFraction(random, 48, 4, 4);
    const std::string radius = PowerOfTwoText(-std::uniform_int_distribution<int>(-2, 16)(random));
    c.keys += "2" + cx + "{Enter}" + cy + "{Enter}" + radius + "{Enter}";
    where = "neighbourhood (" + cx + ", " + cy + ") radius " + radius;
  } else {
    // Ranges: half widths 2^ex and 2^ey, each from 2^-12 to 2^3.
    const Rational cx = exact_test::DecimalRational(BinaryFraction(random, 48, 4, 4));
    const Rational cy = exact_test::DecimalRational(BinaryFraction(random, 48, 4, 4));
    const int ex = std::uniform_int_distribution<int>(-12, 3)(random);
    const int ey = std::uniform_int_distribution<int>(-12, 3)(random);
    const Rational hx = exact_test::DecimalRational(PowerOfTwoText(ex));
    const Rational hy = exact_test::DecimalRational(PowerOfTwoText(ey));
    const std::vector<Rational> bounds = {cx - hx, cx + hx, cy - hy, cy + hy};
    c.keys += "3";
    for (const Rational& b : bounds) c.keys += exact_test::DecimalText(b, 40) + "{Enter}";
    where = "ranges 2^" + std::to_string(ex) + " by 2^" + std::to_string(ey) + " around (" +
            exact_test::FractionText(cx) + ", " + exact_test::FractionText(cy) + ")";
  }
  c.keys += "S";
  c.what = "case " + std::to_string(index) + " on " + adapter + ": y^3 " + y3 + ", constant " +
           constant + ", " + where;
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
