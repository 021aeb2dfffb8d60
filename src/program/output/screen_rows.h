// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of whole-width screen rows kept in image blocks of at most 65535
// bytes each, so that a band of any screen can be put back.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::program {

struct SavedRows {
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t rows_per_block = 1;
  std::vector<std::vector<uint8_t>> blocks;
};

// Copies rows y1 to y2 of the whole screen width. The viewport must be the
// whole screen.
SavedRows SaveRows(int32_t y1, int32_t y2);
// Puts the rows back where they were; leaves the viewport on them, unclipped.
void RestoreRows(const SavedRows& rows);

}  // namespace velmora::program
