// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot --size draws every real component of a curve, with no gap
// wider than a pixel and nothing off it: recall and precision at least 0.99
// within one pixel of a reference picture of the exact curve, made here
// without the program's solvers by bisecting eight sub-lines per pixel
// column and row in long double (plus the known singular points, which no
// sub-line need cross). Its report names exactly the singular points, with
// their kinds, to 1e-9; for the random cubics they are found here by
// Newton's method on f_x = f_y = 0 from a grid of starting points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/reference_roots.h"
#include "support/subprocess.h"

namespace velmora::plotter {

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kSubLines = 8;
// Ten curves of known shape and twenty random cubics.
constexpr int kNamedCount = 10, kRandomCount = 20;

// f = sum of c[k] x^i y^j in the order X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
using Coefficients = std::array<long double, 10>;

struct Singular {
  long double x, y;
  std::string type;
};

struct CurveCase {
  std::string what;
  std::string equation;
  Coefficients c;
  long double x_min, x_max, y_min, y_max;
  std::vector<Singular> singular;
  // A double line a x + b y + c = 0, when the curve has one (a, b, c empty otherwise).
  std::vector<long double> line;
};

long double F(const Coefficients& c, long double x, long double y) {
  return c[0] * x * x * x + c[1] * x * y * y + c[2] * x * x * y + c[3] * y * y * y + c[4] * x * x +
         c[5] * x * y + c[6] * y * y + c[7] * x + c[8] * y + c[9];
}
long double Fx(const Coefficients& c, long double x, long double y) {
  return 3 * c[0] * x * x + c[1] * y * y + 2 * c[2] * x * y + 2 * c[4] * x + c[5] * y + c[7];
}
long double Fy(const Coefficients& c, long double x, long double y) {
  return 2 * c[1] * x * y + c[2] * x * x + 3 * c[3] * y * y + c[5] * x + 2 * c[6] * y + c[8];
}
long double Fxx(const Coefficients& c, long double x, long double y) {
  return 6 * c[0] * x + 2 * c[2] * y + 2 * c[4];
}
long double Fxy(const Coefficients& c, long double x, long double y) {
  return 2 * c[1] * y + 2 * c[2] * x + c[5];
}
long double Fyy(const Coefficients& c, long double x, long double y) {
  return 2 * c[1] * x + 6 * c[3] * y + 2 * c[6];
}

using Pixel = std::pair<int, int>;

// The pixels of the exact curve: where the roots of the sub-lines fall.
std::set<Pixel> ReferencePixels(const CurveCase& k) {
  const Coefficients& c = k.c;
  const long double dx = (k.x_max - k.x_min) / (kWidth - 1);
  const long double dy = (k.y_max - k.y_min) / (kHeight - 1);
  std::set<Pixel> pixels;
  const auto add = [&](long double x, long double y) {
    const long double u = std::round((x - k.x_min) / dx), v = std::round((k.y_max - y) / dy);
    if (u >= 0 && u < kWidth && v >= 0 && v < kHeight) pixels.insert({int(u), int(v)});
  };
  for (int col = 0; col < kWidth; ++col) {
    for (int j = 0; j < kSubLines; ++j) {
      const long double x = k.x_min + (col - 0.5L + (j + 0.5L) / kSubLines) * dx;
      const long double a3 = c[3], a2 = c[1] * x + c[6], a1 = c[2] * x * x + c[5] * x + c[8];
      const long double a0 = c[0] * x * x * x + c[4] * x * x + c[7] * x + c[9];
      if (a3 == 0 && a2 == 0 && a1 == 0 && a0 == 0) {
        for (int row = 0; row < kHeight; ++row) pixels.insert({col, row});
      }
      for (const ReferenceRoot& r : ReferenceRealRoots(a3, a2, a1, a0)) add(x, r.value);
    }
  }
  for (int row = 0; row < kHeight; ++row) {
    for (int j = 0; j < kSubLines; ++j) {
      const long double y = k.y_max - (row - 0.5L + (j + 0.5L) / kSubLines) * dy;
      const long double b3 = c[0], b2 = c[2] * y + c[4], b1 = c[1] * y * y + c[5] * y + c[7];
      const long double b0 = c[3] * y * y * y + c[6] * y * y + c[8] * y + c[9];
      if (b3 == 0 && b2 == 0 && b1 == 0 && b0 == 0) {
        for (int col = 0; col < kWidth; ++col) pixels.insert({col, row});
      }
      for (const ReferenceRoot& r : ReferenceRealRoots(b3, b2, b1, b0)) add(r.value, y);
    }
  }
  for (const Singular& s : k.singular) add(s.x, s.y);
  return pixels;
}

// The share of `of` that has a pixel of `near` within one pixel.
double ShareNear(const std::set<Pixel>& of, const std::set<Pixel>& near) {
  if (of.empty()) return 1.0;
  size_t hit = 0;
  for (const auto& [x, y] : of) {
    bool found = false;
    for (int dx = -1; dx <= 1 && !found; ++dx) {
      for (int dy = -1; dy <= 1 && !found; ++dy) found = near.count({x + dx, y + dy}) > 0;
    }
    hit += found;
  }
  return double(hit) / double(of.size());
}

// The singular points in the region found by Newton's method on f_x = f_y =
// 0 from a grid of starts, those where f is 0 too, with the kind from the
// Hessian's determinant.
std::vector<Singular> NewtonSingularPoints(const CurveCase& k) {
  const Coefficients& c = k.c;
  std::vector<Singular> found;
  constexpr int kStarts = 24;
  for (int i = 0; i <= kStarts; ++i) {
    for (int j = 0; j <= kStarts; ++j) {
      long double x = k.x_min + (k.x_max - k.x_min) * i / kStarts;
      long double y = k.y_min + (k.y_max - k.y_min) * j / kStarts;
      for (int step = 0; step < 100; ++step) {
        const long double gx = Fx(c, x, y), gy = Fy(c, x, y);
        const long double a = Fxx(c, x, y), b = Fxy(c, x, y), d = Fyy(c, x, y);
        const long double det = a * d - b * b;
        if (det == 0) break;
        x -= (d * gx - b * gy) / det;
        y -= (a * gy - b * gx) / det;
      }
      if (!(std::fabs(Fx(c, x, y)) < 1e-12L && std::fabs(Fy(c, x, y)) < 1e-12L &&
            std::fabs(F(c, x, y)) < 1e-12L)) {
        continue;
      }
      if (x < k.x_min || x > k.x_max || y < k.y_min || y > k.y_max) continue;
      bool known = false;
      for (const Singular& s : found) known |= std::hypot(s.x - x, s.y - y) < 1e-9L;
      if (known) continue;
      const long double det = Fxx(c, x, y) * Fyy(c, x, y) - Fxy(c, x, y) * Fxy(c, x, y);
      found.push_back({x, y, std::fabs(det) < 1e-12L ? "cusp" : det > 0 ? "isolated" : "node"});
    }
  }
  return found;
}

std::string Number(long double v) {
  std::string text = std::to_string(static_cast<long long>(v));
  return "(" + text + ")";
}

std::string RandomName(int index) { return "random_" + std::to_string(index + 1); }

// Twenty cubics with integer coefficients from -5 to 5, always the same ones.
std::vector<CurveCase> RandomCubics() {
  static const char* const kTerms[] = {"x^3", "x*y^2", "x^2*y", "y^3", "x^2",
                                       "x*y", "y^2",   "x",     "y",   "1"};
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> coefficient(-5, 5);
  std::vector<CurveCase> cases;
  while (cases.size() < size_t(kRandomCount)) {
    CurveCase k;
    k.what = RandomName(int(cases.size()));
    for (int i = 0; i < 10; ++i) {
      k.c[i] = coefficient(random);
      k.equation += (i ? " + " : "") + Number(k.c[i]) + "*" + kTerms[i];
    }
    if (k.c[0] == 0 && k.c[1] == 0 && k.c[2] == 0 && k.c[3] == 0) continue;  // not a cubic
    k.x_min = k.y_min = -5;
    k.x_max = k.y_max = 5;
    k.singular = NewtonSingularPoints(k);
    cases.push_back(k);
  }
  return cases;
}

// Ten curves of known shape, with their singular points given.
std::vector<CurveCase> NamedCurves() {
  //                                X3  XY2 X2Y Y3 X2  XY  Y2  X1   Y1  Const
  return {
      {"elliptic", "y^2 = x^3 - x", {-1, 0, 0, 0, 0, 0, 1, 1, 0, 0}, -3, 3, -3, 3, {}, {}},
      {"sliver_oval",
       "y^2 = x^3 - x^2 - 384x - 2772",
       {-1, 0, 0, 0, 1, 0, 1, 384, 0, 2772},
       -30,
       30,
       -30,
       30,
       {},
       {}},
      {"isolated_point",
       "y^2 = x^2(x - 1)",
       {-1, 0, 0, 0, 1, 0, 1, 0, 0, 0},
       -3,
       3,
       -3,
       3,
       {{0, 0, "isolated"}},
       {}},
      {"node",
       "y^2 = x^2(x + 1)",
       {-1, 0, 0, 0, -1, 0, 1, 0, 0, 0},
       -3,
       3,
       -3,
       3,
       {{0, 0, "node"}},
       {}},
      {"cusp", "y^2 = x^3", {-1, 0, 0, 0, 0, 0, 1, 0, 0, 0}, -3, 3, -3, 3, {{0, 0, "cusp"}}, {}},
      {"folium",
       "x^3 + y^3 - 3xy = 0",
       {1, 0, 0, 1, 0, -3, 0, 0, 0, 0},
       -3,
       3,
       -3,
       3,
       {{0, 0, "node"}},
       {}},
      {"double_line", "(x - 2)*y^2", {0, 1, 0, 0, 0, 0, -2, 0, 0, 0}, -3, 3, -3, 3, {}, {0, 1, 0}},
      {"three_lines",
       "xy(x - y) = 0",
       {0, -1, 1, 0, 0, 0, 0, 0, 0, 0},
       -3,
       3,
       -3,
       3,
       {{0, 0, "triple"}},
       {}},
      {"asymptotes", "y(x^2 - 1) = 1", {0, 0, 1, 0, 0, 0, 0, 0, -1, -1}, -3, 3, -3, 3, {}, {}},
      {"cubic_parabola", "y = x^3", {-1, 0, 0, 0, 0, 0, 0, 0, 1, 0}, -3, 3, -3, 3, {}, {}},
  };
}

std::string Bound(long double v) { return std::to_string(static_cast<double>(v)); }

// The cases, made on first use inside a test: registering them costs nothing
// (the random cubics' singular points take Newton's method from 625 starts).
const std::vector<CurveCase>& Curves() {
  static const std::vector<CurveCase> cases = [] {
    std::vector<CurveCase> all = NamedCurves();
    for (const CurveCase& k : RandomCubics()) all.push_back(k);
    return all;
  }();
  return cases;
}

// A case's name, known without making the case.
std::string CurveName(int index) {
  return index < kNamedCount ? NamedCurves()[size_t(index)].what : RandomName(index - kNamedCount);
}

class Figure : public testing::TestWithParam<int> {};

TEST_P(Figure, DrawsTheWholeCurveAndReportsItsSingularPoints) {
  ASSERT_EQ(Curves().size(), size_t(kNamedCount + kRandomCount));
  const CurveCase& k = Curves()[size_t(GetParam())];
  ASSERT_EQ(k.what, CurveName(GetParam()));
  testing_vpc::TempWorkDir work;
  const std::string png = work.path() + "/figure.png";
  const auto run = testing_vpc::RunProcess(
      VELMORA_PLOT_BINARY,
      {k.equation, "--pixels", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
       "--region",
       Bound(k.x_min) + "," + Bound(k.x_max) + "," + Bound(k.y_min) + "," + Bound(k.y_max),
       "--no-axes", "--report", "-o", png});
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // The report.
  const nlohmann::json report = nlohmann::json::parse(run.out);
  ASSERT_EQ(report["singular_points"].size(), k.singular.size()) << run.out;
  for (const Singular& s : k.singular) {
    bool named = false;
    for (const auto& p : report["singular_points"]) {
      named |= std::fabs(p["x"].get<double>() - double(s.x)) < 1e-9 &&
               std::fabs(p["y"].get<double>() - double(s.y)) < 1e-9 && p["type"] == s.type;
    }
    EXPECT_TRUE(named) << "(" << double(s.x) << ", " << double(s.y) << ") " << s.type << " in "
                       << run.out;
  }
  ASSERT_EQ(report["singular_lines"].size(), k.line.empty() ? 0u : 1u) << run.out;
  if (!k.line.empty()) {
    const auto& l = report["singular_lines"][0];
    EXPECT_DOUBLE_EQ(l["a"].get<double>(), double(k.line[0]));
    EXPECT_DOUBLE_EQ(l["b"].get<double>(), double(k.line[1]));
    EXPECT_DOUBLE_EQ(l["c"].get<double>(), double(k.line[2]));
  }

  // The picture.
  std::string error;
  const auto image = vpc::ReadPng(png, error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width_px, kWidth);
  ASSERT_EQ(image->height_px, kHeight);
  std::set<Pixel> drawn;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (image->At(x, y) == vpc::Rgb{0, 0, 0}) drawn.insert({x, y});
    }
  }
  const std::set<Pixel> exact = ReferencePixels(k);
  const double recall = ShareNear(exact, drawn), precision = ShareNear(drawn, exact);
  std::cout << "  " << k.what << ": recall " << recall << ", precision " << precision << " ("
            << exact.size() << " reference pixels, " << drawn.size() << " drawn)\n";
  RecordProperty("recall", std::to_string(recall));
  RecordProperty("precision", std::to_string(precision));
  EXPECT_GE(recall, 0.99);
  EXPECT_GE(precision, 0.99);
}

INSTANTIATE_TEST_SUITE_P(Curves, Figure, testing::Range(0, kNamedCount + kRandomCount),
                         [](const testing::TestParamInfo<int>& info) {
                           return CaseName(CurveName(info.param));
                         });

}  // namespace

}  // namespace velmora::plotter
