// Writing a whole file so that a failure costs the user no file: the
// screenshots and text dumps, the print-outs, and the PNGs of the picture
// viewer and of velmora-plot all go through here.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace vpc {

// Writes the contents to `file`, a stream open for writing; false, with a
// one-line reason in `error`, when they cannot be written.
using FileContents = std::function<bool(std::FILE* file, std::string& error)>;

// Writes the file `path` with `contents`. A regular file under that name,
// or a name not yet taken, is written to a temporary file in the same
// directory, which is renamed over it once complete: after a failure the
// old file, if any, is as it was, the temporary file is removed, and
// nothing else ever is. The new file keeps the permissions of the old one,
// or gets those of a file created under the current umask. A symbolic link
// to a regular file stays a link,
// and the file it leads to is the one replaced. Anything else that exists
// under the name (a device, a pipe) is written directly, never replaced or
// removed. False, with a one-line reason starting with the path in `error`,
// when the file cannot be written.
bool WriteWholeFile(const std::string& path, const FileContents& contents, std::string& error);

}  // namespace vpc
