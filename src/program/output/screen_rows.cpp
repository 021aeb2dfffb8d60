// SPDX-License-Identifier: GPL-3.0-or-later
// Screen rows kept as image blocks: one block when the rows fit in one,
// otherwise as many blocks of whole rows as they need.
#include "program/output/screen_rows.h"

#include <algorithm>
#include <cassert>

#include "platform/graph/graph.h"

namespace velmora::program {

namespace {

constexpr int32_t kMaxBlockBytes = 65535;
constexpr int32_t kBlockHeaderBytes = 4;

// Whether the viewport is the whole screen, which the rows' coordinates assume.
[[maybe_unused]] bool ViewportIsWholeScreen() {
  ViewPortType viewport;
  GetViewSettings(viewport);
  return viewport.x1 == 0 && viewport.y1 == 0 && viewport.x2 == GetMaxX() &&
         viewport.y2 == GetMaxY();
}

}  // namespace

SavedRows SaveRows(int32_t y1, int32_t y2) {
  assert(0 <= y1 && y1 <= y2 && y2 <= GetMaxY());
  assert(ViewportIsWholeScreen());
  SavedRows saved;
  saved.top = y1;
  saved.bottom = y2;
  const int32_t row_bytes = ImageSize(0, y1, GetMaxX(), y1) - kBlockHeaderBytes;
  // A failed size request leaves an error that nobody else asked for.
  GraphResult();
  saved.rows_per_block = std::max(1, (kMaxBlockBytes - kBlockHeaderBytes) / std::max(1, row_bytes));
  for (int32_t y = y1; y <= y2; y += saved.rows_per_block) {
    const int32_t last = std::min(y2, y + saved.rows_per_block - 1);
    std::vector<uint8_t>& block = saved.blocks.emplace_back(ImageSize(0, y, GetMaxX(), last));
    if (!block.empty()) GetImage(0, y, GetMaxX(), last, block.data());
  }
  return saved;
}

void RestoreRows(const SavedRows& rows) {
  SetViewPort(0, rows.top, GetMaxX(), rows.bottom, false);
  for (size_t i = 0; i < rows.blocks.size(); ++i) {
    if (rows.blocks[i].empty()) continue;
    PutImage(0, static_cast<int32_t>(i) * rows.rows_per_block, rows.blocks[i].data(), NormalPut);
  }
}

}  // namespace velmora::program
