// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers' documented preconditions stop the program where asserts are
// on, as they are in the sanitizer build.
#include <gtest/gtest.h>

#include "numeric/line_roots.h"
#include "support/asserts_on.h"

namespace velmora {
namespace {

// x^3 - x: three real roots, so that only the hints are wrong.
constexpr long double kCubic[4] = {1, 0, -1, 0};

TEST(NumericPreconditionsDeathTest, MoreThanThreeHintsStop) {
  if (!kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
  const long double hints[4] = {-1, 0, 1, 2};
  LineRoots roots;
  EXPECT_DEATH(static_cast<void>(FindCubicRoots(kCubic, 1e-9L, hints, 4, roots)), "hint_count");
  EXPECT_DEATH(static_cast<void>(FindCubicRoots(kCubic, 1e-9L, hints, -1, roots)), "hint_count");
}

TEST(NumericPreconditionsDeathTest, HintsMissingForACountStop) {
  if (!kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
  LineRoots roots;
  EXPECT_DEATH(static_cast<void>(FindCubicRoots(kCubic, 1e-9L, nullptr, 2, roots)), "hints");
}

TEST(NumericPreconditions, ThreeHintsAndNoHintsAreWithinThem) {
  const long double hints[3] = {-1, 0, 1};
  LineRoots with_hints, without;
  ASSERT_TRUE(FindCubicRoots(kCubic, 1e-9L, hints, 3, with_hints));
  ASSERT_TRUE(FindCubicRoots(kCubic, 1e-9L, nullptr, 0, without));
  ASSERT_EQ(with_hints.Count, 3);
  ASSERT_EQ(without.Count, 3);
}

}  // namespace
}  // namespace velmora
