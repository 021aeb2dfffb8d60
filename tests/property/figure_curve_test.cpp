// velmora-plot --size draws exactly the curve, at every scale: each black
// pixel of the figure lies within a pixel of the exact curve and each pixel
// of the exact curve has a black pixel within one (support/exact_curve.h).
// Random cubics with rational coefficients scaled by up to 1e+-100, seen
// from zooms down to a radius of 1e-30 around singular points of every kind
// at rational points like (p/q, r/s) and around ordinary points, and over
// ranges as unequal as 1e6 : 1e-6; and the pictures that went wrong once.
// Only black pixels are the curve's: the red rings and the grey axes are
// not, and --no-axes leaves the axes out. The equation is written with
// exact fractions, the region with decimals, and the reference takes the
// same exact numbers.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>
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
using exact_test::Rational;

struct FigureCase {
  std::string what;
  std::string equation;  // as velmora-plot reads it
  Cubic cubic;           // the same curve, exactly
  // --region XMIN,XMAX,YMIN,YMAX, or --centre X,Y and --radius R (three).
  std::vector<std::string> region;
  int width, height;
};

void PrintTo(const FigureCase& c, std::ostream* out) { *out << c.what; }

struct Region {
  Rational x_min, x_max, y_min, y_max;
};

Region RegionOf(const FigureCase& c) {
  if (c.region.size() == 3) {
    const Rational x = DecimalRational(c.region[0]), y = DecimalRational(c.region[1]);
    const Rational r = DecimalRational(c.region[2]);
    return {x - r, x + r, y - r, y + r};
  }
  return {DecimalRational(c.region[0]), DecimalRational(c.region[1]), DecimalRational(c.region[2]),
          DecimalRational(c.region[3])};
}

std::vector<std::string> Arguments(const FigureCase& c, const std::string& out) {
  std::vector<std::string> args = {
      c.equation, "--no-axes", "-o",
      out,        "--size",    std::to_string(c.width) + "x" + std::to_string(c.height)};
  if (c.region.size() == 3) {
    args.insert(args.end(), {"--centre", c.region[0] + "," + c.region[1], "--radius", c.region[2]});
  } else {
    args.insert(args.end(), {"--region", c.region[0] + "," + c.region[1] + "," + c.region[2] + "," +
                                             c.region[3]});
  }
  return args;
}

std::string CommandLine(const FigureCase& c) {
  std::string line = "velmora-plot";
  for (const std::string& a : Arguments(c, "plot.png")) line += " '" + a + "'";
  return line;
}

// The black pixels of the figure: the curve, its singular points and the
// points where it touches a critical line.
PixelSet BlackPixels(const vpc::RgbImage& image) {
  PixelSet pixels;
  for (int r = 0; r < image.height_px; ++r) {
    for (int k = 0; k < image.width_px; ++k) {
      if (image.At(k, r) == vpc::Rgb{0, 0, 0}) pixels.insert({k, r});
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
  const PixelSet black = BlackPixels(*image);
  const PixelSet exact = exact_test::ExactCurvePixels(c.cubic, mapping);
  const exact_test::Agreement a = exact_test::Compare(black, exact);
  if (drawn) *drawn = black;
  if (a.missed.empty() && a.stray.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << c.what << ": " << CommandLine(c) << "\n  " << a.Describe();
}

// ---- Random cases.

// A rational p/q whose denominator is no power of two, near [-2, 2].
Rational RandomPoint(std::mt19937& random) {
  std::uniform_int_distribution<int> denominator(3, 97);
  int q = denominator(random);
  if ((q & (q - 1)) == 0) ++q;
  std::uniform_int_distribution<int> numerator(-2 * q, 2 * q);
  return Rational(numerator(random), q);
}

Rational SmallRational(std::mt19937& random) {
  std::uniform_int_distribution<int> numerator(-9, 9), denominator(1, 9);
  return Rational(numerator(random), denominator(random));
}

// Products of forms in u, v (Cubic order), terms above degree 3 dropped.
Cubic Times(const Cubic& a, const Cubic& b) {
  static constexpr int kExponent[10][2] = {{3, 0}, {1, 2}, {2, 1}, {0, 3}, {2, 0},
                                           {1, 1}, {0, 2}, {1, 0}, {0, 1}, {0, 0}};
  Cubic product;
  for (int m = 0; m < 10; ++m) {
    for (int n = 0; n < 10; ++n) {
      const int i = kExponent[m][0] + kExponent[n][0], j = kExponent[m][1] + kExponent[n][1];
      for (int k = 0; k < 10; ++k) {
        if (kExponent[k][0] == i && kExponent[k][1] == j) product[k] += a[m] * b[n];
      }
    }
  }
  return product;
}

Cubic Plus(Cubic a, const Cubic& b) {
  for (int k = 0; k < 10; ++k) a[k] += b[k];
  return a;
}

// v - m u, in Cubic order.
Cubic Line(const Rational& m) { return {0, 0, 0, 0, 0, 0, 0, -m, 1, 0}; }

Cubic RandomCubicForm(std::mt19937& random) {
  Cubic c;
  for (int k = 0; k < 4; ++k) c[k] = SmallRational(random);
  if (c[0] == 0 && c[3] == 0) c[0] = 1;
  return c;
}

// A cubic in u, v with a singular point of the named kind at the origin, or
// an ordinary point there.
Cubic CubicWithPointAtOrigin(const std::string& kind, std::mt19937& random) {
  const Rational m1 = SmallRational(random),
                 m2 = m1 + 1 + SmallRational(random) * SmallRational(random);
  const Cubic cubic_part = RandomCubicForm(random);
  if (kind == "node") return Plus(cubic_part, Times(Line(m1), Line(m2)));
  if (kind == "cusp") return Plus(cubic_part, Times(Line(m1), Line(m1)));
  if (kind == "triple point") return cubic_part;
  if (kind == "tacnode") {
    // L (L + a u^2 + b u L): a line and a conic tangent to it at the origin.
    const Cubic l = Line(m1);
    Cubic conic = l;
    conic[4] += SmallRational(random) + Rational(1, 2);
    conic = Plus(conic, Times({0, 0, 0, 0, 0, 0, 0, SmallRational(random), 0, 0}, l));
    return Times(l, conic);
  }
  // An ordinary point: any cubic through the origin with a gradient there.
  Cubic ordinary = cubic_part;
  for (int k = 4; k < 7; ++k) ordinary[k] = SmallRational(random);
  ordinary[7] = SmallRational(random);
  ordinary[8] = SmallRational(random);
  if (ordinary[7] == 0 && ordinary[8] == 0) ordinary[8] = 1;
  return ordinary;
}

// A decimal text of `value` that is exactly `value` (a decimal fraction).
std::string ExactDecimal(const Rational& value) {
  const std::string text = exact_test::DecimalText(value, 80);
  EXPECT_EQ(DecimalRational(text), value) << text;
  return text;
}

Rational PowerOfTen(int e) {
  const Rational p(boost::multiprecision::pow(boost::multiprecision::cpp_int(10), std::abs(e)));
  return e >= 0 ? p : Rational(1 / p);
}

FigureCase RandomCase(std::mt19937& random, int index) {
  static const char* const kKinds[] = {"node", "cusp", "tacnode", "triple point", "ordinary point"};
  const std::string kind = kKinds[std::uniform_int_distribution<int>(0, 4)(random)];
  const Rational a = RandomPoint(random), b = RandomPoint(random);
  Cubic cubic = exact_test::MovedTo(CubicWithPointAtOrigin(kind, random), a, b);
  // Coefficients scaled by 10^e, e from -100 to 100.
  const int scale = std::uniform_int_distribution<int>(-100, 100)(random);
  for (Rational& c : cubic) c *= PowerOfTen(scale);

  std::uniform_int_distribution<int> size(40, 120);
  FigureCase c;
  c.width = size(random);
  c.height = size(random);
  c.equation = exact_test::EquationText(cubic);
  c.cubic = cubic;
  const int mantissa = std::array{1, 2, 5}[std::uniform_int_distribution<int>(0, 2)(random)];
  std::string where;
  if (std::uniform_int_distribution<int>(0, 2)(random) > 0) {
    // A square zoom: radius mantissa x 10^-e, the centre the point to e + 12
    // significant digits, so that the point lies well inside.
    const int e = std::uniform_int_distribution<int>(3, 30)(random);
    const std::string radius = std::to_string(mantissa) + "e-" + std::to_string(e);
    c.region = {exact_test::DecimalText(a, e + 12), exact_test::DecimalText(b, e + 12), radius};
    where = "radius " + radius;
  } else {
    // Unequal ranges: half widths 10^ex and 10^ey, ex and ey from -6 to 6.
    const int ex = std::uniform_int_distribution<int>(-6, 6)(random);
    const int ey = std::uniform_int_distribution<int>(-6, 6)(random);
    const Rational cx = DecimalRational(exact_test::DecimalText(a, 20));
    const Rational cy = DecimalRational(exact_test::DecimalText(b, 20));
    c.region = {ExactDecimal(cx - mantissa * PowerOfTen(ex)),
                ExactDecimal(cx + mantissa * PowerOfTen(ex)), ExactDecimal(cy - PowerOfTen(ey)),
                ExactDecimal(cy + PowerOfTen(ey))};
    where = "half ranges " + std::to_string(mantissa) + "e" + std::to_string(ex) + " by 1e" +
            std::to_string(ey);
  }
  c.what = "case " + std::to_string(index) + ": " + kind + " at (" + exact_test::FractionText(a) +
           ", " + exact_test::FractionText(b) + "), " + where + ", coefficients x 1e" +
           std::to_string(scale) + ", " + std::to_string(c.width) + "x" + std::to_string(c.height);
  return c;
}

constexpr unsigned kSeed = 20261225;

TEST(FigureAgainstExactCurve, RandomCubicsAtEveryScale) {
  std::mt19937 random(kSeed);
  const int count = exact_test::CaseCount(12);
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

std::vector<FigureCase> NamedCases() {
  // (y - 2x)(x^2 + y^2 - 2): nodes at +-(sqrt(0.4), 2 sqrt(0.4)).
  const Cubic line_and_circle =
      Times({0, 0, 0, 0, 0, 0, 0, -2, 1, 0}, {0, 0, 0, 0, 1, 0, 1, 0, 0, -2});
  return {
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
       256},
      {"node_at_a_third_and_a_seventh_radius_1e-9",
       "(y - 1/7)^2 - (x - 1/3)^2 - (x - 1/3)^3 = 0",
       exact_test::MovedTo(kNodeAtOrigin, kThird, Rational(1, 7)),
       {kThirdText, kSeventhText, "1e-9"},
       256,
       256},
      {"cusp_at_a_third_and_a_ninth_radius_5e-10",
       "(y - 1/9)^2 - (x - 1/3)^3 = 0",
       exact_test::MovedTo(kCuspAtOrigin, kThird, Rational(1, 9)),
       {kThirdText, kNinthText, "5e-10"},
       256,
       256},
      {"node_at_an_irrational_point_2e-15_wide",
       "(y - 2x)(x^2 + y^2 - 2) = 0",
       line_and_circle,
       {kRootOfFourTenths, kTwiceRootOfFourTenths, "1e-15"},
       256,
       256},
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
