// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis' documented preconditions stop the program where asserts are
// on, as they are in the sanitizer build.
#include <flint/fmpz_poly.h>
#include <gtest/gtest.h>

#include "plotter/analysis/number_field.h"
#include "plotter/analysis/root_isolation.h"
#include "support/asserts_on.h"

namespace velmora::plotter {
namespace {

// The polynomial with the given integer coefficients, lowest degree first.
ZPoly PolyOf(std::initializer_list<long> coefficients) {
  ZPoly p;
  long k = 0;
  for (long c : coefficients) fmpz_poly_set_coeff_si(p.p, k++, c);
  return p;
}

TEST(AnalysisPreconditionsDeathTest, IsolatingTheRootOfALineStops) {
  if (!kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
  const ZPoly line = PolyOf({-1, 2});  // 2x - 1
  EXPECT_DEATH(static_cast<void>(IsolateRealRoots(line.p)), "degree");
}

TEST(AnalysisPreconditionsDeathTest, FieldOfAConstantStops) {
  if (!kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
  const ZPoly constant = PolyOf({3});
  EXPECT_DEATH(static_cast<void>(FieldOf(constant.p)), "degree");
}

TEST(AnalysisPreconditions, QuadraticWithinThem) {
  const ZPoly quadratic = PolyOf({-2, 0, 1});  // x^2 - 2: roots -sqrt 2, sqrt 2
  EXPECT_EQ(IsolateRealRoots(quadratic.p).size(), 2U);
}

}  // namespace
}  // namespace velmora::plotter
