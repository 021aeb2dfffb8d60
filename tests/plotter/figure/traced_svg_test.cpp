// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG of a traced curve (plotter/figure/traced_svg.h) read back: its
// size and view box are the grid's, its title is the text given with XML's
// reserved characters escaped, and its paths and dots lie on the curve and
// cover it, against the exact reference of tests/support/exact_curve.h
// (pixel centres at whole coordinates, rows counted downwards): every
// vertex and dot within a pixel of a pixel of the exact curve, and every
// such pixel off the border within a pixel of a path or a dot. For curves
// known by name and for seeded random cubics in random views.
#include "plotter/figure/traced_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/exact_curve.h"

namespace velmora::plotter {

namespace {

using exact_test::Cubic;
using exact_test::Rational;

struct SvgCase {
  std::string what;
  Cubic cubic;
  Rational x_min, x_max, y_min, y_max;
  int width, height;
};

void PrintTo(const SvgCase& c, std::ostream* out) {
  *out << c.what << " " << c.width << "x" << c.height << ": " << exact_test::EquationText(c.cubic);
}

Fraction ToExact(const Rational& r) {
  const std::string text = exact_test::FractionText(r);
  Fraction q;
  EXPECT_EQ(fmpq_set_str(q.p, text.c_str(), 10), 0) << text;
  return q;
}

struct Point {
  double x = 0, y = 0;
};

// What the SVG text says, read as its writer lays it out.
struct ReadSvg {
  std::string size, view_box, title;
  std::vector<std::vector<Point>> paths;
  std::vector<Point> dots;
  bool well_formed = true;
};

ReadSvg Read(const std::string& svg) {
  ReadSvg read;
  std::smatch m;
  const std::regex root(
      R"re(<svg xmlns="http://www.w3.org/2000/svg" width="(\d+)" height="(\d+)")re"
      R"re( viewBox="([^"]*)">)re");
  if (std::regex_search(svg, m, root)) {
    read.size = m[1].str() + "x" + m[2].str();
    read.view_box = m[3];
  }
  if (std::regex_search(svg, m, std::regex("<title>([^<]*)</title>"))) read.title = m[1];
  read.well_formed = svg.rfind("<?xml", 0) == 0 && svg.find("</svg>\n") == svg.size() - 7;
  // The paths and circles found by plain search: a regular expression
  // over a long path would recurse once a character.
  const auto attribute = [&](size_t from, const std::string& name) {
    const size_t begin = svg.find(name + "=\"", from) + name.size() + 2;
    return svg.substr(begin, svg.find('"', begin) - begin);
  };
  for (size_t at = svg.find("<path "); at != std::string::npos; at = svg.find("<path ", at + 1)) {
    // The commands set apart from the numbers they precede.
    std::string d;
    for (char c : attribute(at, "d"))
      d += c == 'M' || c == 'L' ? std::string{c, ' '} : std::string{c};
    std::istringstream words(d);
    std::vector<Point> points;
    std::string command;
    Point p;
    while (words >> command >> p.x >> p.y) {
      if (command != (points.empty() ? "M" : "L")) read.well_formed = false;
      points.push_back(p);
    }
    if (!words.eof()) read.well_formed = false;
    read.paths.push_back(points);
  }
  for (size_t at = svg.find("<circle "); at != std::string::npos;
       at = svg.find("<circle ", at + 1)) {
    read.dots.push_back({std::stod(attribute(at, "cx")), std::stod(attribute(at, "cy"))});
  }
  return read;
}

double DistanceToSegment(double x, double y, const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::fmax(0, std::fmin(1, ((x - a.x) * dx + (y - a.y) * dy) / length2)) : 0;
  return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

void CheckSvg(const SvgCase& c) {
  ExactCubic cubic;
  for (size_t k = 0; k < c.cubic.size(); ++k) cubic.coefficients[k] = ToExact(c.cubic[k]);
  const PixelGrid grid{
      {ToExact(c.x_min), ToExact(c.x_max), ToExact(c.y_min), ToExact(c.y_max)}, c.width, c.height};
  std::string svg, error;
  ASSERT_TRUE(TracedCurveSvg(cubic, grid, "x < 1 & y > \"2\" 'or' 3", svg, error)) << error;
  const ReadSvg read = Read(svg);
  EXPECT_TRUE(read.well_formed);
  EXPECT_EQ(read.size, std::to_string(c.width) + "x" + std::to_string(c.height));
  EXPECT_EQ(read.view_box, "-0.5 -0.5 " + std::to_string(c.width) + " " + std::to_string(c.height));
  EXPECT_EQ(read.title, "x &lt; 1 &amp; y &gt; &quot;2&quot; &apos;or&apos; 3");

  const exact_test::PixelMapping mapping{c.x_min, (c.x_max - c.x_min) / (c.width - 1),
                                         c.y_max, (c.y_max - c.y_min) / (c.height - 1),
                                         c.width, c.height};
  const exact_test::PixelSet exact = exact_test::ExactCurvePixels(c.cubic, mapping);
  ASSERT_FALSE(exact.empty()) << "a case whose curve misses its view";
  const auto near_exact = [&](const Point& p) {
    const int k = int(std::lround(p.x)), r = int(std::lround(p.y));
    for (int dk = -1; dk <= 1; ++dk) {
      for (int dr = -1; dr <= 1; ++dr) {
        if (exact.count({k + dk, r + dr})) return true;
      }
    }
    return false;
  };
  size_t vertices = 0;
  for (const auto& path : read.paths) {
    ASSERT_FALSE(path.empty()) << "an empty path";
    for (const Point& p : path) {
      ++vertices;
      EXPECT_TRUE(near_exact(p)) << "the vertex (" << p.x << ", " << p.y << ") is off the curve";
    }
  }
  for (const Point& p : read.dots) {
    EXPECT_TRUE(near_exact(p)) << "the dot (" << p.x << ", " << p.y << ") is off the curve";
  }
  EXPECT_GT(vertices + read.dots.size(), 0u) << "nothing drawn";
  size_t missed = 0;
  for (const auto& [k, r] : exact) {
    // A border pixel may hold the curve only beyond the pixel centres,
    // where nothing is traced.
    if (k == 0 || r == 0 || k == c.width - 1 || r == c.height - 1) continue;
    double nearest = INFINITY;
    for (const auto& path : read.paths) {
      for (size_t i = 0; i < path.size(); ++i) {
        nearest = std::fmin(
            nearest, DistanceToSegment(k, r, path[i], path[i + 1 < path.size() ? i + 1 : i]));
      }
    }
    for (const Point& p : read.dots) nearest = std::fmin(nearest, std::hypot(p.x - k, p.y - r));
    if (nearest > 1 && missed++ == 0) {
      ADD_FAILURE() << "the curve's pixel (" << k << ", " << r << ") is " << nearest
                    << " pixels from every path";
    }
  }
  EXPECT_EQ(missed, 0u) << "of " << exact.size() << " pixels of the curve";
}

Cubic CubicOf(const std::vector<int>& c) {
  Cubic cubic;
  for (size_t k = 0; k < cubic.size(); ++k) cubic[k] = c[k];
  return cubic;
}

// In the order X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const; views that are
// wider than high and higher than wide, with odd and even sides.
std::vector<SvgCase> NamedCases() {
  const auto named = [](const char* what, std::vector<int> c, int half, int width, int height) {
    return SvgCase{what, CubicOf(c), -half, half, -half, half, width, height};
  };
  return {
      named("two_pieces", {-1, 0, 0, 0, 0, 0, 1, 1, 0, 0}, 2, 161, 120),
      named("acnode", {-1, 0, 0, 0, 1, 0, 1, 0, 0, 0}, 2, 90, 131),
      named("folium", {1, 0, 0, 1, 0, -3, 0, 0, 0, 0}, 3, 140, 140),
      named("double_line", {-1, -1, 1, 1, 0, 0, 0, 0, 0, 0}, 2, 120, 97),
      named("line_through_circle", {1, 1, 0, 0, 0, 0, 0, -1, 0, 0}, 2, 101, 100),
  };
}

class NamedSvg : public testing::TestWithParam<SvgCase> {};

TEST_P(NamedSvg, IsTheCurveOfItsView) { CheckSvg(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Curves, NamedSvg, testing::ValuesIn(NamedCases()), NameByWhat());

// Random cubics with small coefficients about a random point of their own,
// half a width of 1/10 to 10.
TEST(RandomSvg, IsTheCurveOfItsView) {
  std::mt19937 random(20261225);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int cases = exact_test::CaseCount(6);
  for (int i = 0; i < cases; ++i) {
    Cubic at_origin;
    for (Rational& c : at_origin) c = Rational(pick(-9, 9), pick(1, 7));
    // Through the origin, so that the view holds a point of the curve.
    at_origin[9] = 0;
    const Rational a = exact_test::RandomNonBinaryPoint(random);
    const Rational b = exact_test::RandomNonBinaryPoint(random);
    const Rational half = Rational(pick(1, 100), 10);
    const Rational dx = half * Rational(pick(-30, 30), 91), dy = half * Rational(pick(-30, 30), 91);
    const SvgCase c{"random #" + std::to_string(i),
                    exact_test::MovedTo(at_origin, a, b),
                    a + dx - half,
                    a + dx + half,
                    b + dy - half,
                    b + dy + half,
                    pick(60, 180),
                    pick(60, 180)};
    SCOPED_TRACE(testing::PrintToString(c));
    CheckSvg(c);
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace velmora::plotter
