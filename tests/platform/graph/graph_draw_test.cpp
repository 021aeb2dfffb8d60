// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics library: viewports and clipping, coordinates far outside the
// screen, lines and rectangles, clearing, mode resets and the return to the
// text screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/crt.h"
#include "platform/display/screen_files.h"
#include "platform/graph/graph.h"
#include "platform/video/video.h"
#include "support/exact_curve.h"
#include "support/graph_machine.h"

namespace {

using testing_vpc::FindInk;
using testing_vpc::InkBox;
using testing_vpc::RunInMode;

using Pixel = std::pair<int, int>;

// Reads the frame buffer in absolute screen coordinates, past the viewport and GetPixel, so a test
// can check the library against what is really stored. There is no range check: x and y must lie
// on the screen.
uint8_t ScreenAt(int x, int y) {
  const vpc::VideoState& video = vpc::Video();
  return video.pixels[size_t(y) * video.width_px + x];
}

// Colour 0 counts as no ink, so shapes must be drawn in another colour to show up here. A set
// compares equal whatever the order in which the pixels were drawn.
std::set<Pixel> InkedPixels() {
  std::set<Pixel> pixels;
  const vpc::VideoState& video = vpc::Video();
  for (int y = 0; y < video.height_px; ++y) {
    for (int x = 0; x < video.width_px; ++x) {
      if (ScreenAt(x, y) != 0) pixels.insert({x, y});
    }
  }
  return pixels;
}

TEST(GraphViewport, CoordinatesAreRelativeToTheViewport) {
  RunInMode(VGA, 2, [] {
    SetViewPort(100, 50, 199, 149, true);
    ViewPortType view;
    GetViewSettings(view);
    EXPECT_EQ(view.x1, 100);
    EXPECT_EQ(view.y2, 149);
    EXPECT_TRUE(view.Clip);
    PutPixel(0, 0, 9);
    // Viewport limits are inclusive: 100 to 199 is 100 pixels wide, so the relative point (99, 99)
    // is the last one and lands on (199, 149).
    PutPixel(99, 99, 10);
    EXPECT_EQ(ScreenAt(100, 50), 9);
    EXPECT_EQ(ScreenAt(199, 149), 10);
    EXPECT_EQ(GetPixel(0, 0), 9);
    EXPECT_EQ(FindInk().count, 2);
  });
}

TEST(GraphViewport, ClippingOnSkipsPixelsOutsideTheViewport) {
  RunInMode(VGA, 2, [] {
    SetViewPort(100, 50, 199, 149, true);
    // The first four points lie one pixel outside a side of the viewport: (100, 0) would be screen
    // (200, 50). The last is screen (0, 0), which exists but is still clipped.
    for (const Pixel& p :
         {Pixel{100, 0}, Pixel{-1, 0}, Pixel{0, -1}, Pixel{0, 100}, Pixel{-100, -50}}) {
      PutPixel(p.first, p.second, 15);
    }
    // On the screen this runs from x 50 to 250 in row 60, and only 100 to 199 may remain. The
    // count covers the whole screen, so it also shows that the five points above left nothing.
    Line(-50, 10, 150, 10);
    const InkBox ink = FindInk();
    EXPECT_EQ(ink.count, 100);
    testing_vpc::ExpectInkSpans(ink, 100, 60, 199, 60);
  });
}

TEST(GraphViewport, ClippingOffDrawsOutsideTheViewportButNeverOffTheScreen) {
  RunInMode(VGA, 2, [] {
    SetViewPort(100, 50, 199, 149, false);
    PutPixel(100, 0, 15);     // right of the viewport, on the screen
    PutPixel(-100, -50, 15);  // screen corner
    PutPixel(-101, 0, 15);    // left of the screen
    PutPixel(0, 430, 15);     // below the screen
    PutPixel(540, 0, 15);     // right of the screen: must not wrap to the next row
    EXPECT_EQ(ScreenAt(200, 50), 15);
    EXPECT_EQ(ScreenAt(0, 0), 15);
    // Relative (540, 0) is screen x 640 in row 50. Without a range check its index, 50 * 640 +
    // 640, is that of (0, 51).
    EXPECT_EQ(ScreenAt(0, 51), 0);
    EXPECT_EQ(FindInk().count, 2);
    // Covers screen x -900 to 1100 in row 50, so with clipping off the whole row of 640 is drawn,
    // on both sides of the viewport.
    Line(-1000, 0, 1000, 0);
    EXPECT_EQ(FindInk(0, 50, 639, 50).count, 640);
  });
}

TEST(GraphViewport, AViewportOffTheScreenOrInvertedIsRefused) {
  RunInMode(VGA, 2, [] {
    SetViewPort(10, 10, 20, 20, false);
    // Each bad viewport breaks one rule: a negative edge, 640 or 480 (one past the last column or
    // row), or x1 beyond x2. All ask for clipping and none has x1 = 10, so the checks below notice
    // if a refused call changed the settings in force.
    for (const ViewPortType& bad :
         {ViewPortType{-1, 0, 10, 10, true}, ViewPortType{0, 0, 640, 10, true},
          ViewPortType{0, 0, 10, 480, true}, ViewPortType{20, 0, 10, 10, true}}) {
      SetViewPort(bad.x1, bad.y1, bad.x2, bad.y2, bad.Clip);
      EXPECT_EQ(GraphResult(), grError);
      ViewPortType view;
      GetViewSettings(view);
      EXPECT_EQ(view.x1, 10);
      EXPECT_FALSE(view.Clip);
    }
  });
}

// Coordinates whose low 16 bits, or whose sum with the viewport origin in 32
// bits, would land on the screen.
constexpr int32_t kFar[] = {std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min(),
                            65536 + 10,
                            -65536 + 10,
                            65535,
                            -65535,
                            32768,
                            -32769,
                            1 << 30,
                            -(1 << 30)};

TEST(GraphFarAway, PixelsFarOutsideAreSkippedWithClippingOnAndOff) {
  for (const bool clip : {true, false}) {
    RunInMode(VGA, 2, [clip] {
      SetViewPort(100, 50, 599, 449, clip);
      for (const int32_t far : kFar) {
        // For example 65546 cut to 16 bits is 10, which would put this pixel on the screen at
        // (110, 60).
        PutPixel(far, 10, 15);
        PutPixel(10, far, 15);
        PutPixel(far, far, 15);
        EXPECT_EQ(GetPixel(far, 10), 0);
      }
      // The streamed text is evaluated only when the check fails, so a passing run saves no
      // picture.
      EXPECT_EQ(FindInk().count, 0)
          << "clip " << clip << ", picture " << testing_vpc::SaveScreenPng("far-pixels");
    });
  }
}

TEST(GraphFarAway, LinesFarOutsideDrawNothing) {
  RunInMode(VGA, 2, [] {
    SetViewPort(0, 0, 639, 479, false);
    for (const int32_t far : kFar) {
      Line(0, far, 10, far);
      Line(far, 0, far, 10);
      // A line of a single point, where there is no longer axis to step along or clip by.
      Line(far, far, far, far);
    }
    EXPECT_EQ(FindInk().count, 0) << testing_vpc::SaveScreenPng("far-lines");
  });
}

TEST(GraphFarAway, LinesWithFarEndPointsDrawOnlyTheirVisiblePart) {
  RunInMode(VGA, 2, [] {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    SetViewPort(0, 0, 639, 479, true);
    // The length, 2^32 - 1, does not fit in 32 signed bits, so differences of end points need a
    // wider type.
    Line(kMin, 240, kMax, 240);  // a whole row
    EXPECT_EQ(FindInk(0, 240, 639, 240).count, 640);
    ClearDevice();
    // The slope is exactly 1 through (0, 0), so the visible pixels are (i, i) until the rows run
    // out at 479. The size check together with the loop allows no others.
    Line(-2000000000, -2000000000, 2000000000, 2000000000);  // the diagonal
    const std::set<Pixel> pixels = InkedPixels();
    EXPECT_EQ(pixels.size(), 480u);
    for (int i = 0; i < 480; ++i) EXPECT_TRUE(pixels.count({i, i})) << i;
  });
}

// A line clipped to a small viewport shows exactly the pixels of the same
// line drawn whole, inside that viewport: the clipped walk starts in step.
TEST(GraphLine, ClippingKeepsThePixelsOfTheWholeLine) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The first three lines cross the small viewport. The last three miss it, so their expected set
  // is empty and the clipped call must draw nothing.
  const Case cases[] = {{3, 7, 631, 411},   {620, 5, 11, 470}, {300, 2, 330, 477},
                        {5, 400, 600, 390}, {50, 50, 52, 470}, {-300000, -100001, 900000, 300003}};
  for (const Case& c : cases) {
    RunInMode(VGA, 2, [&c] {
      Line(c.x1, c.y1, c.x2, c.y2);
      const std::set<Pixel> whole = InkedPixels();
      ASSERT_FALSE(whole.empty());
      // This must come before SetViewPort, because ClearDevice puts the viewport back to the full
      // screen.
      ClearDevice();
      const int vx1 = 200, vy1 = 150, vx2 = 379, vy2 = 309;
      SetViewPort(vx1, vy1, vx2, vy2, true);
      // Taking off the viewport's origin puts the line at the same absolute place as the whole
      // one, so the two sets can be compared directly.
      Line(c.x1 - vx1, c.y1 - vy1, c.x2 - vx1, c.y2 - vy1);
      std::set<Pixel> expected;
      for (const Pixel& p : whole) {
        if (p.first >= vx1 && p.first <= vx2 && p.second >= vy1 && p.second <= vy2)
          expected.insert(p);
      }
      EXPECT_EQ(InkedPixels(), expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    });
  }
}

// Random lines through two points of the screen, their end points from
// next to it to 2^31 away (lengths on both sides of 2^30), against the
// definition of the pixels: in each column of the major axis inside the
// screen, the one whose minor offset o from the start is nearest to
// i * db / da, halves upwards, that is -da <= 2 * i * db - 2 * o * da < da
// (in 128 bits), drawn when it is on the screen and only then.
TEST(GraphLine, EveryPixelIsTheNearestOneOfItsStepNearOrFar) {
  // A fixed seed repeats the same lines from run to run, so a failure can be reproduced.
  std::mt19937_64 random(20261225);
  const int count = exact_test::CaseCount(150);
  for (int n = 0; n < count; ++n) {
    std::uniform_int_distribution<int64_t> x_of(0, 639), y_of(0, 479);
    const int64_t px = x_of(random), py = y_of(random), qx = x_of(random), qy = y_of(random);
    const int64_t dx = qx - px, dy = qy - py;
    const int64_t reach = std::max<int64_t>({std::abs(dx), std::abs(dy), 1});
    // How many times P->Q each end point lies beyond P and Q: 0 to about
    // 2^31 / reach, spread evenly over its binary magnitudes.
    const int64_t most = (int64_t{1} << 31) / (reach + 1) - 1;
    // The exponent is drawn first, then k up to that power of two; a plain uniform k would hardly
    // ever give a short line. With reach 639, most is 3355442 and bits goes from 0 to 21. As reach
    // is at most 639, most is above zero, which __builtin_clzll requires.
    const int bits =
        std::uniform_int_distribution<int>(0, 63 - __builtin_clzll(uint64_t(most)))(random);
    const int64_t k =
        std::min(most, std::uniform_int_distribution<int64_t>(0, (int64_t{1} << bits))(random));
    // Both ends move outwards along P->Q, so the line still passes exactly through two points of
    // the screen. The bound on k keeps the ends within 32 bits, so the casts below lose nothing.
    const int64_t x1 = px - k * dx, y1 = py - k * dy, x2 = qx + k * dx, y2 = qy + k * dy;
    RunInMode(VGA, 2, [&] {
      Line(int32_t(x1), int32_t(y1), int32_t(x2), int32_t(y2));
      const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
      int64_t a1 = x_major ? x1 : y1, a2 = x_major ? x2 : y2;
      int64_t b1 = x_major ? y1 : x1, b2 = x_major ? y2 : x2;
      // The major coordinate is made to ascend, so the expected pixels do not depend on the
      // direction of drawing.
      if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
      }
      // Both spans can come close to 2^32, so twice their product can reach about 2^65, too much
      // for 64 bits.
      const __int128 da = a2 - a1, db = b2 >= b1 ? b2 - b1 : b1 - b2;
      // Offsets are counted towards b2, so a half rounds towards b2 on rising and falling lines
      // alike.
      const int64_t b_step = b2 >= b1 ? 1 : -1;
      const int64_t a_last = x_major ? 639 : 479, b_last = x_major ? 479 : 639;
      // With da = 4 and db = 2, step i = 1 has the exact offset 0.5. Offset 0 gives f = 4, not
      // below da, so it is too small; offset 1 gives f = -4, just allowed, so it is the right one.
      const auto misfit = [&](int64_t a, int64_t b) {  // <0, 0 or >0: o too small, right, too big
        if (da == 0) return b == b1 ? 0 : (b > b1 ? 1 : -1);
        const __int128 f = 2 * __int128(a - a1) * db - 2 * __int128((b - b1) * b_step) * da;
        return f >= da ? -1 : (f < -da ? 1 : 0);
      };
      // All minor coordinates are kept, not just the last, so that a second pixel in the same step
      // is noticed.
      std::map<int64_t, std::vector<int64_t>> ink;  // major coordinate -> minor ones
      for (const Pixel& p : InkedPixels())
        ink[x_major ? p.first : p.second].push_back(x_major ? p.second : p.first);
      for (int64_t a = 0; a <= a_last; ++a) {
        const auto found = ink.find(a);
        if (a < a1 || a > a2) {
          EXPECT_TRUE(found == ink.end()) << "ink beyond an end at " << a;
          continue;
        }
        if (found != ink.end()) {
          ASSERT_EQ(found->second.size(), 1u) << "at " << a;
          EXPECT_EQ(misfit(a, found->second[0]), 0) << "at " << a << ", " << found->second[0];
        } else {
          // The right offset is off the screen: both edges lie on one side of it.
          const int low = misfit(a, 0), high = misfit(a, b_last);
          // A zero would mean that an edge pixel is missing, and opposite signs that a pixel
          // between the edges is.
          EXPECT_TRUE(low != 0 && high != 0 && low == high) << "nothing drawn at " << a;
        }
      }
    });
    // Stops at the first bad line and names its ends, rather than repeating the failures for the
    // rest. An ASSERT inside the lambda leaves only the lambda, so this is still reached.
    if (testing::Test::HasFailure()) {
      ADD_FAILURE() << "line (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
      break;
    }
  }
}

// End points are relative to the viewport of LineTest's test, 600 by 420 pixels. They must lie
// inside it, or clipping would remove pixels that the test counts.
struct LineCase {
  int x1, y1, x2, y2;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in its
// messages.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << "line (" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
}

// "From10_110To310_10".
std::string LineName(const testing::TestParamInfo<LineCase>& info) {
  // GoogleTest accepts only letters, digits and underscores in these names, and they must be
  // unique. A negative coordinate would bring in a minus sign.
  const LineCase& c = info.param;
  return "From" + std::to_string(c.x1) + "_" + std::to_string(c.y1) + "To" + std::to_string(c.x2) +
         "_" + std::to_string(c.y2);
}

class LineTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineTest, DrawsBothEndPointsAndOneConnectedPixelPerStep) {
  const LineCase c = GetParam();
  RunInMode(VGA, 2, [&c] {
    SetViewPort(20, 30, 619, 449, true);
    Line(c.x1, c.y1, c.x2, c.y2);
    const std::set<Pixel> pixels = InkedPixels();
    EXPECT_TRUE(pixels.count({c.x1 + 20, c.y1 + 30}));
    EXPECT_TRUE(pixels.count({c.x2 + 20, c.y2 + 30}));
    // A line has one pixel more than it has steps: (10, 10) to (310, 110) takes 300 steps and 301
    // pixels.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(pixels.size(), size_t(steps + 1));
    // Along the major axis every position has one pixel, next to the one before.
    const bool x_major = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
    // Two pixels at one major position would share a key, so this map having as many entries as
    // there are pixels proves one for each position.
    std::map<int, int> minor_at;
    for (const Pixel& p : pixels)
      minor_at[x_major ? p.first : p.second] = x_major ? p.second : p.first;
    EXPECT_EQ(minor_at.size(), size_t(steps + 1));
    // Starts at the second entry, as each is compared with the one before; for the single-point
    // line the loop does not run.
    for (auto it = std::next(minor_at.begin()); it != minor_at.end(); ++it) {
      EXPECT_LE(std::abs(it->second - std::prev(it)->second), 1);
    }
    // The same line drawn the other way round covers the same pixels.
    ClearDevice();
    // ClearDevice has reset the viewport, so it is set again to give the reversed line the same
    // origin.
    SetViewPort(20, 30, 619, 449, true);
    Line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(InkedPixels(), pixels);
  });
}

// A single point, the viewport's full width and height, gentle and steep slopes both ways, both
// diagonals, and two lines of four pixels.
INSTANTIATE_TEST_SUITE_P(Octants, LineTest,
                         testing::Values(LineCase{0, 0, 0, 0}, LineCase{0, 0, 599, 0},
                                         LineCase{0, 0, 0, 419}, LineCase{10, 10, 310, 110},
                                         LineCase{10, 110, 310, 10}, LineCase{10, 10, 110, 310},
                                         LineCase{110, 10, 10, 310}, LineCase{5, 5, 400, 400},
                                         LineCase{400, 5, 5, 400}, LineCase{0, 0, 3, 1},
                                         LineCase{0, 0, 1, 3}),
                         LineName);

TEST(GraphRectangle, DrawsTheFourSidesThroughItsCorners) {
  RunInMode(VGA, 2, [] {
    SetViewPort(10, 10, 639, 479, true);
    SetColor(11);
    Rectangle(150, 0, 629, 459);  // viewport-relative
    const int x1 = 160, y1 = 10, x2 = 639, y2 = 469;
    for (const Pixel& corner : {Pixel{x1, y1}, Pixel{x2, y1}, Pixel{x1, y2}, Pixel{x2, y2}}) {
      EXPECT_EQ(ScreenAt(corner.first, corner.second), 11);
    }
    EXPECT_EQ(FindInk(x1, y1, x2, y1).count, x2 - x1 + 1);
    EXPECT_EQ(FindInk(x1, y1, x1, y2).count, y2 - y1 + 1);
    EXPECT_EQ(FindInk(x1 + 1, y1 + 1, x2 - 1, y2 - 1).count, 0);
    // The horizontal sides have 480 pixels and the vertical ones 460. The four corners belong to
    // two sides each and are taken off once: 960 + 920 - 4 = 1876.
    EXPECT_EQ(FindInk().count, 2 * (x2 - x1 + 1) + 2 * (y2 - y1 + 1) - 4);
  });
}

TEST(GraphClear, ClearViewPortFillsOnlyTheViewportWithTheBackground) {
  RunInMode(VGA, 2, [] {
    // The screen is filled first so that clearing too much shows. The viewport touches the left
    // edge, so the bands above, to the right and below are all that surrounds it.
    testing_vpc::FillScreen(7);
    SetViewPort(0, 90, 159, 150, false);
    ClearViewPort();
    EXPECT_EQ(FindInk(0, 90, 159, 150).count, 0);
    EXPECT_EQ(FindInk(0, 0, 639, 89).count, 640 * 90);
    EXPECT_EQ(FindInk(160, 90, 639, 150).count, 480 * 61);
    EXPECT_EQ(FindInk(0, 151, 639, 479).count, 640 * 329);
  });
}

TEST(GraphClear, ClearDeviceClearsTheScreenAndResetsTheViewport) {
  RunInMode(VGA, 2, [] {
    testing_vpc::FillScreen(7);
    SetViewPort(10, 20, 30, 40, false);
    ClearDevice();
    EXPECT_EQ(FindInk().count, 0);
    ViewPortType view;
    GetViewSettings(view);
    EXPECT_EQ(view.x1, 0);
    EXPECT_EQ(view.y1, 0);
    EXPECT_EQ(view.x2, 639);
    EXPECT_EQ(view.y2, 479);
    // Checks the origin used for drawing, not just the one reported: under the old viewport this
    // pixel would land on (10, 20).
    PutPixel(0, 0, 1);
    EXPECT_EQ(ScreenAt(0, 0), 1);
  });
}

TEST(GraphSetGraphMode, ClearsTheScreenAndResetsEverySetting) {
  RunInMode(VGA, 2, [] {
    testing_vpc::FillScreen(3);
    // Every setting is first moved off its default, so that the defaults found after SetGraphMode
    // can only come from the reset.
    SetViewPort(10, 20, 30, 40, false);
    SetColor(4);
    SetBkColor(2);
    SetTextStyle(TriplexFont, HorizDir, 3);
    SetUserCharSize(5, 1, 5, 1);
    SetGraphMode(GetGraphMode());
    EXPECT_EQ(FindInk().count, 0);
    ViewPortType view;
    GetViewSettings(view);
    EXPECT_EQ(view.x1, 0);
    EXPECT_EQ(view.y1, 0);
    EXPECT_EQ(view.x2, 639);
    EXPECT_EQ(view.y2, 479);
    EXPECT_TRUE(view.Clip);
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(GetBkColor(), 0);
    // The background is checked in the palette too, since colour 0 is shown through entry 0
    // whatever GetBkColor reports.
    EXPECT_EQ(vpc::Video().palette[0], (vpc::Rgb{0, 0, 0}));
    // 8 high and 16 wide for two letters is the 8 by 8 default font at its normal size; the
    // Triplex font and the user size are gone.
    EXPECT_EQ(TextHeight("A"), 8);
    EXPECT_EQ(TextWidth("AB"), 16);
    // Text is left and top justified at the given point.
    OutTextXY(0, 0, "W");
    const InkBox ink = FindInk();
    EXPECT_GE(ink.x1, 0);
    EXPECT_LE(ink.y1, 1);
    EXPECT_LE(ink.x2, 7);
    EXPECT_LE(ink.y2, 7);
  });
}

TEST(GraphRestoreCrtMode, LeavesAnEmptyTextScreenWithTheCursorHome) {
  RunInMode(VGA, 2, [] {
    RestoreCrtMode();
    // Leaves text and a moved cursor behind, so that the second return to text mode has something
    // to clear.
    GotoXY(10, 5);
    Write("testo sullo schermo");
    SetGraphMode(GetGraphMode());
    ASSERT_TRUE(vpc::Video().graphics_mode);
    RestoreCrtMode();
    const vpc::VideoState& video = vpc::Video();
    EXPECT_FALSE(video.graphics_mode);
    for (int row = 1; row <= vpc::kTextRows; ++row) {
      for (int col = 1; col <= vpc::kTextColumns; ++col)
        ASSERT_EQ(video.Cell(col, row).ch, ' ') << col << "," << row;
    }
    EXPECT_EQ(video.cursor_col, 1);
    EXPECT_EQ(video.cursor_row, 1);
    // The cursor is checked both in the video state and through the console's own calls, which
    // have to agree.
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
    // The first row of the dump is 80 blanks and a line end, 81 characters.
    EXPECT_EQ(vpc::TextDump().substr(0, 81), std::string(80, ' ') + "\n");
    // The library stays initialised: the recorded mode can be entered again.
    EXPECT_EQ(GetGraphMode(), 2);
    SetGraphMode(GetGraphMode());
    EXPECT_TRUE(vpc::Video().graphics_mode);
  });
}

}  // namespace
