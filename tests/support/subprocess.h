// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: runs a program as a subprocess with no standard input and
// collects its exit code and output.
#pragma once

#include <string>
#include <vector>

namespace testing_vpc {

struct ProcessResult {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` in the current directory, stdin from /dev/null.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);

}  // namespace testing_vpc
