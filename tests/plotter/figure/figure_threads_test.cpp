// SPDX-License-Identifier: GPL-3.0-or-later
// The sweeps of a velmora-plot figure split over threads draw the same
// picture as one thread: named curves whose lines take every path of the
// sweep (the floating-point roots, the exact lines near a tangency or a
// triple line, whole lines, singular points), at sizes that leave a last
// block of lines part empty, then seeded random cubics (count scaled by
// VELMORA_TEST_SCALE), each on 2, 3, 5 and 16 threads against 1; and the
// file written row by row from a threaded sweep shows the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "platform/display/png_file.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/figure/figure_picture.h"
#include "plotter/figure/picture_file.h"
#include "plotter/figure/pixel_cubic.h"
#include "support/headless_run.h"

namespace velmora::plotter {

namespace {

struct ThreadedFigure {
  std::string equation;
  int width, height;
  bool rows;
};

// The request of `equation` over [-5, 5]^2 as velmora-plot makes it (the
// exact curve beside its rounding, with the facts); `ready` is false when
// the equation is refused.
struct FigureOf {
  explicit FigureOf(const ThreadedFigure& figure) {
    ExactCubic cubic;
    EquationError parse_error;
    if (!ParseEquation(figure.equation, cubic, parse_error)) return;
    request.rows = figure.rows;
    const ExactRegion region{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};
    request.grid = {region, figure.width, figure.height};
    pixel_cubic = PixelCubic(cubic, request.grid);
    std::string error;
    if (!RoundedPixelCubic(pixel_cubic, request.curve, error) ||
        !AnalyseCurve(pixel_cubic, PixelRegion(request.grid), facts, error)) {
      return;
    }
    request.exact_curve = &pixel_cubic;
    request.curve_facts = &facts;
    ready = true;
  }
  FigureOf(const FigureOf&) = delete;
  FigureRequest request;
  ExactCubic pixel_cubic;
  CurveFacts facts;
  bool ready = false;
};

// The picture on `threads` threads; empty when the equation is refused.
PalettePicture Draw(const ThreadedFigure& figure, int threads) {
  const FigureOf of(figure);
  return of.ready ? DrawFigure(of.request, threads) : PalettePicture{};
}

int Black(const PalettePicture& picture) {
  int count = 0;
  for (uint8_t index : picture.indices) count += index == kFigureBlack;
  return count;
}

void ExpectSameOnEveryThreadCount(const ThreadedFigure& figure) {
  SCOPED_TRACE(figure.equation + " at " + std::to_string(figure.width) + "x" +
               std::to_string(figure.height));
  const PalettePicture alone = Draw(figure, 1);
  ASSERT_EQ(alone.indices.size(), size_t(figure.width) * size_t(figure.height));
  // A picture without a curve would make the comparison empty.
  ASSERT_GT(Black(alone), 0);
  for (int threads : {2, 3, 5, 16}) {
    const PalettePicture split = Draw(figure, threads);
    EXPECT_TRUE(split.indices == alone.indices) << threads << " threads";
    EXPECT_TRUE(split.palette == alone.palette) << threads << " threads";
  }
}

// The figure drawn on `threads` threads and written row by row as the PNG
// writer asks for its rows; the file read back.
std::optional<vpc::RgbImage> WrittenRowByRow(const ThreadedFigure& figure, int threads) {
  const FigureOf of(figure);
  if (!of.ready) return std::nullopt;
  std::string error;
  if (!velmora::plotter::WriteFigurePng("f.png", DrawFigurePixels(of.request, threads), error)) {
    ADD_FAILURE() << error;
    return std::nullopt;
  }
  return vpc::ReadPng("f.png", error);
}

// The file written row by row shows the picture of one thread, whether the
// rows are one band or many (the large figures) and on every number of
// threads.
TEST(ThreadedSweep, FiguresWrittenRowByRowShowThePictureOfOneThread) {
  testing_vpc::TempWorkDir work;
  const ThreadedFigure figures[] = {
      {"x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076", 2100, 1300, true},
      {"(x-1)(x^2 + y^2 - 4)", 1500, 2200, false},
      {"y^2 = x^2(x - 1)", 64, 65, true},
  };
  for (const ThreadedFigure& figure : figures) {
    SCOPED_TRACE(figure.equation + " at " + std::to_string(figure.width) + "x" +
                 std::to_string(figure.height));
    const PalettePicture alone = Draw(figure, 1);
    ASSERT_GT(Black(alone), 0);
    const vpc::RgbImage expected = vpc::RgbOf(alone);
    for (int threads : {1, 3, 8}) {
      const std::optional<vpc::RgbImage> written = WrittenRowByRow(figure, threads);
      ASSERT_TRUE(written) << threads << " threads";
      EXPECT_EQ(written->width_px, figure.width);
      EXPECT_TRUE(written->pixels == expected.pixels) << threads << " threads";
    }
  }
}

TEST(ThreadedSweep, NamedCurvesMatchOneThread) {
  const ThreadedFigure figures[] = {
      {"x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076", 517, 300, true},
      {"x^3 + y^3 - 3xy", 300, 517, true},
      {"(y-x)^3 + 1e-30x", 257, 255, true},
      {"y^2 = x^3 - x", 129, 700, false},
      {"(x-1)(x^2 + y^2 - 4)", 200, 200, true},
      {"y^2 = x^2(x - 1)", 64, 65, true},
  };
  for (const ThreadedFigure& figure : figures) ExpectSameOnEveryThreadCount(figure);
}

int TestScale() {
  const char* scale = std::getenv("VELMORA_TEST_SCALE");
  return scale ? std::max(1, std::atoi(scale)) : 1;
}

TEST(ThreadedSweep, RandomCubicsMatchOneThread) {
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> coefficient(-4, 4);
  for (int i = 0; i < 6 * TestScale(); ++i) {
    std::string equation = "0";
    for (const char* term : {"x^3", "x*y^2", "x^2*y", "y^3", "x^2", "x*y", "y^2", "x", "y", "1"}) {
      equation += " + (" + std::to_string(coefficient(random)) + ")*" + term;
    }
    // One term that is never 0, so that every cubic has a curve.
    equation += " + y^3 - x";
    ExpectSameOnEveryThreadCount({equation, 150 + 37 * i, 170 + 11 * i, i % 2 == 0});
  }
}

}  // namespace

}  // namespace velmora::plotter
