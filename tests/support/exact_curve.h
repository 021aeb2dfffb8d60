// SPDX-License-Identifier: GPL-3.0-or-later
// The exact reference of a plane cubic's picture: which pixels the curve
// f(x, y) = 0 with rational coefficients passes through, found in exact
// arithmetic (FLINT and Arb) without any of the program's solvers, and how
// well a drawn picture agrees with it.
//
// The cubic is first written in pixel units, g(s, t) = f(x0 + s dx, y0 - t dy)
// with integer coefficients, so that a deep zoom costs no more than a wide
// view. Lines a fraction of a pixel apart are taken in both directions; on
// each, the cubic in the other variable is exact, its distinct real roots are
// isolated by Arb and refined until the pixel each rounds to is certain (a
// root exactly half-way between two pixels, checked exactly, rounds up). The
// points where the curve has a vertical or a horizontal tangent or is
// singular are added: for each irreducible factor q of g, the real roots of
// the resultants of q and its derivative in either variable, paired where q
// and the derivative both vanish. So isolated points and ovals smaller than a
// pixel get their pixel. A line on which g vanishes identically gives all its
// pixels.
#pragma once

#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/plot_machine.h"

namespace exact_test {

using Rational = boost::multiprecision::cpp_rational;
using plot_test::PixelSet;

// The coefficients of f = X3 x^3 + XY2 x y^2 + X2Y x^2 y + Y3 y^3 + X2 x^2 +
// XY x y + Y2 y^2 + X1 x + Y1 y + Const, in that order.
using Cubic = std::array<Rational, 10>;

// Column k (0 .. width - 1) stands for x = x0 + k dx, row r (0 .. height - 1)
// for y = y0 - r dy: rows count downwards. dx and dy are above 0.
struct PixelMapping {
  Rational x0, dx, y0, dy;
  int width, height;
};

// The pixels (column, row) of the picture that the exact curve passes
// through, sampled on `lines_per_pixel` lines per pixel in each direction
// (an odd number puts one line through each pixel's centre), plus the
// pixels of its points of vertical or horizontal tangency and its singular
// points.
PixelSet ExactCurvePixels(const Cubic& cubic, const PixelMapping& mapping, int lines_per_pixel = 3);

// The pixels an exact column sweep finds: those of the real roots on each
// column's own line x = x0 + k dx (all of the column where f vanishes on it).
PixelSet ExactColumnPixels(const Cubic& cubic, const PixelMapping& mapping);

// The cubic g(x - a, y - b): `g` moved so that its origin lies at (a, b).
Cubic MovedTo(const Cubic& g, const Rational& a, const Rational& b);

// f at the point (x, y), exactly.
Rational ValueAt(const Cubic& cubic, const Rational& x, const Rational& y);

// How a drawn picture agrees with the exact one, "near" meaning at most one
// pixel away in each direction.
struct Agreement {
  double recall = 1;     // share of the exact pixels with a drawn pixel near
  double precision = 1;  // share of the drawn pixels with an exact pixel near
  size_t exact_pixels = 0, drawn_pixels = 0;
  std::vector<std::pair<int, int>> missed;  // exact pixels with no drawn pixel near
  std::vector<std::pair<int, int>> stray;   // drawn pixels with no exact pixel near
  // "recall R (n of m), precision P (...)" and the first few offending pixels.
  std::string Describe() const;
};

// How near is near, and which exact pixels must be recalled.
struct Tolerance {
  int reach = 1;  // pixels in each direction
  // When above 0, the picture's size: its exact pixels on the border are
  // left out of the recall (a sweep may clip a root there).
  int width = 0, height = 0;
};

// An empty set agrees fully with anything. Drawn pixels in `frame` (the
// scale marks that the plot frame draws inside the viewport, say) are not
// the curve's: they count neither as drawn nor as stray, but an exact pixel
// next to one may have been drawn under it and is not counted as missed.
Agreement Compare(const PixelSet& drawn, const PixelSet& exact, const PixelSet& frame = {},
                  const Tolerance& tolerance = {});

// The position of the point (x, y) in the picture's pixel units (column,
// row), unrounded.
std::pair<double, double> PixelPosition(const PixelMapping& mapping, const Rational& x,
                                        const Rational& y);

// How far, in pixels, the centre of the ring's pixels lies from the point
// (x, y): a ring drawn around that point has its centre within a pixel.
// Infinite for an empty ring.
double RingOffset(const PixelSet& ring, const PixelMapping& mapping, const Rational& x,
                  const Rational& y);

// The exact value of a decimal number as the program's command lines read
// it: "-12.5e-3", ".5", "3". Aborts the test on anything else.
Rational DecimalRational(const std::string& text);
// The exact value of a double (every finite double is a binary fraction).
Rational RationalOfDouble(double value);
// `value` as a decimal with `digits` significant digits, rounded to nearest.
std::string DecimalText(const Rational& value, int digits);
// "p/q" or "p", the way the equation parser reads a fraction.
std::string FractionText(const Rational& value);
// The cubic as velmora-plot's equation: "(p/q)*x^3 + ... = 0".
std::string EquationText(const Cubic& cubic);
// velmora-plot's arguments for a region given as {XMIN, XMAX, YMIN, YMAX}
// (--region), as {X, Y, R} (--centre, --radius), or empty (the default).
std::vector<std::string> RegionArguments(const std::vector<std::string>& region);
// A velmora-plot command with these arguments, quoted for a shell, for
// failure messages.
std::string PlotCommandText(const std::vector<std::string>& args);

// ---- Random cubics for the property tests.

// The kinds of point a random cubic has at a chosen place.
enum class PointKind { kNode, kCusp, kIsolated, kTacnode, kTriple, kOrdinary };
inline constexpr PointKind kPointKinds[] = {PointKind::kNode,     PointKind::kCusp,
                                            PointKind::kIsolated, PointKind::kTacnode,
                                            PointKind::kTriple,   PointKind::kOrdinary};
// "node", "cusp", "isolated point", "tacnode", "triple point", "ordinary point".
const char* PointKindName(PointKind kind);

// A cubic in u, v with a point of that kind at the origin, its forms made
// of small rationals drawn from `random`.
Cubic CubicWithPointAtOrigin(PointKind kind, std::mt19937& random);

// A rational p/q whose denominator (3 to 121) is no power of two, in [-2, 2].
Rational RandomNonBinaryPoint(std::mt19937& random);

// 10^e, exactly.
Rational PowerOfTen(int e);

// The cubic `at_origin` moved to (a, b) and multiplied by `scale` as
// velmora-plot's equation, without expanding it: "scale*((c)*(x-(a))^2*
// (y-(b)) + ...) = 0".
std::string MovedEquationText(const Cubic& at_origin, const Rational& a, const Rational& b,
                              const std::string& scale);

// The number of random cases of a property test: `default_count` times the
// whole number in VELMORA_TEST_SCALE (1 when unset).
int CaseCount(int default_count);

}  // namespace exact_test
