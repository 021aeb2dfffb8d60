// SPDX-License-Identifier: GPL-3.0-or-later
// Writing what the screen shows: its text dump, and both files a run can ask
// for (the text dump, the screenshot at native size as a palette PNG of the
// screen's colour numbers), each written whole (whole_file.h).
#pragma once

#include <string>

namespace vpc {

// The text dump of the screen now shown: 25 rows of exactly 80 characters in
// UTF-8 and a line "cursor COL ROW visible|hidden"; in a graphics mode the one
// line "graphics WIDTHxHEIGHT driver D mode M".
std::string TextDump();

// The path that stands for standard output.
inline constexpr const char* kStandardOutputPath = "-";

// Both return false, with a one-line reason in `error`, when the file cannot
// be written; the path "-" writes to standard output.
[[nodiscard]] bool WriteTextDumpFile(const std::string& path, std::string& error);
[[nodiscard]] bool WriteScreenshotFile(const std::string& path, std::string& error);

}  // namespace vpc
