// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's equation and its check. The scale is a power of two, which
// velmora's binary numbers carry without a rounding of their own. The check
// draws both curves, the exact one and that of the rounded equation, with
// the sound sweeps of the plain figure in pixel units on the screen's own
// grid, and compares their pixels.
#include "plotter/figure/screen_equation.h"

#include <arf.h>
#include <flint/fmpq.h>

#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include "numeric/complex.h"
#include "plotter/analysis/exact_fraction.h"
#include "plotter/figure/figure_picture.h"
#include "plotter/figure/pixel_cubic.h"
#include "program/plot/plot_frame.h"
#include "program/state/program_state.h"

namespace velmora::plotter {

// This file drives the interactive program's own screens and sweeps.
using namespace velmora::program;

namespace {

constexpr const char* kTermNames[kCoefficientCount] = {"x^3", "xy^2", "x^2y", "y^3", "x^2",
                                                       "xy",  "y^2",  "x",    "y",   "constant"};
// The exact cubic and the program's equation number their terms alike.
static_assert(std::size(kEquationTerms) == kCoefficientCount);

// Velmora's range as powers of two, with a bit to spare at each end: the
// zero threshold 1e-10 lies between 2^-34 and 2^-33, the largest six-byte
// real just below 2^127.

constexpr long kLowestExponent = -32;
constexpr long kHighestExponent = 125;

// A pixel line is placed by velmora's 40-bit numbers within 2^-40 of the
// region's magnitude; that must stay below a sixteenth of a pixel.
constexpr int kLineOffsetBits = 36;

// |q| lies in [2^(e - 1), 2^(e + 1)) for e = bits(numerator) - bits(denominator).
long RoughExponent(const Fraction& value) {
  return long(fmpz_bits(fmpq_numref(value.p))) - long(fmpz_bits(fmpq_denref(value.p)));
}

Fraction ScaledBy(const Fraction& value, long exponent) {
  Fraction q = value;
  if (exponent >= 0) {
    fmpq_mul_2exp(q.p, q.p, ulong(exponent));
  } else {
    fmpq_div_2exp(q.p, q.p, ulong(-exponent));
  }
  return q;
}

// The exact value of a double.
Fraction ExactOf(double d) {
  arf_t a;
  arf_init(a);
  arf_set_d(a, d);
  Fraction q;
  arf_get_fmpq(q.p, a);
  arf_clear(a);
  return q;
}

using Pixels = std::set<std::pair<int, int>>;

// The black pixels of the sweeps alone of f over the grid.
Pixels SweptPixels(const ExactCubic& f, const PixelGrid& grid, std::string& error, bool& ok) {
  FigureRequest request;
  request.axes = false;
  request.facts = false;
  request.grid = grid;
  const ExactCubic pixel_cubic = PixelCubic(f, grid);
  request.exact_curve = &pixel_cubic;
  ok = RoundedPixelCubic(pixel_cubic, request.curve, error);
  Pixels pixels;
  if (!ok) return pixels;
  const PalettePicture picture = DrawFigure(request);
  for (int r = 0; r < picture.height_px; ++r) {
    for (int k = 0; k < picture.width_px; ++k) {
      if (picture.At(k, r) == kFigureBlack) pixels.insert({k, r});
    }
  }
  return pixels;
}

// Every pixel of `of` has one of `near` within a pixel.
bool AllNear(const Pixels& of, const Pixels& near) {
  for (const auto& [k, r] : of) {
    bool found = false;
    for (int dk = -1; dk <= 1 && !found; ++dk) {
      for (int dr = -1; dr <= 1 && !found; ++dr) found = near.count({k + dk, r + dr}) > 0;
    }
    if (!found) return false;
  }
  return true;
}

// The line offset check of one axis: min and min + last * per_pixel.
bool LinesPlaced(Real min, Real per_pixel, int last) {
  const double reach =
      std::max(std::fabs(min.ToDouble()), std::fabs((min + Real(last) * per_pixel).ToDouble()));
  return reach < std::ldexp(per_pixel.ToDouble(), kLineOffsetBits);
}

}  // namespace

bool ScreenEquation(const ExactCubic& f, CubicEquation& equation, std::string& error) {
  long low = 0, high = 0;
  int low_term = -1, high_term = -1;
  for (int k = 0; k < kCoefficientCount; ++k) {
    if (Sign(f.coefficients[k]) == 0) continue;
    const long e = RoughExponent(f.coefficients[k]);
    if (low_term < 0 || e < low) low = e, low_term = k;
    if (high_term < 0 || e > high) high = e, high_term = k;
  }
  long scale = 0;
  if (low_term >= 0 && (low < kLowestExponent || high > kHighestExponent)) {
    scale = low < kLowestExponent ? kLowestExponent - low : kHighestExponent - high;
    if (high + scale > kHighestExponent || low + scale < kLowestExponent) {
      error = std::string("the ") + kTermNames[low_term] + " coefficient is too small beside the " +
              kTermNames[high_term] +
              " coefficient for velmora's numbers (they span 1e-10 to 1.7e38); use --size";
      return false;
    }
  }
  equation = RoundedCubic<Real>(
      f, [scale](const Fraction& c) { return FlushedToZero(NearestReal(ScaledBy(c, scale))); });
  return true;
}

bool ScreenCurveIsTrue(const ExactCubic& f, const CubicEquation& equation, std::string& error) {
  const PlotWindowRecord& w = State().PlotWindow;
  const PlotRegion& region = State().Region;
  if (!LinesPlaced(region.XMin, w.XPerPixel, w.LastColumn) ||
      !LinesPlaced(region.YMin, w.YPerPixel, w.LastRow)) {
    error =
        "the region is too narrow for its distance from 0 for velmora's 40-bit numbers, which "
        "would misplace its pixels; use --size";
    return false;
  }
  const double x_low = region.XMin.ToDouble(), y_low = region.YMin.ToDouble();
  const Fraction x_min = ExactOf(x_low), y_min = ExactOf(y_low);
  const Fraction x_max = ExactOf(x_low + double(w.LastColumn) * w.XPerPixel.ToDouble());
  const Fraction y_max = ExactOf(y_low + double(w.LastRow) * w.YPerPixel.ToDouble());
  const PixelGrid grid{{x_min, x_max, y_min, y_max}, w.LastColumn + 1, w.LastRow + 1};
  const ExactCubic rounded = ExactCubicOf(equation, [](Real c) { return ExactOf(c.ToDouble()); });
  bool exact_ok = false, rounded_ok = false;
  const Pixels exact = SweptPixels(f, grid, error, exact_ok);
  const Pixels drawn = SweptPixels(rounded, grid, error, rounded_ok);
  if (exact_ok && rounded_ok && AllNear(exact, drawn) && AllNear(drawn, exact)) return true;
  error =
      "velmora's 40-bit numbers would draw another curve in this region (its rounded "
      "coefficients move the curve by more than a pixel); use --size";
  return false;
}

}  // namespace velmora::plotter
