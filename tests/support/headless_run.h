// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: running a piece of program on the headless virtual PC with a
// key script, and reading back what the text screen shows.
#pragma once

#include <functional>
#include <string>

#include "platform/machine.h"

namespace testing_vpc {

// Runs `program` headless with `keys` as the key script; returns the exit code.
int RunHeadless(const std::string& keys, const std::function<void()>& program);

// Row `row` (1-25) of the text screen as UTF-8, trailing blanks removed.
std::string ScreenRow(int row);

// The whole content of a file (empty when it cannot be read).
std::string ReadTextFile(const std::string& path);

// A fresh empty directory under the test temp directory, made the current
// directory for the life of the object (restored afterwards).
class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace testing_vpc
