// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files from a stream's contents with POSIX calls: stat to tell a
// regular file from a device or a pipe, the link a symbolic link leads to,
// and the one whole-file writer (WriteThroughTemporary) for the rest.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/display/whole_file.h"

namespace vpc {
namespace {

std::string Reason(const std::string& path, int error_number) {
  return path + ": " + std::strerror(error_number);
}

// Runs `contents` on the stream and checks that all of it reached the file:
// 0, or the errno value of the failure (EIO when `contents` says why in
// `error`).
int WriteContents(std::FILE* file, const std::string& path, const FileContents& contents,
                  std::string& error) {
  errno = 0;
  if (!contents(file, error)) {
    const int failure = errno != 0 ? errno : EIO;
    if (error.empty()) error = errno != 0 ? Reason(path, errno) : path + ": cannot be written";
    return failure;
  }
  if (std::fflush(file) != 0 || std::ferror(file)) {
    const int failure = errno != 0 ? errno : EIO;
    error = Reason(path, failure);
    return failure;
  }
  return 0;
}

// A device, a pipe or the like: written as it is, with no temporary file.
[[nodiscard]] bool WriteDirectly(const std::string& path, const FileContents& contents,
                                 std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = Reason(path, errno);
    return false;
  }
  bool written = WriteContents(file, path, contents, error) == 0;
  if (std::fclose(file) != 0 && written) {
    error = Reason(path, errno);
    written = false;
  }
  return written;
}

// The file that a rename puts in place of `path`: the one a symbolic link
// leads to, or `path` itself.
std::string ReplacedFile(const std::string& path) {
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const FileContents& contents, std::string& error) {
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    return WriteDirectly(path, contents, error);
  error.clear();
  const int failure =
      WriteThroughTemporary(ReplacedFile(path), Placing::kReplace, [&](int fd) -> int {
        // A stream of its own on the descriptor, which the writer closes.
        const int stream_fd = ::dup(fd);
        std::FILE* file = stream_fd >= 0 ? ::fdopen(stream_fd, "wb") : nullptr;
        if (!file) {
          const int failure = errno;
          if (stream_fd >= 0) ::close(stream_fd);
          return failure;
        }
        int written = WriteContents(file, path, contents, error);
        if (std::fclose(file) != 0 && written == 0) written = errno;
        return written;
      });
  if (failure != 0 && error.empty()) error = Reason(path, failure);
  return failure == 0;
}

}  // namespace vpc
