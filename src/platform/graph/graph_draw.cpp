// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing of the graphics library: viewports, clearing, pixels, lines and
// rectangles. Every primitive translates its viewport-relative coordinates
// to the screen in 64 bits, meets the clip box, returns when nothing of it
// lies inside, and only then loops over pixels.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/graph/graph_state.h"

namespace vpc {

namespace {

// Fills a box of screen pixels, already inside the screen, with colour 0.
void FillWithBackground(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  VideoState& video = Video();
  for (int64_t y = y1; y <= y2; ++y) {
    auto row = video.pixels.begin() + y * video.width_px;
    std::fill(row + x1, row + x2 + 1, uint8_t{0});
  }
  ++video.generation;
}

// Walks a line along its major axis a from a1 to a2 (a1 <= a2); the minor
// coordinate at step i is b1 + b_step * MinorOffset(i), that is i * db / da
// rounded to the nearest, halves upwards (the Bresenham choice).
// Steps i run from 0 to da. The quotient is taken in 64 bits when both
// lengths are below 2^30, so that 2 * i * db + da cannot overflow: a
// division in 128 bits is a call into the compiler's run-time library,
// made a few times for every stroke of the text (perf record of headless
// runs); longer lines, as far off the screen as the coordinates go, keep
// the 128 bits.
class LineWalk {
 public:
  LineWalk(int64_t da, int64_t db)
      : da_(da), db_(db), fits_64_bits_(da < kShortLength && db < kShortLength) {}

  int64_t MinorOffset(int64_t i) const {
    if (fits_64_bits_) return (2 * i * db_ + da_) / (2 * da_);
    return static_cast<int64_t>((__int128{2} * i * db_ + da_) / (__int128{2} * da_));
  }

  // The first step whose minor offset is at least t, or da + 1 when none is.
  int64_t FirstStepReaching(int64_t t) const {
    if (t <= 0) return 0;
    if (t > db_) return da_ + 1;
    int64_t lo = 0, hi = da_;  // MinorOffset(hi) = db >= t
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (MinorOffset(mid) >= t) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  }

 private:
  static constexpr int64_t kShortLength = int64_t{1} << 30;
  int64_t da_, db_;
  bool fits_64_bits_;
};

}  // namespace

void DrawScreenLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t color) {
  if (!TouchesClipBox(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) {
    return;
  }
  const ScreenBox& clip = Graph().clip;
  const bool x_major = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  // a: the major axis, b: the minor one; walk from the lower end of a.
  int64_t a1 = x_major ? x1 : y1, a2 = x_major ? x2 : y2;
  int64_t b1 = x_major ? y1 : x1, b2 = x_major ? y2 : x2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int64_t a_min = x_major ? clip.x1 : clip.y1, a_max = x_major ? clip.x2 : clip.y2;
  const int64_t b_min = x_major ? clip.y1 : clip.x1, b_max = x_major ? clip.y2 : clip.x2;
  const int64_t da = a2 - a1;
  const int64_t db = b2 >= b1 ? b2 - b1 : b1 - b2;
  const int64_t b_step = b2 >= b1 ? 1 : -1;
  if (da == 0) {
    PlotScreenPixel(x1, y1, color);
    return;
  }
  // Steps inside the clip box along a, then along b.
  int64_t first = std::max<int64_t>(0, a_min - a1);
  int64_t last = std::min(da, a_max - a1);
  const LineWalk walk(da, db);
  const int64_t lowest = b_step > 0 ? b_min - b1 : b1 - b_max;  // minor offsets allowed
  const int64_t highest = b_step > 0 ? b_max - b1 : b1 - b_min;
  first = std::max(first, walk.FirstStepReaching(lowest));
  last = std::min(last, walk.FirstStepReaching(highest + 1) - 1);
  if (first > last) return;
  // Incremental walk: numerator of the minor offset, kept below 2 * da.
  int64_t offset = walk.MinorOffset(first);
  int64_t rest = static_cast<int64_t>(__int128{2} * first * db + da - __int128{2} * offset * da);
  const GraphLibrary& g = Graph();
  VideoState& video = Video();
  for (int64_t i = first; i <= last; ++i) {
    const int64_t a = a1 + i;
    const int64_t b = b1 + b_step * offset;
    if (x_major) {
      PlotScreenPixel(g, video, a, b, color);
    } else {
      PlotScreenPixel(g, video, b, a, color);
    }
    rest += 2 * db;
    if (rest >= 2 * da) {
      rest -= 2 * da;
      ++offset;
    }
  }
}

}  // namespace vpc

using vpc::Graph;

void SetViewPort(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool clip) {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return;
  }
  if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 > GetMaxX() || y2 > GetMaxY()) {
    vpc::SetGraphResult(grError);
    return;
  }
  Graph().viewport = {x1, y1, x2, y2, clip};
  vpc::UpdateClipBox();
}

void GetViewSettings(ViewPortType& viewport) { viewport = Graph().viewport; }

void ClearViewPort() {
  if (Graph().info == nullptr) return;
  const ViewPortType& v = Graph().viewport;
  vpc::FillWithBackground(v.x1, v.y1, v.x2, v.y2);
}

void ClearDevice() {
  if (Graph().info == nullptr) return;
  Graph().viewport = {0, 0, GetMaxX(), GetMaxY(), true};
  vpc::UpdateClipBox();
  vpc::FillWithBackground(0, 0, GetMaxX(), GetMaxY());
}

void PutPixel(int32_t x, int32_t y, uint16_t color) {
  vpc::PlotScreenPixel(int64_t{x} + Graph().viewport.x1, int64_t{y} + Graph().viewport.y1, color);
}

uint16_t GetPixel(int32_t x, int32_t y) {
  const int64_t sx = int64_t{x} + Graph().viewport.x1;
  const int64_t sy = int64_t{y} + Graph().viewport.y1;
  if (sx < 0 || sy < 0 || sx > GetMaxX() || sy > GetMaxY() || Graph().info == nullptr) return 0;
  const vpc::VideoState& video = vpc::Video();
  return video.pixels[static_cast<size_t>(sy * video.width_px + sx)];
}

void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t dx = Graph().viewport.x1, dy = Graph().viewport.y1;
  vpc::DrawScreenLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, Graph().color);
}

void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}
