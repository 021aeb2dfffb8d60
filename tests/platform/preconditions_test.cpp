// SPDX-License-Identifier: GPL-3.0-or-later
// The documented preconditions are checked where asserts are on: a call
// outside them stops the program at once, in the sanitizer build above all,
// which must keep its asserts whatever its build type.
#include <gtest/gtest.h>

#include "platform/display/render.h"
#include "platform/video/video.h"
#include "support/asserts_on.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(Preconditions, SanitizerBuildKeepsItsAsserts) {
  if (!kSanitized) GTEST_SKIP() << "not a sanitizer build";
  EXPECT_TRUE(kAssertsOn) << "NDEBUG is defined in a sanitizer build";
}

TEST(PreconditionsDeathTest, TextCellOutsideTheScreenStops) {
  if (!kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
  vpc::VideoState video;
  EXPECT_DEATH(static_cast<void>(video.Cell(81, 1)), "col");
  EXPECT_DEATH(static_cast<void>(video.Cell(1, 0)), "row");
}

TEST(PreconditionsDeathTest, PixelOutsideThePictureStops) {
  if (!kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
  vpc::PaletteImage picture{4, 3, std::vector<uint8_t>(12), {}};
  EXPECT_DEATH(static_cast<void>(picture.At(4, 0)), "x < width_px");
  EXPECT_DEATH(static_cast<void>(picture.At(0, -1)), "y >= 0");
}

}  // namespace
