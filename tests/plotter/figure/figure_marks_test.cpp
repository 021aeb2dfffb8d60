// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of velmora-plot's traced figures as a user meets them in the
// SVG: a blue triangle centred on each real flex in the region (those of
// y^2 = x^3 - x where the mathematics puts them, not the one at infinity),
// the folium's asymptote x + y + 1 = 0 dashed from border to border, a red
// ring at its node; --marks chooses among them, --no-marks drops them, an
// unknown name is refused; the --pixels bitmap's rings follow the choice;
// a zoom past the study's bounds is drawn unmarked, with a note. And for
// random cubics, and for random flexes seen down to a millionth, the centre
// of every triangle drawn is within a hundredth of a pixel of the curve and
// of its Hessian curve (both change sign around it, exactly).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "support/case_name.h"
#include "support/exact_curve.h"
#include "support/headless_run.h"
#include "support/subprocess.h"

namespace velmora::plotter {

namespace {

using exact_test::Cubic;
using exact_test::Rational;

constexpr const char* kFolium = "x^3 + y^3 = 3xy";

testing_vpc::ProcessResult Plot(std::vector<std::string> args) {
  return testing_vpc::RunProcess(VELMORA_PLOT_BINARY, args);
}

struct Point {
  double x = 0, y = 0;
};

// The marks of an SVG as Python's XML parser reads it: the plot area
// (left, top, width, height), the centroids of the blue triangles, the
// dashed lines' points, the red rings' centres, and the texts.
struct SvgMarks {
  bool parsed = false;
  std::array<double, 4> area{};
  std::vector<Point> triangles, rings;
  std::vector<std::vector<Point>> dashed;
  std::set<std::string> texts;
};

std::vector<double> Numbers(std::istringstream& in) {
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

SvgMarks ReadMarks(const std::string& path) {
  const char* script =
      "import re, sys, xml.etree.ElementTree as ET\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "r = root.find('.//' + ns + 'clipPath/' + ns + 'rect')\n"
      "print('area', *(r.get(k) for k in ('x', 'y', 'width', 'height')))\n"
      "for e in root.iter(ns + 'path'):\n"
      "    d = ' '.join(re.findall(r'-?[0-9.]+', e.get('d')))\n"
      "    if e.get('fill') == '#0000ff': print('triangle', d)\n"
      "    if e.get('stroke-dasharray'): print('dashed', d)\n"
      "for e in root.iter(ns + 'circle'):\n"
      "    if e.get('fill') == 'none' and e.get('stroke') == '#ff0000':\n"
      "        print('ring', e.get('cx'), e.get('cy'))\n"
      "for e in root.iter(ns + 'text'): print('text', e.text or '')\n";
  const auto run = testing_vpc::RunProcess("/usr/bin/python3", {"-c", script, path});
  SvgMarks svg;
  if (run.exit_code != 0) return svg;
  svg.parsed = true;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "text") {
      svg.texts.insert(line.substr(5));
      continue;
    }
    const std::vector<double> v = Numbers(in);
    if (kind == "area" && v.size() == 4) {
      svg.area = {v[0], v[1], v[2], v[3]};
    } else if (kind == "triangle") {
      // Three corners and the first again.
      EXPECT_EQ(v.size(), 8u) << line;
      if (v.size() < 6) continue;
      svg.triangles.push_back({(v[0] + v[2] + v[4]) / 3, (v[1] + v[3] + v[5]) / 3});
    } else if (kind == "dashed") {
      std::vector<Point> points;
      for (size_t i = 0; i + 1 < v.size(); i += 2) points.push_back({v[i], v[i + 1]});
      svg.dashed.push_back(points);
    } else if (kind == "ring" && v.size() == 2) {
      svg.rings.push_back({v[0], v[1]});
    }
  }
  return svg;
}

// The figure of `equation` over the region XMIN,XMAX,YMIN,YMAX, as SVG,
// with further arguments.
SvgMarks FigureOver(const std::string& equation, const std::string& region,
                    std::vector<std::string> more = {}) {
  testing_vpc::TempWorkDir work;
  std::vector<std::string> args = {equation,  "--region", region, "--size",
                                   "400x300", "-o",       "f.svg"};
  args.insert(args.end(), more.begin(), more.end());
  const auto run = Plot(args);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return ReadMarks("f.svg");
}

SvgMarks Figure(const std::string& equation, const std::array<double, 4>& region,
                std::vector<std::string> more = {}) {
  std::ostringstream text;
  text.precision(17);
  text << region[0] << "," << region[1] << "," << region[2] << "," << region[3];
  return FigureOver(equation, text.str(), std::move(more));
}

// Where the point (x, y) of the plane is drawn: column k of the plot area
// at x = XMIN + k (XMAX - XMIN) / width, row r at y = YMAX - r (YMAX -
// YMIN) / height.
Point Drawn(const SvgMarks& svg, const std::array<double, 4>& region, double x, double y) {
  return {svg.area[0] + (x - region[0]) / (region[1] - region[0]) * svg.area[2],
          svg.area[1] + (region[3] - y) / (region[3] - region[2]) * svg.area[3]};
}

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

constexpr std::array<double, 4> kSquare3 = {-3, 3, -3, 3};

TEST(FlexMarks, SitOnTheRealFlexesOfThePlane) {
  // y^2 = x^3 - x: the flexes are where 3x^4 - 6x^2 - 1 = 0, so
  // x^2 = 1 + 2/sqrt(3) and y^2 = x (x^2 - 1) = 2x/sqrt(3); the third real
  // flex is the point at infinity of the y axis, which is not drawn.
  const std::array<double, 4> region = {-2, 2, -2, 2};
  const SvgMarks svg = Figure("y^2 = x^3 - x", region);
  ASSERT_TRUE(svg.parsed);
  const double x = std::sqrt(1 + 2 / std::sqrt(3.0)), y = std::sqrt(2 * x / std::sqrt(3.0));
  ASSERT_EQ(svg.triangles.size(), 2u);
  for (const double sign : {1.0, -1.0}) {
    const Point expected = Drawn(svg, region, x, sign * y);
    double nearest = INFINITY;
    for (const Point& p : svg.triangles) nearest = std::min(nearest, Distance(p, expected));
    EXPECT_LT(nearest, 0.01) << "no triangle at (" << x << ", " << sign * y << ")";
  }
  // A smooth curve whose point at infinity touches the line at infinity:
  // no asymptote, no singular point.
  EXPECT_TRUE(svg.dashed.empty());
  EXPECT_TRUE(svg.rings.empty());
}

TEST(FlexMarks, OutsideTheRegionAreNotDrawn) {
  // The flexes have x near 1.468: a region left of them holds none.
  const SvgMarks svg = Figure("y^2 = x^3 - x", {-2, 1.4, -2, 2});
  ASSERT_TRUE(svg.parsed);
  EXPECT_TRUE(svg.triangles.empty());
}

TEST(AsymptoteMarks, AreTheFoliumsAsymptoteCutToThePlotArea) {
  const SvgMarks svg = Figure(kFolium, kSquare3);
  ASSERT_TRUE(svg.parsed);
  ASSERT_EQ(svg.dashed.size(), 1u);
  ASSERT_EQ(svg.dashed[0].size(), 2u);
  // x + y + 1 = 0 enters the square [-3, 3]^2 at (-3, 2) and leaves it at
  // (2, -3).
  const Point ends[] = {Drawn(svg, kSquare3, -3, 2), Drawn(svg, kSquare3, 2, -3)};
  for (const Point& end : ends) {
    EXPECT_LT(std::min(Distance(svg.dashed[0][0], end), Distance(svg.dashed[0][1], end)), 0.01)
        << "the dashed line does not end at (" << end.x << ", " << end.y << ")";
  }
}

TEST(AsymptoteMarks, MissingThePlotAreaAreNotDrawn) {
  // x + y + 1 = 0 passes below the square [0, 3]^2.
  const SvgMarks svg = Figure(kFolium, {0, 3, 0, 3});
  ASSERT_TRUE(svg.parsed);
  EXPECT_TRUE(svg.dashed.empty());
  // The node at the corner (0, 0) is in the closed region.
  ASSERT_EQ(svg.rings.size(), 1u);
  EXPECT_LT(Distance(svg.rings[0], Drawn(svg, {0, 3, 0, 3}, 0, 0)), 0.01);
}

// At a zoom so deep that the study refuses the curve in the plot area's
// units, the figure is drawn all the same, unmarked, and says so.
TEST(Marks, PastTheStudysBoundsAreLeftOutWithANote) {
  testing_vpc::TempWorkDir work;
  const auto run =
      Plot({kFolium, "--centre", "0,0", "--radius", "1e-40", "--size", "200x200", "-o", "f.svg"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("velmora-plot: " + std::string(kFolium) + " is drawn without its marks"),
            std::string::npos)
      << run.err;
  const SvgMarks svg = ReadMarks("f.svg");
  ASSERT_TRUE(svg.parsed);
  EXPECT_TRUE(svg.rings.empty());
}

TEST(SingularMarks, RingTheFoliumsNode) {
  const SvgMarks svg = Figure(kFolium, kSquare3);
  ASSERT_TRUE(svg.parsed);
  ASSERT_EQ(svg.rings.size(), 1u);
  EXPECT_LT(Distance(svg.rings[0], Drawn(svg, kSquare3, 0, 0)), 0.01);
}

// Which marks each choice draws, on a nodal cubic whose real flex (near
// (1.119, -0.129)), asymptote (y = -0.59 x + 0.21 about) and node (the
// origin) are all in the square [-3, 3]^2; the legend names what is drawn.
struct ChoiceCase {
  const char* what;
  std::vector<std::string> args;
  bool triangles, dashed, rings, legend;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << c.what << ": ";
  PrintQuotedList(c.args, out);
}

class MarkChoice : public testing::TestWithParam<ChoiceCase> {};

constexpr const char* kAllMarks = "x^2 - y^2 = x^3 + 2y^3 + x^2 y";

TEST_P(MarkChoice, DrawsWhatIsAsked) {
  const ChoiceCase& c = GetParam();
  const SvgMarks svg = Figure(kAllMarks, kSquare3, c.args);
  ASSERT_TRUE(svg.parsed);
  EXPECT_EQ(!svg.triangles.empty(), c.triangles);
  EXPECT_EQ(!svg.dashed.empty(), c.dashed);
  EXPECT_EQ(!svg.rings.empty(), c.rings);
  EXPECT_EQ(svg.texts.count("flex") == 1, c.legend && c.triangles);
  EXPECT_EQ(svg.texts.count("asymptote") == 1, c.legend && c.dashed);
  EXPECT_EQ(svg.texts.count("singular point") == 1, c.legend && c.rings);
}

INSTANTIATE_TEST_SUITE_P(
    Options, MarkChoice,
    testing::Values(
        ChoiceCase{"all by default", {}, true, true, true, false},
        ChoiceCase{"all in the legend", {"--legend"}, true, true, true, true},
        ChoiceCase{"none", {"--no-marks", "--legend"}, false, false, false, true},
        ChoiceCase{"flexes", {"--marks", "flexes"}, true, false, false, false},
        ChoiceCase{"asymptotes", {"--marks", "asymptotes"}, false, true, false, false},
        ChoiceCase{"singular", {"--marks=singular"}, false, false, true, false},
        ChoiceCase{"two, with the legend",
                   {"--marks", "singular,flexes", "--legend"},
                   true,
                   false,
                   true,
                   true},
        ChoiceCase{
            "the last choice", {"--no-marks", "--marks", "asymptotes"}, false, true, false, false}),
    NameByWhat());

struct RefusalCase {
  const char* what;
  std::vector<std::string> args;
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.what << ": ";
  PrintQuotedList(c.args, out);
}

class MarkRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(MarkRefusal, ExitsWithTwoNamingTheFault) {
  const RefusalCase& c = GetParam();
  testing_vpc::TempWorkDir work;
  std::vector<std::string> args = {kFolium};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const auto run = Plot(args);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, MarkRefusal,
    testing::Values(RefusalCase{"an unknown name",
                                {"--size", "64x64", "--marks", "flexes,tangents", "-o", "f.svg"},
                                "--marks: unknown mark \"tangents\""},
                    RefusalCase{"an empty name",
                                {"--size", "64x64", "--marks", "flexes,", "-o", "f.svg"},
                                "--marks: unknown mark \"\""},
                    RefusalCase{"flexes on the exact bitmap",
                                {"--size", "64x64", "--pixels", "--marks", "singular,flexes", "-o",
                                 "f.png"},
                                "--marks flexes: --pixels marks only the singular points"},
                    RefusalCase{"the screen",
                                {"--screen", "vga", "--no-marks"},
                                "--no-marks is for the traced figure or the --pixels bitmap"}),
    NameByWhat());

// The --pixels bitmap rings the folium's node in red unless --no-marks or a
// --marks list without singular says otherwise; its curve stays the same.
TEST(BitmapRings, FollowTheChoiceOfMarks) {
  testing_vpc::TempWorkDir work;
  const std::vector<std::string> bitmap = {kFolium,   "--region", "-3,3,-3,3", "--size",
                                           "121x121", "--pixels", "-o"};
  const struct {
    std::vector<std::string> args;
    bool ring;
  } cases[] = {{{}, true},
               {{"--marks", "singular"}, true},
               {{"--no-marks"}, false},
               {{"--no-marks", "--marks", "singular"}, true}};
  std::vector<std::vector<int>> unringed;
  for (const auto& c : cases) {
    std::vector<std::string> args = bitmap;
    args.push_back("p.png");
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(exact_test::PlotCommandText(args));
    const auto run = Plot(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string error;
    const auto image = vpc::ReadPng("p.png", error);
    ASSERT_TRUE(image) << error;
    // Red is the rings' alone; without them, those pixels are white.
    size_t red = 0;
    std::vector<int> pixels;
    for (const vpc::Rgb& p : image->pixels) {
      const bool ring = p.r == 255 && p.g == 0 && p.b == 0;
      red += ring;
      pixels.push_back(ring ? 0xffffff : p.r << 16 | p.g << 8 | p.b);
    }
    EXPECT_EQ(red > 0, c.ring);
    unringed.push_back(pixels);
  }
  for (const auto& pixels : unringed) EXPECT_TRUE(pixels == unringed.front());
}

// The Hessian determinant of the cubic made homogeneous, at (x, y, 1).
Rational Hessian(const Cubic& f, const Rational& x, const Rational& y) {
  // Each coefficient's powers of x and y, in the order of Cubic.
  constexpr int kPowers[10][2] = {{3, 0}, {1, 2}, {2, 1}, {0, 3}, {2, 0},
                                  {1, 1}, {0, 2}, {1, 0}, {0, 1}, {0, 0}};
  const Rational point[3] = {x, y, 1};
  Rational h[3][3];
  for (size_t k = 0; k < 10; ++k) {
    const int powers[3] = {kPowers[k][0], kPowers[k][1], 3 - kPowers[k][0] - kPowers[k][1]};
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) {
        int e[3] = {powers[0], powers[1], powers[2]};
        Rational term = f[k];
        for (int v : {a, b}) {
          term *= e[v];
          e[v] -= 1;
        }
        if (term == 0) continue;
        for (int v = 0; v < 3; ++v) {
          for (int i = 0; i < e[v]; ++i) term *= point[v];
        }
        h[a][b] += term;
      }
    }
  }
  return h[0][0] * (h[1][1] * h[2][2] - h[1][2] * h[2][1]) -
         h[0][1] * (h[1][0] * h[2][2] - h[1][2] * h[2][0]) +
         h[0][2] * (h[1][0] * h[2][1] - h[1][1] * h[2][0]);
}

// Whether `value` takes both signs (or 0) at the corners of the square of
// half side 0.007 px about the drawn point: then its zero set passes within
// 0.01 px of it.
template <typename Value>
bool ChangesSignNear(const Value& value, const SvgMarks& svg, const std::array<Rational, 4>& region,
                     Point p) {
  constexpr double kHalf = 0.007;
  bool negative = false, positive = false;
  for (const double dx : {-kHalf, kHalf}) {
    for (const double dy : {-kHalf, kHalf}) {
      const Rational k = exact_test::RationalOfDouble(p.x + dx - svg.area[0]);
      const Rational r = exact_test::RationalOfDouble(p.y + dy - svg.area[1]);
      const Rational x =
          region[0] + k * (region[1] - region[0]) / exact_test::RationalOfDouble(svg.area[2]);
      const Rational y =
          region[3] - r * (region[3] - region[2]) / exact_test::RationalOfDouble(svg.area[3]);
      const Rational v = value(x, y);
      negative = negative || v <= 0;
      positive = positive || v >= 0;
    }
  }
  return negative && positive;
}

// The product of two polynomials in x and y given by their coefficients
// (index i + 4 j for x^i y^j, degrees up to 3 in all).
using Polynomial = std::array<Rational, 16>;
Polynomial Times(const Polynomial& p, const Polynomial& q) {
  Polynomial product;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      if (p[size_t(i)] == 0 || q[size_t(j)] == 0) continue;
      const int x = i % 4 + j % 4, y = i / 4 + j / 4;
      EXPECT_LE(x + y, 3);
      if (x < 4 && y < 4) product[size_t(x + 4 * y)] += p[size_t(i)] * q[size_t(j)];
    }
  }
  return product;
}

// A cubic with a flex at the origin: c x^3 + (y - m x) q(x, y) with
// q(0, 0) != 0 meets its tangent y = m x there three times over, and is
// smooth there.
Cubic CubicWithFlexAtOrigin(std::mt19937& random) {
  const auto small = [&]() {
    return Rational(std::uniform_int_distribution<int>(-5, 5)(random),
                    std::uniform_int_distribution<int>(1, 3)(random));
  };
  Polynomial line, conic;
  line[4] = 1;
  line[1] = -small();
  for (const int k : {0, 1, 4, 2, 5, 8}) conic[size_t(k)] = small();
  if (conic[0] == 0) conic[0] = 1;
  Polynomial f = Times(line, conic);
  f[3] += small() == 0 ? Rational(1) : small();
  // In the order of Cubic: x^3, x y^2, x^2 y, y^3, x^2, x y, y^2, x, y, 1.
  constexpr int kIndex[10] = {3, 9, 6, 12, 2, 5, 8, 1, 4, 0};
  Cubic cubic;
  for (size_t k = 0; k < 10; ++k) cubic[k] = f[size_t(kIndex[k])];
  return cubic;
}

TEST(RandomFlexMarks, AreOnTheCurveAndItsHessian) {
  std::mt19937 random(20261225);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int cases = exact_test::CaseCount(16);
  int triangles = 0, zoomed_triangles = 0;
  for (int i = 0; i < cases; ++i) {
    // Even cases: any cubic of small coefficients in a few units about the
    // origin. Odd ones: a flex moved to a rational point that is no binary
    // fraction and seen close up, down to a millionth.
    Cubic f;
    std::array<Rational, 4> region;
    const bool zoomed = i % 2 == 1;
    if (!zoomed) {
      for (Rational& c : f) c = Rational(pick(-6, 6), pick(1, 4));
      if (f[0] == 0 && f[1] == 0 && f[2] == 0 && f[3] == 0) f[3] = 1;
      region = {-pick(1, 4), pick(1, 4), -pick(1, 4), pick(1, 4)};
    } else {
      const Rational a = exact_test::RandomNonBinaryPoint(random);
      const Rational b = exact_test::RandomNonBinaryPoint(random);
      f = exact_test::MovedTo(CubicWithFlexAtOrigin(random), a, b);
      const Rational half = std::array{Rational(1, 10), Rational(1, 1000),
                                       exact_test::PowerOfTen(-6)}[size_t(pick(0, 2))];
      const Rational dx = half * Rational(pick(-30, 30), 91),
                     dy = half * Rational(pick(-30, 30), 91);
      region = {a + dx - half, a + dx + half, b + dy - half, b + dy + half};
    }
    const std::string equation = exact_test::EquationText(f);
    const std::string region_text =
        exact_test::FractionText(region[0]) + "," + exact_test::FractionText(region[1]) + "," +
        exact_test::FractionText(region[2]) + "," + exact_test::FractionText(region[3]);
    SCOPED_TRACE(equation + " over " + region_text);
    const SvgMarks svg = FigureOver(equation, region_text, {"--marks", "flexes"});
    const std::array<Rational, 4>& exact = region;
    ASSERT_TRUE(svg.parsed);
    for (const Point& p : svg.triangles) {
      const auto curve = [&](const Rational& x, const Rational& y) {
        return exact_test::ValueAt(f, x, y);
      };
      const auto hessian = [&](const Rational& x, const Rational& y) { return Hessian(f, x, y); };
      EXPECT_TRUE(ChangesSignNear(curve, svg, exact, p))
          << "the triangle at (" << p.x << ", " << p.y << ") is off the curve";
      EXPECT_TRUE(ChangesSignNear(hessian, svg, exact, p))
          << "the triangle at (" << p.x << ", " << p.y << ") is off the Hessian curve";
      ++triangles;
    }
    // The flex placed in the region is drawn.
    if (zoomed) {
      EXPECT_FALSE(svg.triangles.empty()) << "no triangle on the flex";
    }
    zoomed_triangles += zoomed ? int(svg.triangles.size()) : 0;
    if (HasFailure()) return;
  }
  // The cases of any cubic are not all without a flex in their region.
  EXPECT_GT(triangles, zoomed_triangles);
}

}  // namespace

}  // namespace velmora::plotter
