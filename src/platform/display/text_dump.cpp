// SPDX-License-Identifier: GPL-3.0-or-later
// The text dump of the screen now shown.
#include <string>

#include "platform/display/screen_files.h"
#include "platform/video/cp437.h"
#include "platform/video/video.h"

namespace vpc {

// A graphics mode returns early with its one line, so the cell loop and the cursor line run for
// text screens alone.
std::string TextDump() {
  const VideoState& video = Video();
  if (video.graphics_mode) {
    return "graphics " + std::to_string(video.width_px) + "x" + std::to_string(video.height_px) +
           " driver " + std::to_string(video.driver) + " mode " + std::to_string(video.mode) + "\n";
  }
  std::string dump;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string chars;
    // Cells count from 1, column before row. The row stays in code page 437 bytes until it is
    // complete, since one character may take several bytes in UTF-8.
    for (int col = 1; col <= kTextColumns; ++col) chars += char(video.Cell(col, row).ch);
    dump += Cp437ToUtf8(chars) + "\n";
  }
  // The position is written even when the cursor is hidden.
  dump += "cursor " + std::to_string(video.cursor_col) + " " + std::to_string(video.cursor_row) +
          (video.CursorVisible() ? " visible\n" : " hidden\n");
  return dump;
}

}  // namespace vpc
