// SPDX-License-Identifier: GPL-3.0-or-later
// The traced curve of a vector figure is true to the exact curve, checked
// against the exact reference of tests/support/exact_curve.h (rationals,
// without the program's solvers): every vertex of every polyline is within
// a thousandth of a pixel of the curve (the exact cubic takes both signs
// around it), every segment passes within a quarter of a pixel of it at its
// middle, every pixel the exact curve passes through is within a pixel of
// ink, and the arcs through a node, a cusp, a tacnode or a triple point end
// exactly at it (an isolated point is a dot there). For curves known by
// name and for random cubics with a point of each kind at a rational point
// whose coordinates are no binary fractions, seen from afar, close up, and
// at a radius of 1e-12.
#include "plotter/figure/traced_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plotter/analysis/curve_graph.h"
#include "plotter/figure/pixel_cubic.h"
#include "support/case_name.h"
#include "support/exact_curve.h"

namespace velmora::plotter {

namespace {

using exact_test::Cubic;
using exact_test::PointKind;
using exact_test::Rational;

struct TraceCase {
  std::string what;
  Cubic cubic;
  Rational x_min, x_max, y_min, y_max;
  int width, height;  // the plot area, in pixels
  // A point of the curve of that kind, when the case has one.
  std::optional<PointKind> kind;
  Rational a, b;
};

void PrintTo(const TraceCase& c, std::ostream* out) {
  *out << c.what << " " << c.width << "x" << c.height << ": "
       << Quoted(exact_test::EquationText(c.cubic));
}

Fraction ToExact(const Rational& r) {
  Fraction q;
  fmpz_set_str(fmpq_numref(q.p), boost::multiprecision::numerator(r).str().c_str(), 10);
  fmpz_set_str(fmpq_denref(q.p), boost::multiprecision::denominator(r).str().c_str(), 10);
  fmpq_canonicalise(q.p);
  return q;
}

struct Traced {
  TracedCurve curve;
  // Column k at x = x_min + k dx, row r at y = y_max - r dy.
  exact_test::PixelMapping mapping;
};

bool Trace(const TraceCase& c, Traced& traced, std::string& error) {
  ExactCubic cubic;
  for (size_t k = 0; k < c.cubic.size(); ++k) cubic.coefficients[k] = ToExact(c.cubic[k]);
  const PixelGrid grid{{ToExact(c.x_min), ToExact(c.x_max), ToExact(c.y_min), ToExact(c.y_max)},
                       c.width + 1,
                       c.height + 1};
  const ExactRegion pixels{RationalOf(0), RationalOf(c.width), RationalOf(0), RationalOf(c.height)};
  CurveGraph graph;
  if (!BuildCurveGraph(PixelCubic(cubic, grid), pixels, graph, error)) return false;
  traced.curve = TraceCurve(graph, c.height);
  traced.mapping = {c.x_min,     (c.x_max - c.x_min) / c.width,
                    c.y_max,     (c.y_max - c.y_min) / c.height,
                    c.width + 1, c.height + 1};
  return true;
}

// The sign of the exact cubic at the pixel position (k, r).
int SignAt(const TraceCase& c, const exact_test::PixelMapping& m, double k, double r) {
  const Rational x = m.x0 + exact_test::RationalOfDouble(k) * m.dx;
  const Rational y = m.y0 - exact_test::RationalOfDouble(r) * m.dy;
  const Rational value = exact_test::ValueAt(c.cubic, x, y);
  return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// The exact cubic along the line p + t u, t in pixels: its coefficients
// c0 + c1 t + c2 t^2 + c3 t^3, from its values at t = -1, 0, 1, 2.
std::array<Rational, 4> Along(const TraceCase& c, const exact_test::PixelMapping& m,
                              const TracePoint& p, int ux, int uy) {
  const Rational k = exact_test::RationalOfDouble(p.x), r = exact_test::RationalOfDouble(p.y);
  const auto at = [&](int t) {
    return exact_test::ValueAt(c.cubic, m.x0 + (k + t * ux) * m.dx, m.y0 - (r + t * uy) * m.dy);
  };
  const Rational a = at(-1), b = at(0), d1 = at(1), d2 = at(2);
  const Rational c3 = (d2 - 3 * d1 + 3 * b - a) / 6;
  return {b, (d1 - a) / 2 - c3, (a - 2 * b + d1) / 2, c3};
}

int SignOf(const Rational& value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// Whether the cubic along the probe changes sign for some |t| <= reach:
// its value at the probe's ends and at the points where its derivative
// vanishes (found in doubles; the values there are exact).
bool ChangesSign(const std::array<Rational, 4>& poly, double reach) {
  const int centre = SignOf(poly[0]);
  std::vector<double> places = {-reach, reach};
  const double c1 = double(poly[1]), c2 = double(poly[2]), c3 = double(poly[3]);
  // The roots of c1 + 2 c2 t + 3 c3 t^2, the small one without cancellation.
  const double discriminant = c2 * c2 - 3 * c3 * c1;
  if (discriminant >= 0) {
    const double q = -(c2 + std::copysign(std::sqrt(discriminant), c2));
    if (c3 != 0) places.push_back(q / (3 * c3));
    if (q != 0) places.push_back(c1 / q);
  }
  for (double t : places) {
    if (!(std::fabs(t) <= reach)) continue;
    const Rational x = exact_test::RationalOfDouble(t);
    if (SignOf(((poly[3] * x + poly[2]) * x + poly[1]) * x + poly[0]) != centre) return true;
  }
  return false;
}

// Whether the exact curve passes within `reach` pixels of p: the cubic
// vanishes at p, or changes sign along the vertical or the horizontal
// probe through it, or around a circle of that radius about it.
bool NearCurve(const TraceCase& c, const exact_test::PixelMapping& m, const TracePoint& p,
               double reach) {
  const std::array<Rational, 4> vertical = Along(c, m, p, 0, 1);
  const int centre = SignOf(vertical[0]);
  if (centre == 0 || ChangesSign(vertical, reach) || ChangesSign(Along(c, m, p, 1, 0), reach)) {
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    const double angle = 2 * M_PI * i / 32;
    if (SignAt(c, m, p.x + reach * std::cos(angle), p.y + reach * std::sin(angle)) != centre) {
      return true;
    }
  }
  return false;
}

double DistanceToSegment(double x, double y, const TracePoint& a, const TracePoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(x - a.x - t * dx, y - a.y - t * dy);
}

// Whether p is the case's point of its kind, to a millionth of a pixel.
bool AtThePoint(const TraceCase& c, const Traced& t, const TracePoint& p) {
  if (!c.kind) return false;
  const auto [k, r] = exact_test::PixelPosition(t.mapping, c.a, c.b);
  return std::hypot(p.x - k, p.y - r) < 1e-6;
}

// The polyline vertices that are off the exact curve, and the segments
// whose middles are.
testing::AssertionResult OnTheCurve(const TraceCase& c, const Traced& t) {
  for (const auto& line : t.curve.polylines) {
    for (size_t i = 0; i < line.size(); ++i) {
      // Well under a hundredth of a pixel; two branches closer than a
      // thousandth may both lie in reach, with no change of sign between.
      // A cusp's horn is too thin for the circle's points: the case's
      // point is checked where it is known.
      if (!AtThePoint(c, t, line[i]) && !NearCurve(c, t.mapping, line[i], 1e-3) &&
          !NearCurve(c, t.mapping, line[i], 1e-7)) {
        return testing::AssertionFailure()
               << "the vertex (" << line[i].x << ", " << line[i].y << ") is off the curve";
      }
      if (i == 0) continue;
      const TracePoint middle{(line[i - 1].x + line[i].x) / 2, (line[i - 1].y + line[i].y) / 2};
      if (!NearCurve(c, t.mapping, middle, 0.25)) {
        return testing::AssertionFailure()
               << "the segment from (" << line[i - 1].x << ", " << line[i - 1].y << ") to ("
               << line[i].x << ", " << line[i].y << ") strays from the curve";
      }
    }
  }
  for (const TracePoint& dot : t.curve.dots) {
    if (!NearCurve(c, t.mapping, dot, 1e-3)) {
      // An isolated point: the cubic keeps its sign around it; it must be
      // the case's point.
      if (!(c.kind == PointKind::kIsolated && AtThePoint(c, t, dot))) {
        return testing::AssertionFailure() << "the dot (" << dot.x << ", " << dot.y
                                           << ") is neither on the curve nor its isolated point";
      }
    }
  }
  return testing::AssertionSuccess();
}

// Every pixel of the exact curve within a pixel of ink, but for those on
// the border.
testing::AssertionResult CoversTheCurve(const TraceCase& c, const Traced& t) {
  // The segments by the 8-pixel cells their bounding boxes meet.
  constexpr int kCell = 8;
  std::map<std::pair<int, int>, std::vector<std::pair<TracePoint, TracePoint>>> cells;
  for (const auto& line : t.curve.polylines) {
    for (size_t i = 0; i < line.size(); ++i) {
      const TracePoint& a = line[i];
      const TracePoint& b = i + 1 < line.size() ? line[i + 1] : line[i];
      for (int u = int(std::floor(std::min(a.x, b.x) / kCell)) - 1;
           u <= int(std::floor(std::max(a.x, b.x) / kCell)) + 1; ++u) {
        for (int v = int(std::floor(std::min(a.y, b.y) / kCell)) - 1;
             v <= int(std::floor(std::max(a.y, b.y) / kCell)) + 1; ++v) {
          cells[{u, v}].push_back({a, b});
        }
      }
    }
  }
  for (const TracePoint& dot : t.curve.dots) {
    cells[{int(std::floor(dot.x / kCell)), int(std::floor(dot.y / kCell))}].push_back({dot, dot});
  }
  const exact_test::PixelSet exact = exact_test::ExactCurvePixels(c.cubic, t.mapping);
  size_t missed = 0;
  std::ostringstream first;
  for (const auto& [k, r] : exact) {
    // A pixel on the border may hold the curve only outside the region,
    // where it is not drawn.
    if (k == 0 || r == 0 || k == c.width || r == c.height) continue;
    double nearest = INFINITY;
    const auto found =
        cells.find({int(std::floor(double(k) / kCell)), int(std::floor(double(r) / kCell))});
    if (found != cells.end()) {
      for (const auto& [a, b] : found->second) {
        nearest = std::min(nearest, DistanceToSegment(k, r, a, b));
      }
    }
    if (nearest > 1 && missed++ < 5) first << " (" << k << ", " << r << ")";
  }
  if (missed == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << missed << " of " << exact.size()
         << " exact pixels are more than a pixel from ink:" << first.str();
}

// The polylines that end at the case's singular point end there exactly,
// as many as the kind has branches.
testing::AssertionResult MeetAtThePoint(const TraceCase& c, const Traced& t) {
  if (!c.kind || *c.kind == PointKind::kOrdinary) return testing::AssertionSuccess();
  const auto [k, r] = exact_test::PixelPosition(t.mapping, c.a, c.b);
  std::vector<TracePoint> ends;
  for (const auto& line : t.curve.polylines) {
    for (const TracePoint* end : {&line.front(), &line.back()}) {
      if (std::hypot(end->x - k, end->y - r) < 1e-6) ends.push_back(*end);
    }
  }
  size_t dots = 0;
  for (const TracePoint& dot : t.curve.dots) dots += std::hypot(dot.x - k, dot.y - r) < 1e-6;
  for (const TracePoint& end : ends) {
    if (end.x != ends.front().x || end.y != ends.front().y) {
      return testing::AssertionFailure()
             << "the arcs end at different points near the " << exact_test::PointKindName(*c.kind);
    }
  }
  const bool right = *c.kind == PointKind::kIsolated ? ends.empty() && dots == 1
                     : *c.kind == PointKind::kNode   ? ends.size() == 4
                     : *c.kind == PointKind::kCusp   ? ends.size() == 2
                                                     : ends.size() >= 2 && ends.size() % 2 == 0;
  if (right) return testing::AssertionSuccess();
  return testing::AssertionFailure() << ends.size() << " arcs and " << dots << " dots end at the "
                                     << exact_test::PointKindName(*c.kind);
}

void CheckTrace(const TraceCase& c) {
  Traced traced;
  std::string error;
  ASSERT_TRUE(Trace(c, traced, error)) << error;
  EXPECT_TRUE(OnTheCurve(c, traced));
  EXPECT_TRUE(CoversTheCurve(c, traced));
  EXPECT_TRUE(MeetAtThePoint(c, traced));
}

Cubic CubicOf(const std::vector<int>& c) {
  Cubic cubic;
  for (size_t k = 0; k < cubic.size(); ++k) cubic[k] = c[k];
  return cubic;
}

// Curves by name, in the order X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
std::vector<TraceCase> NamedCases() {
  const auto named = [](const char* what, std::vector<int> c, int half,
                        std::optional<PointKind> kind) {
    return TraceCase{what, CubicOf(c), -half, half, -half, half, 300, 240, kind, 0, 0};
  };
  return {
      named("folium", {1, 0, 0, 1, 0, -3, 0, 0, 0, 0}, 3, PointKind::kNode),
      named("nodal", {-1, 0, 0, 0, -1, 0, 1, 0, 0, 0}, 2, PointKind::kNode),
      named("cusp", {-1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, 2, PointKind::kCusp),
      named("acnode", {-1, 0, 0, 0, 1, 0, 1, 0, 0, 0}, 2, PointKind::kIsolated),
      named("elliptic_two_pieces", {-1, 0, 0, 0, 0, 0, 1, 1, 0, 0}, 3, std::nullopt),
      // (y - x)^2 (y + x): the double line once, crossing y = -x.
      named("double_line", {-1, -1, 1, 1, 0, 0, 0, 0, 0, 0}, 2, std::nullopt),
      // x (x^2 + y^2 - 1): a vertical line through a circle.
      named("line_through_circle", {1, 1, 0, 0, 0, 0, 0, -1, 0, 0}, 2, std::nullopt),
      // A small oval: y^2 = x (x - 1/100)(x - 1/50) seen from afar.
      TraceCase{"sub_pixel_oval",
                {-1, 0, 0, 0, Rational(3, 100), 0, 1, Rational(-1, 5000), 0, 0},
                -2,
                2,
                -2,
                2,
                300,
                240,
                std::nullopt,
                0,
                0},
  };
}

class NamedTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(NamedTrace, IsTrueToTheExactCurve) { CheckTrace(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Curves, NamedTrace, testing::ValuesIn(NamedCases()), NameByWhat());

// Random cubics with a point of each kind at (a, b), seen at half widths
// 1, 1/1000 and 1e-12 around it, the point off the centre by up to a third.
TEST(RandomTrace, IsTrueToTheExactCurve) {
  std::mt19937 random(20261225);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int cases = exact_test::CaseCount(12);
  for (int i = 0; i < cases; ++i) {
    const PointKind kind = exact_test::kPointKinds[size_t(i) % 6];
    const Rational a = exact_test::RandomNonBinaryPoint(random);
    const Rational b = exact_test::RandomNonBinaryPoint(random);
    const Cubic cubic = exact_test::MovedTo(exact_test::CubicWithPointAtOrigin(kind, random), a, b);
    const Rational half =
        std::array{Rational(1), Rational(1, 1000), exact_test::PowerOfTen(-12)}[size_t(pick(0, 2))];
    const Rational dx = half * Rational(pick(-30, 30), 91), dy = half * Rational(pick(-30, 30), 91);
    const TraceCase c{std::string(exact_test::PointKindName(kind)) + " #" + std::to_string(i) +
                          " half width " + exact_test::DecimalText(half, 3),
                      cubic,
                      a + dx - half,
                      a + dx + half,
                      b + dy - half,
                      b + dy + half,
                      pick(100, 220),
                      pick(100, 220),
                      kind,
                      a,
                      b};
    SCOPED_TRACE(testing::PrintToString(c));
    CheckTrace(c);
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace velmora::plotter
