// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot --screen draws the true curve or refuses: for cubics whose
// coefficients velmora's numbers hold exactly, the pixels inside the plot
// viewport agree with the exact curve (support/exact_curve.h) to within one
// pixel both ways, in the plot's own mapping, on a square screen (VGA) and
// on screens whose pixels are not square (ASPECT not 1); for cubics with
// singular points of every kind at points no binary fraction holds, seen
// from half sides down to 1e-8, the same (their border pixels left out of
// the recall, where velmora clips); a cubic whose
// coefficients lie beyond those numbers is refused with exit code 2 and a
// message that names the coefficient, never drawn as another curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "numeric/complex.h"
#include "platform/display/png_file.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "program/graphics/graph_config.h"
#include "program/graphics/graphic_options.h"
#include "program/plot/plot_frame.h"
#include "program/screen/real_io.h"
#include "program/screen/screen_kit.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/case_name.h"
#include "support/exact_curve.h"
#include "support/headless_run.h"
#include "support/subprocess.h"

namespace velmora::program {

namespace {

using exact_test::Cubic;
using exact_test::PixelSet;
using exact_test::Rational;

struct ScreenCase {
  std::string what;
  std::string equation;
  Cubic cubic;
  std::string screen;  // ADAPTER or ADAPTER:MODE
  // --region XMIN,XMAX,YMIN,YMAX; empty for the default -5,5,-5,5.
  std::vector<std::string> region;
  // The exact pixels on the viewport's border left out of the recall: for
  // cubics velmora's numbers do not hold exactly, whose roots on the border
  // velmora's sweeps may clip.
  bool border_left_out = false;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.what; }

std::vector<std::string> Arguments(const ScreenCase& c, const std::string& out) {
  std::vector<std::string> args = {c.equation, "--no-axes", "-o", out, "--screen", c.screen};
  const std::vector<std::string> region = exact_test::RegionArguments(c.region);
  args.insert(args.end(), region.begin(), region.end());
  return args;
}

std::string CommandLine(const ScreenCase& c) {
  return exact_test::PlotCommandText(Arguments(c, "plot.png"));
}

// The plot viewport on the screen and its mapping, as the program lays out
// the plot frame for the case's screen and region.
struct Plot {
  PlotWindowRecord window;
  exact_test::PixelMapping mapping;
  double aspect;
  // What the plot frame draws inside the viewport before any curve: the
  // scale marks.
  PixelSet frame;
};

Plot PlotOf(const ScreenCase& c) {
  const size_t colon = c.screen.find(':');
  const std::string adapter = c.screen.substr(0, colon);
  const std::string entry = colon == std::string::npos ? "" : c.screen.substr(colon + 1);
  vpc::MachineConfig config;
  config.headless = true;
  const vpc::CommandLine line = vpc::ParseCommandLine({"--adapter", adapter});
  EXPECT_EQ(line.action, vpc::CommandLine::Action::kRun) << line.error;
  config.adapter = line.config.adapter;
  config.key_script = "{Enter}" + entry;
  const std::vector<std::string> texts =
      c.region.empty() ? std::vector<std::string>{"-5", "5", "-5", "5"} : c.region;
  Plot plot{};
  vpc::RunMachine(config, [&] {
    InitScreenKit();
    InitNumericConstants();
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    TitleSequence();
    if (!entry.empty() && State().Graphics.DetectedDriver != HercMono) ResolutionMenu();
    Real* bounds[4] = {&State().Region.XMin, &State().Region.XMax, &State().Region.YMin,
                       &State().Region.YMax};
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(TextToReal(texts[k], *bounds[k])) << texts[k];
    State().DrawAxes = false;  // as --no-axes asks
    SetUpPlotFrame();
    plot.frame = plot_test::ViewportPixels();
    const PlotWindowRecord& w = State().PlotWindow;
    plot.window = w;
    plot.aspect = State().Graphics.ASPECT.ToDouble();
    // Column k at XMin + k XPerPixel; viewport row r at YMin + (PlotBottom - r) YPerPixel.
    const Rational dx = exact_test::RationalOfDouble(w.XPerPixel.ToDouble());
    const Rational dy = exact_test::RationalOfDouble(w.YPerPixel.ToDouble());
    plot.mapping = {
        exact_test::RationalOfDouble(State().Region.XMin.ToDouble()),
        dx,
        exact_test::RationalOfDouble(State().Region.YMin.ToDouble()) + w.PlotBottom * dy,
        dy,
        int(w.LastColumn) + 1,
        int(w.LastRow) + 1};
  });
  return plot;
}

// The viewport pixels that are not black: the sweeps' pixels and the facts'.
PixelSet ViewportPixels(const vpc::RgbImage& image, const PlotWindowRecord& w) {
  PixelSet pixels;
  for (int r = 0; r <= w.LastRow; ++r) {
    for (int k = 0; k <= w.LastColumn; ++k) {
      if (!(image.At(w.PlotLeft + k, w.PlotTop + r) == vpc::Rgb{0, 0, 0})) pixels.insert({k, r});
    }
  }
  return pixels;
}

enum class Outcome { kAgrees, kRefused, kWrong };

// Draws the case: kRefused for exit code 2 with a message naming a
// coefficient, kAgrees for a picture of the exact curve, kWrong (with the
// failure reported) otherwise.
Outcome DrawCase(const ScreenCase& c) {
  testing_vpc::TempWorkDir work;
  const std::string png = work.path() + "/plot.png";
  const auto run = testing_vpc::RunProcess(VELMORA_PLOT_BINARY, Arguments(c, png));
  if (run.exit_code == 2) {
    const bool one_line = std::count(run.err.begin(), run.err.end(), '\n') == 1;
    const bool named = run.err.find("coefficient") != std::string::npos;
    EXPECT_TRUE(named && one_line)
        << c.what << ": " << CommandLine(c)
        << " refused in other than one line naming a coefficient: " << run.err;
    return named && one_line ? Outcome::kRefused : Outcome::kWrong;
  }
  if (run.exit_code != 0) {
    ADD_FAILURE() << c.what << ": " << CommandLine(c) << " ended with " << run.exit_code << ": "
                  << run.err;
    return Outcome::kWrong;
  }
  std::string error;
  const auto image = vpc::ReadPng(png, error);
  if (!image) {
    ADD_FAILURE() << error;
    return Outcome::kWrong;
  }
  const Plot plot = PlotOf(c);
  const PixelSet drawn = ViewportPixels(*image, plot.window);
  const exact_test::Tolerance tolerance =
      c.border_left_out ? exact_test::Tolerance{1, plot.mapping.width, plot.mapping.height}
                        : exact_test::Tolerance{};
  const exact_test::Agreement a = exact_test::Compare(
      drawn, exact_test::ExactCurvePixels(c.cubic, plot.mapping), plot.frame, tolerance);
  if (a.missed.empty() && a.stray.empty()) return Outcome::kAgrees;
  ADD_FAILURE() << c.what << ": " << CommandLine(c) << " (ASPECT " << plot.aspect << ", viewport "
                << plot.window.LastColumn + 1 << "x" << plot.window.LastRow + 1 << ")\n  "
                << a.Describe();
  return Outcome::kWrong;
}

// ---- Random cases: coefficients that velmora's numbers hold exactly.

// A binary fraction n / 2^k with a short numerator.
Rational RandomBinaryFraction(std::mt19937& random, int max_numerator, int max_shift) {
  const int n = std::uniform_int_distribution<int>(-max_numerator, max_numerator)(random);
  const int k = std::uniform_int_distribution<int>(0, max_shift)(random);
  return Rational(n, boost::multiprecision::cpp_int(1) << k);
}

Rational PowerOfTwo(int e) {
  const boost::multiprecision::cpp_int p = boost::multiprecision::cpp_int(1) << std::abs(e);
  return e >= 0 ? Rational(p) : Rational(1, p);
}

// A decimal text that is exactly `value` (a binary fraction).
std::string ExactDecimal(const Rational& value) {
  const std::string text = exact_test::DecimalText(value, 60);
  EXPECT_EQ(exact_test::DecimalRational(text), value) << text;
  return text;
}

// Whether velmora's numbers hold the coefficient: 0, or a binary fraction
// with at most 40 significant bits, at least 2^-33 (velmora stores numbers
// below 1e-10 as 0) and below 2^126 (its largest is about 1.7e38).
bool RealHolds(const Rational& c) {
  if (c == 0) return true;
  boost::multiprecision::cpp_int n = abs(numerator(c));
  const boost::multiprecision::cpp_int d = denominator(c);
  if ((d & (d - 1)) != 0) return false;
  while ((n & 1) == 0) n >>= 1;
  const Rational magnitude = abs(c);
  return msb(n) < 40 && magnitude >= PowerOfTwo(-33) && magnitude < PowerOfTwo(126);
}

ScreenCase RandomCase(std::mt19937& random, int index, const std::string& screen) {
  ScreenCase c;
  c.screen = screen;
  // A cubic through the binary point (a, b), all coefficients scaled by 2^e.
  const Rational a = RandomBinaryFraction(random, 40, 4), b = RandomBinaryFraction(random, 40, 4);
  Cubic near_origin;
  for (Rational& k : near_origin) k = RandomBinaryFraction(random, 6, 2);
  near_origin[9] = 0;
  if (near_origin[0] == 0 && near_origin[3] == 0) near_origin[3] = 1;
  Cubic cubic = exact_test::MovedTo(near_origin, a, b);
  const int e = std::uniform_int_distribution<int>(-40, 130)(random);
  for (Rational& k : cubic) k *= PowerOfTwo(e);
  c.cubic = cubic;
  c.equation = exact_test::EquationText(cubic);
  // Half ranges 2^ex by 2^ey around (a, b): ex, ey from -16 to 4.
  const int ex = std::uniform_int_distribution<int>(-16, 4)(random);
  const int ey = std::uniform_int_distribution<int>(-16, 4)(random);
  c.region = {ExactDecimal(a - PowerOfTwo(ex)), ExactDecimal(a + PowerOfTwo(ex)),
              ExactDecimal(b - PowerOfTwo(ey)), ExactDecimal(b + PowerOfTwo(ey))};
  c.what = "case " + std::to_string(index) + " on " + screen + ": through (" +
           exact_test::FractionText(a) + ", " + exact_test::FractionText(b) + "), half ranges 2^" +
           std::to_string(ex) + " by 2^" + std::to_string(ey) + ", coefficients x 2^" +
           std::to_string(e);
  return c;
}

// `value` rounded down to 12 decimals, as a decimal text.
std::string TwelveDecimalsBelow(const Rational& value) {
  const boost::multiprecision::cpp_int scale("1000000000000");
  const boost::multiprecision::cpp_int n = numerator(value) * scale, d = denominator(value);
  boost::multiprecision::cpp_int units = n / d;
  if (units * d > n) --units;
  return ExactDecimal(Rational(units, scale));
}

// A cubic with a singular point of every kind, or an ordinary point, at a
// point whose coordinates are no binary fractions (figure/exact_curve.h),
// its coefficients (no binary fractions either) scaled by 1e-100, 1 or
// 1e100; the region that point to 12 decimals, of half side 10^-z for z
// from 1 to 8, off it by up to half the half side. Every third case is
// unscaled and seen from 10^-1 or 10^-2, where velmora's 40-bit numbers
// still draw the curve on VGA: velmora refuses, rightly, the views where
// its rounded coefficients would move the curve by more than a pixel.
ScreenCase RandomSingularCase(std::mt19937& random, int index, const std::string& screen) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const exact_test::PointKind kind = exact_test::kPointKinds[pick(0, 5)];
  const Rational a = exact_test::RandomNonBinaryPoint(random);
  const Rational b = exact_test::RandomNonBinaryPoint(random);
  const Cubic at_origin = exact_test::CubicWithPointAtOrigin(kind, random);
  const bool wide = index % 3 == 0;
  const int scale = wide ? 0 : 100 * pick(-1, 1);
  ScreenCase c;
  c.screen = screen;
  c.border_left_out = true;
  c.cubic = exact_test::MovedTo(at_origin, a, b);
  for (Rational& k : c.cubic) k *= exact_test::PowerOfTen(scale);
  c.equation = exact_test::MovedEquationText(at_origin, a, b, "1e" + std::to_string(scale));
  const int zoom = wide ? pick(1, 2) : pick(1, 8);
  const Rational half = exact_test::PowerOfTen(-zoom);
  for (const Rational& at : {a, b}) {
    const Rational centre = at + Rational(pick(-2, 2), 4) * half;
    c.region.push_back(TwelveDecimalsBelow(centre - half));
    c.region.push_back(TwelveDecimalsBelow(centre + half));
  }
  c.what = "singular case " + std::to_string(index) + " on " + screen + ": " +
           exact_test::PointKindName(kind) + " at (" + exact_test::FractionText(a) + ", " +
           exact_test::FractionText(b) + "), half side 1e-" + std::to_string(zoom) +
           ", coefficients x 1e" + std::to_string(scale);
  return c;
}

constexpr unsigned kSeed = 20261226;

class RandomScreens : public testing::TestWithParam<const char*> {};

TEST_P(RandomScreens, DrawTheExactCurveOrRefuse) {
  // Another seed for each screen, so that each meets other cubics.
  unsigned seed = kSeed;
  for (const char* ch = GetParam(); *ch; ++ch) seed += unsigned(*ch);
  std::mt19937 random(seed);
  const int count = exact_test::CaseCount(5);
  int agreed = 0, refused = 0;
  for (int n = 0; n < count; ++n) {
    const ScreenCase c = RandomCase(random, n, GetParam());
    bool holds = true;
    for (const Rational& k : c.cubic) holds = holds && RealHolds(k);
    const Outcome outcome = DrawCase(c);
    agreed += outcome == Outcome::kAgrees;
    refused += outcome == Outcome::kRefused;
    // velmora's numbers hold these coefficients: nothing to refuse.
    if (holds) {
      EXPECT_NE(outcome, Outcome::kRefused) << c.what << " (seed " << seed << ")";
    }
    if (outcome == Outcome::kWrong) ADD_FAILURE() << "seed " << seed;
  }
  std::cout << "[ screens ] " << GetParam() << ": " << agreed << " of " << count
            << " agree with the exact curve, " << refused << " refused\n";
  // Then cubics with singular points at points no binary fraction holds.
  const int singular_count = exact_test::CaseCount(3);
  int singular_agreed = 0;
  for (int n = 0; n < singular_count; ++n) {
    const ScreenCase c = RandomSingularCase(random, n, GetParam());
    const Outcome outcome = DrawCase(c);
    singular_agreed += outcome == Outcome::kAgrees;
    if (outcome == Outcome::kWrong) ADD_FAILURE() << "seed " << seed;
  }
  std::cout << "[ screens ] " << GetParam() << ": " << singular_agreed << " of " << singular_count
            << " cubics with singular points agree with the exact curve, the others refused\n";
  // Every third is unscaled and wide: on VGA, within velmora's numbers, so
  // one at least is drawn (the coarser screens refuse more).
  if (std::string(GetParam()) == "vga") {
    EXPECT_GT(singular_agreed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(SquareAndNarrowPixels, RandomScreens,
                         testing::Values("vga", "vga:1", "cga"),
                         [](const auto& info) { return CaseName(info.param); });

TEST(ScreenPixels, AreNotSquareOnTheNarrowScreens) {
  for (const char* screen : {"vga:1", "cga"}) {
    EXPECT_NE(PlotOf({"", "", {}, screen, {}}).aspect, 1.0) << screen;
  }
}

// ---- The named pictures: true, or refused naming a coefficient.

class NamedScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(NamedScreen, IsTheExactCurveOrRefused) { EXPECT_NE(DrawCase(GetParam()), Outcome::kWrong); }

std::vector<ScreenCase> NamedCases() {
  const Rational micro(1, 1000000);
  return {
      // 1e-6 y^2 - x^3 + 1e-12 x = 0.
      {"small_elliptic_curve",
       "1e-6*y^2 = x^3 - 1e-12*x",
       {-1, 0, 0, 0, 0, 0, micro, micro * micro, 0, 0},
       "vga",
       {"-3e-6", "3e-6", "-3e-6", "3e-6"}},
      // 1e-11 (x^3 - y^2 + x - 1) = 0.
      {"scaled_down_cubic",
       "(x^3 - y^2 + x - 1)*1e-11 = 0",
       {Rational(1, 100000000000LL), 0, 0, 0, 0, 0, Rational(-1, 100000000000LL),
        Rational(1, 100000000000LL), 0, Rational(-1, 100000000000LL)},
       "vga",
       {}},
  };
}

INSTANTIATE_TEST_SUITE_P(WentWrongOnce, NamedScreen, testing::ValuesIn(NamedCases()), NameByWhat());

}  // namespace

}  // namespace velmora::program
