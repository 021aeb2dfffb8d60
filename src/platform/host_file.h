// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a whole host file of bounded size, without exceptions: the key
// script of --keys-file and the pictures that velmora-view reads. A
// directory, a file that cannot be read and one longer than the bound (a
// device such as /dev/zero has no end) each come back with the reason. And
// writing to standard output with the failure noticed (a full device).
#pragma once

#include <cstddef>
#include <string>

namespace vpc {

struct HostFileRead {
  enum class Result { kRead, kTooLong, kFailed };
  Result result = Result::kFailed;
  // kRead: the whole file.
  std::string bytes;
  // kFailed: why, for a message ("it is a directory", "No such file or directory").
  std::string reason;
};

// Reads the file at `path` if it holds at most `max_bytes` bytes.
[[nodiscard]] HostFileRead ReadHostFileAtMost(const std::string& path, size_t max_bytes);

// Writes `text` to standard output and flushes it; false with the reason in
// `reason` when not all of it got there.
[[nodiscard]] bool WriteStandardOutput(const std::string& text, std::string& reason);

}  // namespace vpc
