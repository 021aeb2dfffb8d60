// velmora-plot --size draws the exact curve at any zoom: every drawn curve
// pixel lies within one pixel of a pixel of the exact curve and every pixel
// of the exact curve has a drawn one within one pixel (recall and precision
// 1.0). The exact curve's pixels are found here with FLINT/Arb alone: on
// eight sub-lines per pixel column and row, the line's cubic in the other
// pixel coordinate is formed from the exact rational coefficients and
// region, made squarefree, and its real roots isolated by Arb; the known
// singular points are added (no sub-line need cross an isolated point).
// Named deep zooms around points with non-binary coordinates, then a seeded
// random property over singular and ordinary points, zooms from 1e-3 to
// 1e-30, unequal ranges and coefficients scaled by 1e+-100 (count scaled by
// VELMORA_TEST_SCALE).
#include <acb.h>
#include <arb_fmpz_poly.h>
#include <arf.h>
#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/equation_parser.h"
#include "platform/display/png_file.h"
#include "screen/real_io.h"
#include "support/headless_run.h"
#include "support/subprocess.h"

namespace {

using Pixel = std::pair<int, int>;
using Pixels = std::set<Pixel>;

// An fmpq that clears itself, from a text "p" or "p/q" of integers.
struct Q {
  fmpq_t v;
  Q() { fmpq_init(v); }
  explicit Q(const ExactRational& r) {
    fmpq_init(v);
    fmpz_set_str(fmpq_numref(v), r.numerator.c_str(), 10);
    fmpz_set_str(fmpq_denref(v), r.denominator.c_str(), 10);
    fmpq_canonicalise(v);
  }
  ~Q() { fmpq_clear(v); }
  Q(const Q&) = delete;
  Q& operator=(const Q&) = delete;
  std::string Text() const {
    char* text = fmpq_get_str(nullptr, 10, v);
    std::string s(text);
    flint_free(text);
    return s;
  }
};

// A figure to check: the equation as typed, the exact region, the size,
// and the singular points the curve is known to have, in the plane.
struct ExactFigure {
  std::string what;
  std::string equation;
  std::string x_min, x_max, y_min, y_max;  // integers or fractions "p/q"
  int width = 64, height = 64;
};

ExactRational RationalText(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return {text, "1"};
  return {text.substr(0, slash), text.substr(slash + 1)};
}

// The real roots t in [-1/2, limit - 1/2) of p, rounded to the nearest
// integer; `whole` when p is identically zero.
std::vector<int> RootPixels(const fmpq_poly_t p, int limit, bool& whole) {
  std::vector<int> pixels;
  whole = fmpq_poly_is_zero(p);
  if (whole || fmpq_poly_degree(p) < 1) return pixels;
  fmpz_poly_t z, dz, g, sqf;
  fmpz_poly_init(z);
  fmpz_poly_init(dz);
  fmpz_poly_init(g);
  fmpz_poly_init(sqf);
  fmpq_poly_get_numerator(z, p);
  fmpz_poly_derivative(dz, z);
  fmpz_poly_gcd(g, z, dz);
  fmpz_poly_div(sqf, z, g);
  const slong degree = fmpz_poly_degree(sqf);
  if (degree >= 1) {
    acb_ptr roots = _acb_vec_init(degree);
    arb_fmpz_poly_complex_roots(roots, sqf, 0, 96);
    for (slong i = 0; i < degree; ++i) {
      if (!arb_is_zero(acb_imagref(roots + i))) continue;
      const double t = arf_get_d(arb_midref(acb_realref(roots + i)), ARF_RND_NEAR);
      if (t >= -0.5 && t < limit - 0.5) pixels.push_back(int(std::lround(t)));
    }
    _acb_vec_clear(roots, degree);
  }
  fmpz_poly_clear(z);
  fmpz_poly_clear(dz);
  fmpz_poly_clear(g);
  fmpz_poly_clear(sqf);
  return pixels;
}

// The exact curve's pixels. On a column sub-line at pixel position k,
// x = XMIN + k dx is exact and f(x, y) is a cubic in y, composed with
// y = YMAX - r dy into one in r; on a row sub-line likewise.
Pixels ExactPixels(const ExactFigure& e, const ExactCubic& f,
                   const std::vector<std::pair<long double, long double>>& singular_pixels) {
  constexpr int kSubLines = 8;
  const Q x0(RationalText(e.x_min)), x1(RationalText(e.x_max));
  const Q y0(RationalText(e.y_min)), y1(RationalText(e.y_max));
  Q dx, dy, steps;
  fmpq_sub(dx.v, x1.v, x0.v);
  fmpq_set_si(steps.v, e.width - 1, 1);
  fmpq_div(dx.v, dx.v, steps.v);
  fmpq_sub(dy.v, y1.v, y0.v);
  fmpq_set_si(steps.v, e.height - 1, 1);
  fmpq_div(dy.v, dy.v, steps.v);
  std::vector<std::unique_ptr<Q>> owned;
  for (const ExactRational& r : f.coefficients) owned.push_back(std::make_unique<Q>(r));
  Pixels pixels;
  fmpq_poly_t line, map, composed;
  fmpq_poly_init(line);
  fmpq_poly_init(map);
  fmpq_poly_init(composed);
  for (int column = true; column >= 0; --column) {
    const int lines = column ? e.width : e.height, along = column ? e.height : e.width;
    // The other coordinate as a polynomial in its pixel position.
    fmpq_poly_zero(map);
    if (column) {
      fmpq_poly_set_coeff_fmpq(map, 0, y1.v);
      Q minus;
      fmpq_neg(minus.v, dy.v);
      fmpq_poly_set_coeff_fmpq(map, 1, minus.v);
    } else {
      fmpq_poly_set_coeff_fmpq(map, 0, x0.v);
      fmpq_poly_set_coeff_fmpq(map, 1, dx.v);
    }
    for (int n = 0; n < lines; ++n) {
      for (int j = 0; j < kSubLines; ++j) {
        // The sub-line's position n - 1/2 + (j + 1/2) / 8 and its coordinate v.
        Q position, v;
        fmpq_set_si(position.v, 16 * n - 8 + 2 * j + 1, 16);
        if (column) {
          fmpq_mul(v.v, position.v, dx.v);
          fmpq_add(v.v, v.v, x0.v);
        } else {
          fmpq_mul(v.v, position.v, dy.v);
          fmpq_sub(v.v, y1.v, v.v);
        }
        fmpq_poly_zero(line);
        for (int term = 0; term < kCoefficientCount; ++term) {
          const auto [i, jj] = kCoefficientPowers[term];
          // c x^i y^jj: on a column, v^i t^jj; on a row, t^i v^jj.
          Q factor;
          fmpq_pow_si(factor.v, v.v, column ? i : jj);
          fmpq_mul(factor.v, factor.v, owned[term]->v);
          const int power = column ? jj : i;
          Q sum;
          fmpq_poly_get_coeff_fmpq(sum.v, line, power);
          fmpq_add(sum.v, sum.v, factor.v);
          fmpq_poly_set_coeff_fmpq(line, power, sum.v);
        }
        fmpq_poly_compose(composed, line, map);
        bool whole = false;
        const std::vector<int> roots = RootPixels(composed, along, whole);
        for (int t = 0; whole && t < along; ++t) pixels.insert(column ? Pixel{n, t} : Pixel{t, n});
        for (int t : roots) pixels.insert(column ? Pixel{n, t} : Pixel{t, n});
      }
    }
  }
  fmpq_poly_clear(line);
  fmpq_poly_clear(map);
  fmpq_poly_clear(composed);
  for (const auto& [k, r] : singular_pixels) {
    const long column = std::lround(k), row = std::lround(r);
    if (column >= 0 && row >= 0 && column < e.width && row < e.height) {
      pixels.insert({int(column), int(row)});
    }
  }
  return pixels;
}

// The pixels of `of` that have no pixel of `near` within `reach` pixels.
std::vector<Pixel> FarFrom(const Pixels& of, const Pixels& near, int reach) {
  std::vector<Pixel> far;
  for (const auto& [x, y] : of) {
    bool found = false;
    for (int dx = -reach; dx <= reach && !found; ++dx) {
      for (int dy = -reach; dy <= reach && !found; ++dy) found = near.count({x + dx, y + dy}) > 0;
    }
    if (!found) far.push_back({x, y});
  }
  return far;
}

std::string Listed(const std::vector<Pixel>& pixels) {
  std::string text;
  for (size_t i = 0; i < pixels.size() && i < 8; ++i) {
    text += " (" + std::to_string(pixels[i].first) + "," + std::to_string(pixels[i].second) + ")";
  }
  return text;
}

// A point in pixel units of the figure: the position of (x, y).
std::pair<long double, long double> PixelOf(const ExactFigure& e, long double x, long double y) {
  const auto value = [](const std::string& text) {
    const ExactRational r = RationalText(text);
    return std::strtold(r.numerator.c_str(), nullptr) /
           std::strtold(r.denominator.c_str(), nullptr);
  };
  const long double x0 = value(e.x_min), x1 = value(e.x_max);
  const long double y0 = value(e.y_min), y1 = value(e.y_max);
  return {(x - x0) / (x1 - x0) * (e.width - 1), (y1 - y) / (y1 - y0) * (e.height - 1)};
}

// The same for a point given as fractions, exactly.
std::pair<long double, long double> ExactPixelOf(const ExactFigure& e, const std::string& x,
                                                 const std::string& y) {
  const auto position = [](const std::string& v, const std::string& from, const std::string& to,
                           int pixels) {
    const Q p(RationalText(v)), a(RationalText(from)), b(RationalText(to));
    Q t, span;
    fmpq_sub(t.v, p.v, a.v);
    fmpq_sub(span.v, b.v, a.v);
    fmpq_div(t.v, t.v, span.v);
    return (long double)(fmpq_get_d(t.v)) * (pixels - 1);
  };
  return {position(x, e.x_min, e.x_max, e.width),
          (e.height - 1) - position(y, e.y_min, e.y_max, e.height)};
}

// Recall and precision 1.0 within `reach` pixels (one unless said); with
// `inner`, the recall of the exact pixels off the picture's border only.
void ExpectNearExact(const ExactFigure& e, const ExactCubic& f,
                     const std::vector<std::pair<long double, long double>>& singular,
                     const Pixels& drawn, bool inner = false, int reach = 1) {
  const Pixels exact = ExactPixels(e, f, singular);
  EXPECT_FALSE(exact.empty());
  Pixels recalled = exact;
  if (inner) {
    std::erase_if(recalled, [&](const Pixel& p) {
      return p.first == 0 || p.second == 0 || p.first == e.width - 1 || p.second == e.height - 1;
    });
  }
  const std::vector<Pixel> missed = FarFrom(recalled, drawn, reach),
                           stray = FarFrom(drawn, exact, reach);
  EXPECT_TRUE(missed.empty()) << missed.size() << " of " << recalled.size()
                              << " exact pixels with no drawn one near:" << Listed(missed);
  EXPECT_TRUE(stray.empty()) << stray.size() << " of " << drawn.size()
                             << " drawn pixels off the exact curve:" << Listed(stray);
}

// Draws the figure with velmora-plot and checks it against the exact curve;
// the red ring's pixels, when `ring` is given, must surround it.
void ExpectTrue(const ExactFigure& e,
                const std::vector<std::pair<long double, long double>>& singular,
                const std::pair<long double, long double>* ring = nullptr) {
  SCOPED_TRACE(e.what + ": " + e.equation + " over " + e.x_min + ", " + e.x_max + ", " + e.y_min +
               ", " + e.y_max);
  ExactCubic f;
  EquationError parse_error;
  ASSERT_TRUE(ParseEquation(e.equation, f, parse_error)) << parse_error.message;
  testing_vpc::TempWorkDir work;
  const std::string png = work.path() + "/figure.png";
  const auto run = testing_vpc::RunProcess(
      VELMORA_PLOT_BINARY,
      {e.equation, "--size", std::to_string(e.width) + "x" + std::to_string(e.height), "--region",
       e.x_min + "," + e.x_max + "," + e.y_min + "," + e.y_max, "--no-axes", "-o", png});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string error;
  const auto image = vpc::ReadPng(png, error);
  ASSERT_TRUE(image) << error;
  Pixels drawn, red;
  for (int y = 0; y < image->height_px; ++y) {
    for (int x = 0; x < image->width_px; ++x) {
      if (image->At(x, y) == vpc::Rgb{0, 0, 0}) drawn.insert({x, y});
      if (image->At(x, y) == vpc::Rgb{255, 0, 0}) red.insert({x, y});
    }
  }
  ExpectNearExact(e, f, singular, drawn);
  if (ring) {
    ASSERT_FALSE(red.empty());
    long double k = 0, r = 0;
    for (const auto& [x, y] : red) k += x, r += y;
    k /= red.size();
    r /= red.size();
    EXPECT_LE(std::hypot(k - ring->first, r - ring->second), 1.0L)
        << "ring at (" << double(k) << ", " << double(r) << ")";
  }
}

// cx +- rx and cy +- ry as exact fractions, cx, cy "p/q" or decimal, rx,
// ry decimal.
ExactFigure Around(const std::string& what, const std::string& equation, const std::string& cx,
                   const std::string& cy, const std::string& rx, const std::string& ry, int width,
                   int height) {
  const auto exact = [](const std::string& text) {
    ExactRational r;
    if (text.find('/') != std::string::npos) return RationalText(text);
    EXPECT_TRUE(ParseDecimal(text, r)) << text;
    return r;
  };
  const auto bound = [&](const std::string& centre, const std::string& radius, int sign) {
    const Q c(exact(centre)), d(exact(radius));
    Q b;
    sign < 0 ? fmpq_sub(b.v, c.v, d.v) : fmpq_add(b.v, c.v, d.v);
    return b.Text();
  };
  return {what,  equation, bound(cx, rx, -1), bound(cx, rx, 1), bound(cy, ry, -1), bound(cy, ry, 1),
          width, height};
}

TEST(ExactFigure, DeepZoomsDrawTheCurveTrue) {
  const std::string node = "(y-1/7)^2 - (x-1/3)^2 + (x-1/3)^3";
  const std::string cusp = "(y-1/9)^2 - (x-1/3)^3";
  // The line y = 2x and the parabola y = 2x - x^2 + 0.4 cross at
  // (sqrt(0.4), 2 sqrt(0.4)).
  const std::string crossing = "(y - 2x)(x^2 + y - 2x - 0.4)";
  const long double s = std::sqrt(0.4L);
  struct Zoom {
    ExactFigure figure;
    long double x, y;              // the singular point
    std::string exact_x, exact_y;  // the same exactly, when rational
  };
  const Zoom zooms[] = {
      {Around("node_5e-8", node, "1/3", "1/7", "5e-8", "5e-8", 256, 256), 0, 0, "1/3", "1/7"},
      {Around("node_1e-9", node, "1/3", "1/7", "1e-9", "1e-9", 256, 256), 0, 0, "1/3", "1/7"},
      {Around("cusp_5e-10", cusp, "1/3", "1/9", "5e-10", "5e-10", 256, 256), 0, 0, "1/3", "1/9"},
      {Around("node_width_2e-15", crossing, "0.632455532033676", "1.264911064067352", "1e-15",
              "1e-15", 256, 256),
       s, 2 * s, "", ""},
  };
  for (const Zoom& z : zooms) {
    const auto at = z.exact_x.empty() ? PixelOf(z.figure, z.x, z.y)
                                      : ExactPixelOf(z.figure, z.exact_x, z.exact_y);
    ExpectTrue(z.figure, {at}, &at);
  }
}

TEST(ExactFigure, ALineAtRadius1e17IsDrawn) {
  ExpectTrue(Around("line_1e-17", "y = x", "1", "1", "1e-17", "1e-17", 256, 256), {});
}

// How many random pictures: `base` times VELMORA_TEST_SCALE.
int RandomCount(int base) {
  const char* scale = std::getenv("VELMORA_TEST_SCALE");
  const int factor = scale ? std::max(1, std::atoi(scale)) : 1;
  return base * factor;
}

// A random figure around a point (a, b) with non-binary coordinates: f is
// a quadratic and a cubic form in u = x - a, v = y - b (a node, cusp,
// isolated point, tacnode or triple point there), or with a linear form
// too (an ordinary point); scaled by 1e-100, 1 or 1e100; the region of half
// sides 10^-z (z from 3 to 30) and 10^t times that (|t| up to 6), its centre
// off the point by up to half of them.
std::string RandomEquation(std::mt19937& random, std::string& kind, std::string& a,
                           std::string& b) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto nonzero = [&] {
    const int n = pick(1, 9);
    return pick(0, 1) ? n : -n;
  };
  a = std::to_string(nonzero()) + "/" + std::to_string(pick(3, 60) * 2 + 1);
  b = std::to_string(nonzero()) + "/" + std::to_string(pick(3, 60) * 2 + 1);
  const std::string u = "(x-(" + a + "))", v = "(y-(" + b + "))";
  const auto term = [](int c, const std::string& monomial) {
    return "+(" + std::to_string(c) + ")*" + monomial;
  };
  const char* const kinds[] = {"node", "cusp", "isolated", "tacnode", "triple", "ordinary"};
  kind = kinds[pick(0, 5)];
  const int p = nonzero(), q = nonzero();
  std::string quadratic, cubic;
  for (const std::string& m : {u + "^3", u + "^2*" + v, u + "*" + v + "^2", v + "^3"}) {
    cubic += term(nonzero(), m);
  }
  if (kind == "node") {
    quadratic = term(p, u + "^2") + term(-p * q * q, v + "^2");
  } else if (kind == "cusp") {
    quadratic = "+(" + std::to_string(p) + "*" + u + "+" + std::to_string(q) + "*" + v + ")^2";
  } else if (kind == "isolated") {
    quadratic = term(p * p, u + "^2") + term(q * q, v + "^2");
  } else if (kind == "tacnode") {
    // A line and a conic tangent to it: L (L + Q), L = p u + q v.
    const std::string line =
        "(" + std::to_string(p) + "*" + u + "+" + std::to_string(q) + "*" + v + ")";
    quadratic = "+" + line + "^2";
    cubic = "+" + line + "*(" + term(nonzero(), u + "^2") + term(nonzero(), v + "^2") + ")";
  } else if (kind == "ordinary") {
    quadratic = term(p, u) + term(q, v) + term(nonzero(), u + "^2");
  }
  const char* const scales[] = {"1e-100", "1", "1e100"};
  return std::string(scales[pick(0, 2)]) + "*(" + quadratic + cubic + ")";
}

ExactFigure RandomFigure(std::mt19937& random, int index,
                         std::vector<std::pair<long double, long double>>& singular) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string kind, a, b;
  const std::string equation = RandomEquation(random, kind, a, b);
  const int zoom = pick(3, 30), aspect = pick(-6, 6);
  const std::string rx = "1e-" + std::to_string(zoom);
  // The half side of y as a decimal: 10^(aspect - zoom).
  const std::string ry_text = "1e" + std::to_string(aspect - zoom);
  // The centre: off the point by offset / 4 of the half sides.
  const int ox = pick(-2, 2), oy = pick(-2, 2);
  const auto shifted = [&](const std::string& at, const std::string& half, int offset) {
    ExactRational h;
    EXPECT_TRUE(ParseDecimal(half, h));
    const Q c(RationalText(at)), d(h);
    Q t, quarter;
    fmpq_set_si(quarter.v, offset, 4);
    fmpq_mul(t.v, d.v, quarter.v);
    fmpq_add(t.v, t.v, c.v);
    return t.Text();
  };
  ExactFigure e =
      Around("random_" + std::to_string(index) + "_" + kind, equation, shifted(a, rx, ox),
             shifted(b, ry_text, oy), rx, ry_text, pick(24, 80), pick(24, 80));
  singular.clear();
  if (kind != "ordinary") {
    singular.push_back(ExactPixelOf(e, a, b));
  }
  return e;
}

TEST(ExactFigure, RandomZoomsAroundExactPointsDrawTheCurveTrue) {
  std::mt19937 random(20261225);
  const int count = RandomCount(12);
  for (int i = 0; i < count; ++i) {
    std::vector<std::pair<long double, long double>> singular;
    const ExactFigure e = RandomFigure(random, i, singular);
    ExpectTrue(e, singular);
  }
}

// A decimal text of units * 10^-12.
std::string DecimalOf(const fmpz_t units) {
  fmpz_t magnitude;
  fmpz_init(magnitude);
  fmpz_abs(magnitude, units);
  char* digits = fmpz_get_str(nullptr, 10, magnitude);
  std::string text(digits);
  flint_free(digits);
  const bool negative = fmpz_sgn(units) < 0;
  fmpz_clear(magnitude);
  if (text.size() < 13) text.insert(0, 13 - text.size(), '0');
  text.insert(text.size() - 12, ".");
  return (negative ? "-" : "") + text;
}

// The exact value of a Real.
std::string FractionOf(double d) {
  arf_t a;
  Q q;
  arf_init(a);
  arf_set_d(a, d);
  arf_get_fmpq(q.v, a);
  arf_clear(a);
  return q.Text();
}

// The white pixels of a VGA screen's plot viewport (x 161..638, y 1..478),
// in its own pixel numbers.
struct ScreenPixels {
  Pixels pixels;
  Pixels operator-(const ScreenPixels& other) const {
    Pixels difference;
    for (const Pixel& p : pixels) {
      if (!other.pixels.count(p)) difference.insert(p);
    }
    return difference;
  }
};

ScreenPixels WhitePixels(const std::string& png) {
  constexpr int kLeft = 161, kTop = 1, kSide = 478;
  std::string error;
  const auto image = vpc::ReadPng(png, error);
  EXPECT_TRUE(image) << error;
  ScreenPixels white;
  for (int r = 0; image && r < kSide; ++r) {
    for (int k = 0; k < kSide; ++k) {
      if (image->At(kLeft + k, kTop + r) == vpc::Rgb{255, 255, 255}) white.pixels.insert({k, r});
    }
  }
  return white;
}

// velmora-plot --screen vga (640x480; the plot viewport is x 161..638, y
// 1..478) on random regions around exact points, of half side 10^-z for z
// from 1 to 8: where it draws, the screen's curve (colour 15, white) is the
// exact curve on velmora's own pixel grid (column n at XMin + n XPerPixel,
// the region as velmora's entry fields store it) within one pixel; where
// it cannot, it refuses with one line and exit code 2.
TEST(ExactScreen, RandomRegionsDrawTheCurveTrueOrRefuse) {
  constexpr int kSide = 478;
  std::mt19937 random(20261226);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  int drawn_count = 0;
  for (int i = 0; i < RandomCount(6); ++i) {
    std::string kind, a, b;
    const std::string equation = RandomEquation(random, kind, a, b);
    const int zoom = pick(1, 8);
    // The region: the point to 12 decimals, off it by up to half the half
    // side 10^-zoom (the same offset for both bounds of an axis).
    std::vector<std::string> bounds;
    for (const std::string& at : {a, b}) {
      const Q point(RationalText(at));
      ExactRational half;
      ASSERT_TRUE(ParseDecimal("1e-" + std::to_string(zoom), half));
      const Q h(half);
      Q centre, offset;
      fmpq_set_si(offset.v, pick(-2, 2), 4);
      fmpq_mul(offset.v, offset.v, h.v);
      fmpq_add(centre.v, point.v, offset.v);
      for (int side : {-1, 1}) {
        Q bound;
        side < 0 ? fmpq_sub(bound.v, centre.v, h.v) : fmpq_add(bound.v, centre.v, h.v);
        fmpz_t units, scaled;
        fmpz_init(units);
        fmpz_init(scaled);
        fmpz_set_ui(scaled, 1000000000000ULL);
        fmpz_mul(scaled, scaled, fmpq_numref(bound.v));
        fmpz_fdiv_q(units, scaled, fmpq_denref(bound.v));
        bounds.push_back(DecimalOf(units));
        fmpz_clear(units);
        fmpz_clear(scaled);
      }
    }
    const std::string region = bounds[0] + "," + bounds[1] + "," + bounds[2] + "," + bounds[3];
    SCOPED_TRACE("screen_" + std::to_string(i) + "_" + kind + ": " + equation + " over " + region);
    Real x_min, x_max, y_min, y_max;
    if (!TextToReal(bounds[0], x_min) || !TextToReal(bounds[1], x_max) ||
        !TextToReal(bounds[2], y_min) || !TextToReal(bounds[3], y_max)) {
      ADD_FAILURE() << "velmora reads no number in " << region;
      continue;
    }
    testing_vpc::TempWorkDir work;
    const std::string png = work.path() + "/screen.png";
    const auto run = testing_vpc::RunProcess(
        VELMORA_PLOT_BINARY,
        {equation, "--screen", "vga", "--no-axes", "--region", region, "-o", png});
    if (run.exit_code == 2) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      continue;
    }
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ++drawn_count;
    // The scale marks at the plot's edges, from the screen of a curve with
    // no real point, are not the curve's.
    const std::string blank = work.path() + "/blank.png";
    ASSERT_EQ(
        testing_vpc::RunProcess(VELMORA_PLOT_BINARY, {"x^2 + y^2 + 1", "--screen", "vga",
                                                      "--no-axes", "--region", region, "-o", blank})
            .exit_code,
        0);
    const Pixels drawn = WhitePixels(png) - WhitePixels(blank);
    // velmora's grid: XPerPixel = (XMax - XMin) / 477 in its numbers.
    const Real x_step = (x_max - x_min) / Real(kSide - 1);
    const Real y_step = (y_max - y_min) / Real(kSide - 1);
    ExactFigure e{"screen",
                  equation,
                  FractionOf(x_min.ToDouble()),
                  FractionOf(x_min.ToDouble() + (kSide - 1) * x_step.ToDouble()),
                  FractionOf(y_min.ToDouble()),
                  FractionOf(y_min.ToDouble() + (kSide - 1) * y_step.ToDouble()),
                  kSide,
                  kSide};
    ExactCubic f;
    EquationError parse_error;
    ASSERT_TRUE(ParseEquation(equation, f, parse_error));
    std::vector<std::pair<long double, long double>> singular;
    if (kind != "ordinary") singular.push_back(ExactPixelOf(e, a, b));
    // Within two pixels: velmora's sweeps draw a closed-form root where it
    // was whenever a sound root lies within a pixel of it, so a pixel of
    // the screen may lie a pixel further than the sound root's. The exact
    // pixels on the plot's border are left out of the recall, as velmora
    // clips such a root there.
    ExpectNearExact(e, f, singular, drawn, true, 2);
  }
  RecordProperty("drawn", std::to_string(drawn_count));
  EXPECT_GT(drawn_count, 0);
}

}  // namespace
