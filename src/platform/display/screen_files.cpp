// SPDX-License-Identifier: GPL-3.0-or-later
// Text dumps and screenshots of the current screen, each written whole; a
// graphics screen's PNG made from the framebuffer's rows where they are.
#include "platform/display/screen_files.h"

#include <utility>
#include <vector>

#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/display/whole_file.h"
#include "platform/host_file.h"
#include "platform/video/video.h"

namespace vpc {

bool WriteTextDumpFile(const std::string& path, std::string& error) {
  const std::string dump = TextDump();
  if (path == kStandardOutputPath) {
    if (WriteStandardOutput(dump, error)) return true;
    error = "standard output: " + error;
    return false;
  }
  return WriteWholeFile(
      path,
      [&](std::FILE* file, std::string&) {
        return std::fwrite(dump.data(), 1, dump.size(), file) == dump.size();
      },
      error);
}

bool WriteScreenshotFile(const std::string& path, std::string& error) {
  const VideoState& video = Video();
  std::vector<Rgb> palette = video.graphics_mode ? GraphicsPalette(video) : std::vector<Rgb>{};
  if (palette.empty()) {
    if (path == kStandardOutputPath) {
      return WritePalettePng(stdout, "standard output", RenderScreenColors(video), error);
    }
    return WritePalettePng(path, RenderScreenColors(video), error);
  }
  // A graphics screen is written from its framebuffer as it is, row by
  // row: the same picture as RenderScreenColors gives, without a copy of it
  // to fill first (a fifth of a headless run's page faults, by perf).
  const int width = video.width_px;
  const PaletteRows rows{width, video.height_px, std::move(palette),
                         [&video, width](int first_row, int, std::vector<uint8_t>&) {
                           return video.pixels.data() + size_t(first_row) * size_t(width);
                         }};
  if (path == kStandardOutputPath) return WritePalettePng(stdout, "standard output", rows, error);
  return WritePalettePng(path, rows, error);
}

}  // namespace vpc
