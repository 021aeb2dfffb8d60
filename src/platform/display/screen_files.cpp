// SPDX-License-Identifier: GPL-3.0-or-later
// Text dumps and screenshots of the current screen, each written whole.
#include "platform/display/screen_files.h"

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
  if (path == kStandardOutputPath) {
    return WritePalettePng(stdout, "standard output", RenderScreenColors(Video()), error);
  }
  return WritePalettePng(path, RenderScreenColors(Video()), error);
}

}  // namespace vpc
