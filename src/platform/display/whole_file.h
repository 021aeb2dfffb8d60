// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file from a stream's contents so that a failure costs the
// user no file: the screenshots and text dumps, the print-outs, and the PNGs
// of the picture viewer and of velmora-plot go through here, and on to the
// one whole-file writer (dos/whole_host_file.h) that the DOS file services
// use too.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/dos/whole_host_file.h"

namespace vpc {

// Writes the contents to `file`, a stream open for writing; false, with a
// one-line reason in `error`, when they cannot be written.
using FileContents = std::function<bool(std::FILE* file, std::string& error)>;

// Writes the file `path` with `contents`. A regular file under that name, or
// a name not yet taken, is written through WriteThroughTemporary. A symbolic
// link to a regular file stays a link, and the file it leads to is the one
// replaced. Anything else that exists under the name (a device, a pipe) is
// written directly, never replaced or removed. False, with a one-line
// reason starting with the path in `error`, when the file cannot be written.
[[nodiscard]] bool WriteWholeFile(const std::string& path, const FileContents& contents,
                                  std::string& error);

}  // namespace vpc
