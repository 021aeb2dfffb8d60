// SPDX-License-Identifier: GPL-3.0-or-later
// Bounded reading of a whole host file with the standard streams, whose own
// read catches what the file buffer throws (on a directory, for one).
#include "platform/host_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vpc {
namespace {

std::string ErrnoReason(const char* otherwise) {
  return errno != 0 ? std::strerror(errno) : otherwise;
}

}  // namespace

HostFileRead ReadHostFileAtMost(const std::string& path, size_t max_bytes) {
  HostFileRead read;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    read.reason = "it is a directory";
    return read;
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    read.reason = ErrnoReason("it cannot be opened");
    return read;
  }
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer), in.gcount() > 0) {
    if (read.bytes.size() + size_t(in.gcount()) > max_bytes) {
      read.bytes.clear();
      read.result = HostFileRead::Result::kTooLong;
      return read;
    }
    read.bytes.append(buffer, size_t(in.gcount()));
  }
  if (in.bad()) {
    read.bytes.clear();
    read.reason = ErrnoReason("it cannot be read");
    return read;
  }
  read.result = HostFileRead::Result::kRead;
  return read;
}

bool WriteStandardOutput(const std::string& text, std::string& reason) {
  errno = 0;
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  reason = ErrnoReason("write error");
  return false;
}

}  // namespace vpc
