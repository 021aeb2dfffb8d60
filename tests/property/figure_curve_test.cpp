// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot --size draws exactly the curve, at every scale: each black
// pixel of the figure lies within a pixel of the exact curve and each pixel
// of the exact curve has a black pixel within one (support/exact_curve.h).
// Random cubics with rational coefficients scaled by up to 1e+-100, seen
// from zooms down to a radius of 1e-30 around singular points of every kind
// (nodes, cusps, isolated points, tacnodes, triple points) at rational
// points like (p/q, r/s) and around ordinary points, over ranges as unequal
// as 1e6 : 1e-6, and over unequal deep zooms bounded by exact fractions;
// near-degenerate curves (next to a triple line, coefficients 1e100 apart);
// and the pictures that went wrong once. Only black pixels are the curve's:
// the red rings and the grey axes are not, and --no-axes leaves the axes
// out; in the zooms the red ring must surround the singular point. The
// equation is written with exact fractions, expanded or not, the region
// with decimals or fractions, and the reference takes the same exact
// numbers.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/png_file.h"
#include "support/case_name.h"
#include "support/exact_curve.h"
#include "support/headless_run.h"
#include "support/subprocess.h"

namespace {

using exact_test::Cubic;
using exact_test::DecimalRational;
using exact_test::PixelSet;
using exact_test::PowerOfTen;
using exact_test::Rational;

struct FigureCase {
  std::string what;
  std::string equation;  // as velmora-plot reads it
  Cubic cubic;           // the same curve, exactly
  // --region XMIN,XMAX,YMIN,YMAX, or --centre X,Y and --radius R (three).
  std::vector<std::string> region;
  int width, height;
  // A singular point that the red ring must surround, exactly (or to far
  // below a pixel).
  std::optional<std::pair<Rational, Rational>> ring_around = std::nullopt;
};

void PrintTo(const FigureCase& c, std::ostream* out) { *out << c.what; }

struct Region {
  Rational x_min, x_max, y_min, y_max;
};

// A number of the command line, a decimal or a fraction "p/q", exactly.
Rational NumberRational(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return DecimalRational(text);
  return Rational(boost::multiprecision::cpp_int(text.substr(0, slash)),
                  boost::multiprecision::cpp_int(text.substr(slash + 1)));
}

Region RegionOf(const FigureCase& c) {
  if (c.region.size() == 3) {
    const Rational x = NumberRational(c.region[0]), y = NumberRational(c.region[1]);
    const Rational r = NumberRational(c.region[2]);
    return {x - r, x + r, y - r, y + r};
  }
  return {NumberRational(c.region[0]), NumberRational(c.region[1]), NumberRational(c.region[2]),
          NumberRational(c.region[3])};
}

std::vector<std::string> Arguments(const FigureCase& c, const std::string& out) {
  std::vector<std::string> args = {c.equation,
                                   "--no-axes",
                                   "-o",
                                   out,
                                   "--pixels",
                                   "--size",
                                   std::to_string(c.width) + "x" + std::to_string(c.height)};
  const std::vector<std::string> region = exact_test::RegionArguments(c.region);
  args.insert(args.end(), region.begin(), region.end());
  return args;
}

std::string CommandLine(const FigureCase& c) {
  return exact_test::PlotCommandText(Arguments(c, "plot.png"));
}

// The pixels of the figure in one colour: black for the curve, its
// singular points and the points where it touches a critical line; red for
// the rings around the singular points.
PixelSet PixelsOf(const vpc::RgbImage& image, const vpc::Rgb& colour) {
  PixelSet pixels;
  for (int r = 0; r < image.height_px; ++r) {
    for (int k = 0; k < image.width_px; ++k) {
      if (image.At(k, r) == colour) pixels.insert({k, r});
    }
  }
  return pixels;
}

// Draws the case and compares it with the exact curve; true when both agree
// fully. The drawn pixels go to `drawn` for further checks.
testing::AssertionResult DrawsTheExactCurve(const FigureCase& c, PixelSet* drawn = nullptr) {
  testing_vpc::TempWorkDir work;
  const std::string png = work.path() + "/plot.png";
  const auto run = testing_vpc::RunProcess(VELMORA_PLOT_BINARY, Arguments(c, png));
  if (run.exit_code != 0) {
    return testing::AssertionFailure()
           << CommandLine(c) << " ended with " << run.exit_code << ": " << run.err;
  }
  std::string error;
  const auto image = vpc::ReadPng(png, error);
  if (!image) return testing::AssertionFailure() << error;
  if (image->width_px != c.width || image->height_px != c.height) {
    return testing::AssertionFailure()
           << "the picture is " << image->width_px << "x" << image->height_px;
  }
  const Region r = RegionOf(c);
  const exact_test::PixelMapping mapping{r.x_min, (r.x_max - r.x_min) / (c.width - 1),
                                         r.y_max, (r.y_max - r.y_min) / (c.height - 1),
                                         c.width, c.height};
  const PixelSet black = PixelsOf(*image, {0, 0, 0});
  const PixelSet exact = exact_test::ExactCurvePixels(c.cubic, mapping);
  const exact_test::Agreement a = exact_test::Compare(black, exact);
  if (drawn) *drawn = black;
  if (!a.missed.empty() || !a.stray.empty()) {
    return testing::AssertionFailure()
           << c.what << ": " << CommandLine(c) << "\n  " << a.Describe();
  }
  if (c.ring_around) {
    const double offset = exact_test::RingOffset(PixelsOf(*image, {255, 0, 0}), mapping,
                                                 c.ring_around->first, c.ring_around->second);
    if (!(offset <= 1)) {
      return testing::AssertionFailure()
             << c.what << ": " << CommandLine(c) << "\n  the red ring's centre is " << offset
             << " pixels from the singular point";
    }
  }
  return testing::AssertionSuccess();
}

// ---- Random cases.

// A decimal text of `value` that is exactly `value` (a decimal fraction).
std::string ExactDecimal(const Rational& value) {
  const std::string text = exact_test::DecimalText(value, 80);
  EXPECT_EQ(DecimalRational(text), value) << text;
  return text;
}

// A random figure: a cubic with a point of a random kind at a rational
// point (a, b) whose denominators are no powers of two, its coefficients
// scaled by 1e-100, 1, 1e100 or 10^e for any e from -100 to 100, written
// out expanded or as forms in x - a and y - b. It is seen in one of three
// ways: a square zoom of radius down to 1e-30 around a decimal centre;
// unequal ranges of half widths 10^-6 to 10^6; or an unequal deep zoom,
// half sides 10^-z (z from 3 to 30) and 10^t times that (|t| up to 6), its
// centre off the point by up to half of them and its bounds exact
// fractions. In the zooms the red ring must surround a singular point.
FigureCase RandomCase(std::mt19937& random, int index) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const exact_test::PointKind kind = exact_test::kPointKinds[pick(0, 5)];
  const Rational a = exact_test::RandomNonBinaryPoint(random);
  const Rational b = exact_test::RandomNonBinaryPoint(random);
  const Cubic at_origin = exact_test::CubicWithPointAtOrigin(kind, random);
  const int extreme = pick(0, 3);
  const int scale = extreme < 3 ? 100 * (extreme - 1) : pick(-100, 100);
  Cubic cubic = exact_test::MovedTo(at_origin, a, b);
  for (Rational& k : cubic) k *= PowerOfTen(scale);

  FigureCase c;
  c.width = pick(24, 120);
  c.height = pick(24, 120);
  c.cubic = cubic;
  const bool expanded = pick(0, 1) == 1;
  c.equation = expanded
                   ? exact_test::EquationText(cubic)
                   : exact_test::MovedEquationText(at_origin, a, b, "1e" + std::to_string(scale));
  const int mantissa = std::array{1, 2, 5}[pick(0, 2)];
  std::string where;
  const int view = pick(0, 2);
  if (view == 0) {
    // A square zoom: radius mantissa x 10^-e, the centre the point to e + 12
    // significant digits, so that the point lies well inside.
    const int e = pick(3, 30);
    const std::string radius = std::to_string(mantissa) + "e-" + std::to_string(e);
    c.region = {exact_test::DecimalText(a, e + 12), exact_test::DecimalText(b, e + 12), radius};
    where = "radius " + radius;
  } else if (view == 1) {
    // Unequal ranges: half widths 10^ex and 10^ey, ex and ey from -6 to 6.
    const int ex = pick(-6, 6), ey = pick(-6, 6);
    const Rational cx = DecimalRational(exact_test::DecimalText(a, 20));
    const Rational cy = DecimalRational(exact_test::DecimalText(b, 20));
    c.region = {ExactDecimal(cx - mantissa * PowerOfTen(ex)),
                ExactDecimal(cx + mantissa * PowerOfTen(ex)), ExactDecimal(cy - PowerOfTen(ey)),
                ExactDecimal(cy + PowerOfTen(ey))};
    where = "half ranges " + std::to_string(mantissa) + "e" + std::to_string(ex) + " by 1e" +
            std::to_string(ey);
  } else {
    // An unequal deep zoom in fractions, off the point by up to half the
    // half sides.
    const int z = pick(3, 30), t = pick(-6, 6);
    const Rational hx = PowerOfTen(-z), hy = PowerOfTen(t - z);
    const Rational cx = a + Rational(pick(-2, 2), 4) * hx, cy = b + Rational(pick(-2, 2), 4) * hy;
    c.region = {exact_test::FractionText(cx - hx), exact_test::FractionText(cx + hx),
                exact_test::FractionText(cy - hy), exact_test::FractionText(cy + hy)};
    where =
        "half sides 1e-" + std::to_string(z) + " by 1e" + std::to_string(t - z) + " in fractions";
  }
  if (view != 1 && kind != exact_test::PointKind::kOrdinary) c.ring_around = {{a, b}};
  c.what = "case " + std::to_string(index) + ": " + exact_test::PointKindName(kind) + " at (" +
           exact_test::FractionText(a) + ", " + exact_test::FractionText(b) + "), " + where +
           ", coefficients x 1e" + std::to_string(scale) + (expanded ? "" : " (unexpanded)") +
           ", " + std::to_string(c.width) + "x" + std::to_string(c.height);
  return c;
}

constexpr unsigned kSeed = 20261225;

TEST(FigureAgainstExactCurve, RandomCubicsAtEveryScale) {
  std::mt19937 random(kSeed);
  const int count = exact_test::CaseCount(18);
  int failed = 0;
  for (int n = 0; n < count; ++n) {
    const FigureCase c = RandomCase(random, n);
    const testing::AssertionResult agrees = DrawsTheExactCurve(c);
    failed += !agrees;
    EXPECT_TRUE(agrees) << "seed " << kSeed;
  }
  std::cout << "[ figures ] " << count - failed << " of " << count
            << " agree with the exact curve\n";
}

// A random near-degenerate figure, of one of two kinds whose every line
// takes the exact fall-back: a triple line L^3, L = p x + q y + r, moved by
// 10^-e (e from 6 to 40) times a random line or conic, seen over [-5, 5]^2
// or from a zoom down to a radius of 1e-8 around a rational point of L; or
// ten random coefficients, each a small integer times 10^50 or 10^-50.
FigureCase NearDegenerateCase(std::mt19937& random, int index) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  FigureCase c;
  c.width = pick(24, 120);
  c.height = pick(24, 120);
  if (pick(0, 3) == 0) {
    std::string scales;
    for (Rational& k : c.cubic) {
      const bool large = pick(0, 1) == 1;
      const int digit = pick(1, 9);
      const int sign = pick(0, 1) == 1 ? 1 : -1;
      k = digit * sign * PowerOfTen(large ? 50 : -50);
      scales += large ? '+' : '-';
    }
    c.what = "case " + std::to_string(index) + ": coefficients at 1e" + scales;
  } else {
    const int p = pick(-3, 3);
    int q = pick(-3, 3);
    if (p == 0 && q == 0) q = 1;
    const int r_numerator = pick(-9, 9);
    const Rational r(r_numerator, pick(1, 4));
    // L^3, expanded.
    c.cubic = {p * p * p,     3 * p * q * q, 3 * p * p * q, q * q * q,     3 * p * p * r,
               6 * p * q * r, 3 * q * q * r, 3 * p * r * r, 3 * q * r * r, r * r * r};
    const int e = pick(6, 40);
    const bool conic = pick(0, 1) == 1;
    // The moving line or conic's terms: x, y, 1 or x^2, xy, y^2.
    for (int term : conic ? std::array{4, 5, 6} : std::array{7, 8, 9}) {
      c.cubic[size_t(term)] += pick(-5, 5) * PowerOfTen(-e);
    }
    c.what = "case " + std::to_string(index) + ": (" + std::to_string(p) + "x + " +
             std::to_string(q) + "y + " + exact_test::FractionText(r) + ")^3 moved by 1e-" +
             std::to_string(e) + (conic ? " times a conic" : " times a line");
    if (pick(0, 1) == 1) {
      // A point of L: x0 chosen, y0 from L, or the other way round.
      const int free_numerator = pick(-12, 12);
      const Rational free_value(free_numerator, pick(1, 5));
      const Rational x0 = q != 0 ? free_value : -r / p;
      const Rational y0 = q != 0 ? -(r + p * x0) / q : free_value;
      const std::string radius = "1e-" + std::to_string(pick(1, 8));
      c.region = {exact_test::FractionText(x0), exact_test::FractionText(y0), radius};
      c.what += ", radius " + radius + " around (" + c.region[0] + ", " + c.region[1] + ")";
    }
  }
  c.equation = exact_test::EquationText(c.cubic);
  if (c.region.empty()) c.region = {"-5", "5", "-5", "5"};
  c.what += ", " + std::to_string(c.width) + "x" + std::to_string(c.height);
  return c;
}

// Near-degenerate curves, whose lines take the exact fall-back and the
// confirmation of the rounded roots against the exact line cubics.
TEST(FigureAgainstExactCurve, RandomNearDegenerateCubics) {
  std::mt19937 random(kSeed + 1);
  const int count = exact_test::CaseCount(6);
  int failed = 0;
  for (int n = 0; n < count; ++n) {
    const FigureCase c = NearDegenerateCase(random, n);
    const testing::AssertionResult agrees = DrawsTheExactCurve(c);
    failed += !agrees;
    EXPECT_TRUE(agrees) << "seed " << kSeed + 1;
  }
  std::cout << "[ figures ] " << count - failed << " of " << count
            << " near-degenerate figures agree with the exact curve\n";
}

// ---- The named pictures.

using boost::multiprecision::cpp_int;
const Rational kThird(1, 3);
// A decimal close to sqrt(0.4), and twice it.
const char* const kRootOfFourTenths = "0.632455532033675866399778708886543706744";
const char* const kTwiceRootOfFourTenths = "1.264911064067351732799557417773087413488";
const char* const kThirdText = "0.333333333333333333333333333333333333333";
const char* const kSeventhText = "0.142857142857142857142857142857142857143";
const char* const kNinthText = "0.111111111111111111111111111111111111111";

// v^2 - u^2 - u^3: the node of y^2 = x^2 (x + 1), and v^2 - u^3, a cusp.
const Cubic kNodeAtOrigin{-1, 0, 0, 0, -1, 0, 1, 0, 0, 0};
const Cubic kCuspAtOrigin{-1, 0, 0, 0, 0, 0, 1, 0, 0, 0};

// The cubic of random case 10: a cusp at (175/96, 2) with a horizontal
// tangent, coefficients near 1e14.
const Cubic kCuspWithAFlatTangent{-125000000000000,
                                  -100000000000000,
                                  -60000000000000,
                                  Rational(-100000000000000, 3),
                                  803593750000000,
                                  618750000000000,
                                  Rational(1446875000000000, 3),
                                  Rational(-6250903320312500, 3),
                                  Rational(-5185644531250000, 3),
                                  Rational(cpp_int("551187957763671875"), 216)};

// The square of half side `radius` around the exact point (x, y), its
// bounds exact fractions for --region.
std::vector<std::string> FractionSquare(const Rational& x, const Rational& y,
                                        const Rational& radius) {
  return {exact_test::FractionText(x - radius), exact_test::FractionText(x + radius),
          exact_test::FractionText(y - radius), exact_test::FractionText(y + radius)};
}

std::vector<FigureCase> NamedCases() {
  // (y - 2x)(x^2 + y^2 - 2) and (y - 2x)(x^2 + y - 2x - 0.4): nodes at
  // (sqrt(0.4), 2 sqrt(0.4)).
  const Cubic line_and_circle = {-2, -2, 1, 1, 0, 0, 0, 4, -2, 0};
  const Cubic line_and_parabola = {-2, 0, 1, 0, 4, -4, 1, Rational(4, 5), Rational(-2, 5), 0};
  const std::pair<Rational, Rational> root_of_four_tenths = {
      DecimalRational(kRootOfFourTenths), DecimalRational(kTwiceRootOfFourTenths)};
  // v^2 - u^2 + u^3 at (1/3, 1/7): the node of y^2 = x^2 (1 - x).
  const Cubic node_at_a_third =
      exact_test::MovedTo({1, 0, 0, 0, -1, 0, 1, 0, 0, 0}, kThird, Rational(1, 7));
  const Cubic cusp_at_a_third = exact_test::MovedTo(kCuspAtOrigin, kThird, Rational(1, 9));
  return {
      // The deep zooms again with the region's bounds as fractions.
      {"node_at_a_third_and_a_seventh_5e-8_in_fractions",
       "(y-1/7)^2 - (x-1/3)^2 + (x-1/3)^3",
       node_at_a_third,
       FractionSquare(kThird, Rational(1, 7), Rational(5, 100000000)),
       256,
       256,
       {{kThird, Rational(1, 7)}}},
      {"node_at_a_third_and_a_seventh_1e-9_in_fractions",
       "(y-1/7)^2 - (x-1/3)^2 + (x-1/3)^3",
       node_at_a_third,
       FractionSquare(kThird, Rational(1, 7), PowerOfTen(-9)),
       256,
       256,
       {{kThird, Rational(1, 7)}}},
      {"cusp_at_a_third_and_a_ninth_5e-10_in_fractions",
       "(y-1/9)^2 - (x-1/3)^3",
       cusp_at_a_third,
       FractionSquare(kThird, Rational(1, 9), 5 * PowerOfTen(-10)),
       256,
       256,
       {{kThird, Rational(1, 9)}}},
      {"line_and_parabola_crossing_at_an_irrational_point_2e-15_wide_in_fractions",
       "(y - 2x)(x^2 + y - 2x - 0.4)", line_and_parabola,
       FractionSquare(DecimalRational("0.632455532033676"), DecimalRational("1.264911064067352"),
                      PowerOfTen(-15)),
       256, 256, root_of_four_tenths},
      {"line_at_radius_1e-17_in_fractions",
       "y = x",
       {0, 0, 0, 0, 0, 0, 0, 1, -1, 0},
       FractionSquare(1, 1, PowerOfTen(-17)),
       256,
       256},
      {"ellipse_and_line",
       "(x^2 + 4*y^2 - 4)*(2*x + 3*y - 5) = 0",
       {2, 8, 3, 12, -5, 0, -20, -8, -12, 20},
       {"-3", "3", "-3", "3"},
       512,
       512},
      {"node_at_a_third_and_a_seventh_radius_5e-8",
       "(y - 1/7)^2 - (x - 1/3)^2 - (x - 1/3)^3 = 0",
       exact_test::MovedTo(kNodeAtOrigin, kThird, Rational(1, 7)),
       {kThirdText, kSeventhText, "5e-8"},
       256,
       256,
       {{kThird, Rational(1, 7)}}},
      {"node_at_a_third_and_a_seventh_radius_1e-9",
       "(y - 1/7)^2 - (x - 1/3)^2 - (x - 1/3)^3 = 0",
       exact_test::MovedTo(kNodeAtOrigin, kThird, Rational(1, 7)),
       {kThirdText, kSeventhText, "1e-9"},
       256,
       256,
       {{kThird, Rational(1, 7)}}},
      {"cusp_at_a_third_and_a_ninth_radius_5e-10",
       "(y - 1/9)^2 - (x - 1/3)^3 = 0",
       exact_test::MovedTo(kCuspAtOrigin, kThird, Rational(1, 9)),
       {kThirdText, kNinthText, "5e-10"},
       256,
       256,
       {{kThird, Rational(1, 9)}}},
      {"node_at_an_irrational_point_2e-15_wide",
       "(y - 2x)(x^2 + y^2 - 2) = 0",
       line_and_circle,
       {kRootOfFourTenths, kTwiceRootOfFourTenths, "1e-15"},
       256,
       256,
       root_of_four_tenths},
      // A cusp at (175/96, 2) whose tangent is the row half-way between
      // rows 22 and 23: the row's cubic has a triple root there, which the
      // rounded cubic had moved eight pixels to one simple root.
      {"cusp_with_its_tangent_along_a_half_row",
       "(-125000000000000)*x^3 + (-100000000000000)*x*y^2 + (-60000000000000)*x^2*y + "
       "(-100000000000000/3)*y^3 + (803593750000000)*x^2 + (618750000000000)*x*y + "
       "(1446875000000000/3)*y^2 + (-6250903320312500/3)*x + (-5185644531250000/3)*y + "
       "(551187957763671875/216)*1 = 0",
       kCuspWithAFlatTangent,
       {"182291666666666666666666666667e-29", "2e0", "2e-18"},
       117,
       46},
      // The same a millionth of a pixel off the half row: the critical row
      // is no double, its cubic three roots within far less than a pixel,
      // and its rounding had moved one of them thirteen pixels.
      {"cusp_with_its_tangent_a_millionth_of_a_pixel_off_a_half_row",
       "(-125000000000000)*x^3 + (-100000000000000)*x*y^2 + (-60000000000000)*x^2*y + "
       "(-100000000000000/3)*y^3 + (803593750000000)*x^2 + (618750000000000)*x*y + "
       "(1446875000000000/3)*y^2 + (-6250903320312500/3)*x + (-5185644531250000/3)*y + "
       "(551187957763671875/216)*1 = 0",
       kCuspWithAFlatTangent,
       {"182291666666666666666666666667e-29", "2.0000000000000000000000001", "2e-18"},
       117,
       46},
      {"line_at_radius_1e-17",
       "y = x",
       {0, 0, 0, 0, 0, 0, 0, 1, -1, 0},
       {"1", "1", "1e-17"},
       256,
       256},
  };
}

class NamedFigure : public testing::TestWithParam<FigureCase> {};

TEST_P(NamedFigure, IsTheExactCurve) {
  PixelSet drawn;
  EXPECT_TRUE(DrawsTheExactCurve(GetParam(), &drawn));
  EXPECT_FALSE(drawn.empty()) << "a blank picture";
}

INSTANTIATE_TEST_SUITE_P(WentWrongOnce, NamedFigure, testing::ValuesIn(NamedCases()), NameByWhat());

}  // namespace
