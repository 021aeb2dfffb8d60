// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers over vpc::RunMachine in headless mode.
#include "support/headless_run.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/video/cp437.h"
#include "platform/video/video.h"

namespace testing_vpc {

// Drives the virtual machine from a key script and reads text back out of its global video state,
// which a later run replaces. A scoped working directory keeps the files a test writes apart.
int RunHeadless(const std::string& keys, const std::function<void()>& program) {
  vpc::MachineConfig config;
  config.headless = true;
  config.key_script = keys;
  return vpc::RunMachine(config, program);
}

std::string ScreenRow(int row) {
  std::string chars;
  // Columns count from 1, so kTextColumns itself is included.
  for (int col = 1; col <= vpc::kTextColumns; ++col) chars += char(vpc::Video().Cell(col, row).ch);
  while (!chars.empty() && chars.back() == ' ') chars.pop_back();
  return vpc::Cp437ToUtf8(chars);
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TempWorkDir::TempWorkDir() {
  namespace fs = std::filesystem;
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern holds the real name only after this call.
  if (!::mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
  fs::current_path(path_);
}

TempWorkDir::~TempWorkDir() {
  namespace fs = std::filesystem;
  // The old directory is restored before the removal, so the process never stands in a deleted
  // one.
  fs::current_path(previous_);
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

}  // namespace testing_vpc
