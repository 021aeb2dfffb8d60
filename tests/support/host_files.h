// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for tests that put files on the host and read them back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writes `bytes` to `file`, creating the directories above it.
void WriteHostFile(const std::filesystem::path& file, const std::string& bytes);
// The whole file's bytes; empty when it cannot be read.
std::string ReadHostFile(const std::filesystem::path& file);
// The names in `dir`, sorted.
std::vector<std::string> ListHostDir(const std::filesystem::path& dir);
// `host_path` written as a DOS path on drive C: ("C:\tmp\x" for "/tmp/x").
std::string DosPathOnC(const std::filesystem::path& host_path);
// Every regular file below `dir`, as paths relative to it ("a/PIPPO.b25"), sorted.
std::vector<std::string> ListHostTree(const std::filesystem::path& dir);
