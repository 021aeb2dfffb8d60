// SPDX-License-Identifier: GPL-3.0-or-later
// Image blocks of the graphics library: a rectangle of the screen captured
// into memory and put back. Layout: width - 1 and height - 1 as 16-bit
// little-endian numbers, then the rows from the top, each packed at the
// mode's bits per pixel (1, 2, 4 or 8) with the leftmost pixel in the most
// significant bits and padded to a whole byte. A block holds at most 65535
// bytes, as one memory block of the machine does.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/graph/graph_state.h"

namespace vpc {

namespace {

constexpr int64_t kHeaderBytes = 4;
constexpr int64_t kMaxBlockBytes = 0xFFFF;

struct Block {
  int64_t width = 0, height = 0, row_bytes = 0;
  int64_t Bytes() const { return kHeaderBytes + height * row_bytes; }
};

Block BlockOf(int64_t width, int64_t height) {
  const int64_t bits = Graph().info->bits_per_pixel;
  return {width, height, (width * bits + 7) / 8};
}

// The block of the rectangle between two corners in any order.
Block BlockBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return BlockOf(std::llabs(int64_t{x2} - x1) + 1, std::llabs(int64_t{y2} - y1) + 1);
}

// The colour number at a screen position; 0 outside the screen.
uint8_t ScreenPixel(int64_t x, int64_t y) {
  const VideoState& video = Video();
  if (x < 0 || y < 0 || x >= video.width_px || y >= video.height_px) return 0;
  return video.pixels[static_cast<size_t>(y * video.width_px + x)];
}

}  // namespace

}  // namespace vpc

using vpc::Graph;

uint16_t ImageSize(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return 0;
  }
  const int64_t bytes = vpc::BlockBetween(x1, y1, x2, y2).Bytes();
  if (bytes > vpc::kMaxBlockBytes) {
    vpc::SetGraphResult(grError);
    return 0;
  }
  return static_cast<uint16_t>(bytes);
}

void GetImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2, void* bitmap) {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return;
  }
  const vpc::Block block = vpc::BlockBetween(x1, y1, x2, y2);
  if (block.Bytes() > vpc::kMaxBlockBytes) {
    vpc::SetGraphResult(grError);
    return;
  }
  const int64_t left = int64_t{std::min(x1, x2)} + Graph().viewport.x1;
  const int64_t top = int64_t{std::min(y1, y2)} + Graph().viewport.y1;
  const int bits = Graph().info->bits_per_pixel;
  const int per_byte = 8 / bits;
  auto* out = static_cast<uint8_t*>(bitmap);
  out[0] = static_cast<uint8_t>(block.width - 1);
  out[1] = static_cast<uint8_t>((block.width - 1) >> 8);
  out[2] = static_cast<uint8_t>(block.height - 1);
  out[3] = static_cast<uint8_t>((block.height - 1) >> 8);
  uint8_t* row = out + vpc::kHeaderBytes;
  for (int64_t y = 0; y < block.height; ++y, row += block.row_bytes) {
    std::fill(row, row + block.row_bytes, uint8_t{0});
    for (int64_t x = 0; x < block.width; ++x) {
      const int shift = 8 - bits * static_cast<int>(x % per_byte + 1);
      row[x / per_byte] |= static_cast<uint8_t>(vpc::ScreenPixel(left + x, top + y) << shift);
    }
  }
}

void PutImage(int32_t x, int32_t y, const void* bitmap, uint16_t op) {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return;
  }
  if (op != NormalPut) {
    vpc::SetGraphResult(grError);
    return;
  }
  const auto* in = static_cast<const uint8_t*>(bitmap);
  const vpc::Block block = vpc::BlockOf((in[0] | in[1] << 8) + 1, (in[2] | in[3] << 8) + 1);
  const int64_t left = int64_t{x} + Graph().viewport.x1;
  const int64_t top = int64_t{y} + Graph().viewport.y1;
  if (!vpc::TouchesClipBox(left, top, left + block.width - 1, top + block.height - 1)) return;
  const int bits = Graph().info->bits_per_pixel;
  const int per_byte = 8 / bits;
  const int mask = (1 << bits) - 1;
  const uint8_t* row = in + vpc::kHeaderBytes;
  for (int64_t py = 0; py < block.height; ++py, row += block.row_bytes) {
    for (int64_t px = 0; px < block.width; ++px) {
      const int shift = 8 - bits * static_cast<int>(px % per_byte + 1);
      vpc::PlotScreenPixel(left + px, top + py,
                           static_cast<uint16_t>(row[px / per_byte] >> shift & mask));
    }
  }
}
