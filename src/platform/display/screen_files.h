// Writing what the screen shows to files: the text dump and the PNG
// screenshot at native size.
#pragma once

#include <string>

namespace vpc {

// Both return false, with a one-line reason in `error`, when the file cannot
// be written.
bool WriteTextDumpFile(const std::string& path, std::string& error);
bool WriteScreenshotFile(const std::string& path, std::string& error);

}  // namespace vpc
