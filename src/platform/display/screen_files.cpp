// Text dumps and screenshots of the current screen.
#include "platform/display/screen_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/video/video.h"

namespace vpc {

bool WriteTextDumpFile(const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << TextDump();
  out.close();
  if (!out) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool WriteScreenshotFile(const std::string& path, std::string& error) {
  return WritePng(path, RenderScreen(Video()), error);
}

}  // namespace vpc
