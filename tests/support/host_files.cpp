// SPDX-License-Identifier: GPL-3.0-or-later
// Host file helpers for tests.
#include "support/host_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

// Moves whole files between strings and the host disk byte for byte, and lists directories in
// sorted order so that tests can compare the result directly with an expected list. A directory
// that cannot be opened gives an empty list.
void WriteHostFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadHostFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> ListHostDir(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Only the separators change, so the host path should be absolute: "tmp/x" would give the
// drive-relative "C:tmp\x".
std::string DosPathOnC(const std::filesystem::path& host_path) {
  std::string dos = "C:" + host_path.string();
  std::replace(dos.begin(), dos.end(), '/', '\\');
  return dos;
}

std::vector<std::string> ListHostTree(const std::filesystem::path& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
    // Directories are descended into but not listed, so an empty one leaves no trace in the
    // result.
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(dir).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}
