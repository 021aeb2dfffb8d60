// SPDX-License-Identifier: GPL-3.0-or-later
// Blank palette pictures, their buffers advised to the kernel as wanting
// huge pages (madvise; Linux gives transparent huge pages on that request
// in its default "madvise" mode). At 8192x8192 that made velmora-plot's
// whole run 45% shorter (/usr/bin/time): the 4 KB page faults of filling
// 64 MB had become half of it. The advice is only a hint: where it is
// refused, the picture is the same.
#include "plotter/figure/palette_picture.h"

#include <sys/mman.h>

#include <utility>

namespace velmora::plotter {

namespace {

constexpr uintptr_t kHugePage = uintptr_t{1} << 21;

// The whole huge pages inside the buffer of `bytes` bytes at `data`.
void AdviseHugePages(const void* data, size_t bytes) {
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (start + bytes) & ~(kHugePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

PalettePicture BlankPalettePicture(int width_px, int height_px, uint8_t color,
                                   std::vector<vpc::Rgb> palette) {
  PalettePicture picture;
  picture.width_px = width_px;
  picture.height_px = height_px;
  const size_t pixels = size_t(width_px) * size_t(height_px);
  // Room first, untouched, then the advice, then the colour.
  picture.indices.reserve(pixels);
  AdviseHugePages(picture.indices.data(), pixels);
  picture.indices.assign(pixels, color);
  picture.palette = std::move(palette);
  return picture;
}

}  // namespace velmora::plotter
