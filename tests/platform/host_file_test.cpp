// SPDX-License-Identifier: GPL-3.0-or-later
// The bounded host file reader: a file up to the bound is read whole, one
// byte more is too long, and a directory or a missing file says why.
#include "platform/host_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/headless_run.h"
#include "support/host_files.h"

namespace {

using Result = vpc::HostFileRead::Result;

TEST(HostFileRead, ReadsUpToTheBoundAndNoFurther) {
  testing_vpc::TempWorkDir dir;
  const std::string bytes(70000, '\x7f');
  const std::filesystem::path here = dir.path();
  WriteHostFile(here / "file", bytes);
  const vpc::HostFileRead whole = vpc::ReadHostFileAtMost("file", bytes.size());
  EXPECT_EQ(whole.result, Result::kRead);
  EXPECT_EQ(whole.bytes, bytes);
  const vpc::HostFileRead longer = vpc::ReadHostFileAtMost("file", bytes.size() - 1);
  EXPECT_EQ(longer.result, Result::kTooLong);
  EXPECT_TRUE(longer.bytes.empty());
  WriteHostFile(here / "empty", "");
  EXPECT_EQ(vpc::ReadHostFileAtMost("empty", 0).result, Result::kRead);
  EXPECT_EQ(vpc::ReadHostFileAtMost("/dev/zero", 1 << 20).result, Result::kTooLong);
}

TEST(HostFileRead, DirectoryAndMissingFileSayWhy) {
  testing_vpc::TempWorkDir dir;
  std::filesystem::create_directory("sub");
  const vpc::HostFileRead directory = vpc::ReadHostFileAtMost("sub", 100);
  EXPECT_EQ(directory.result, Result::kFailed);
  EXPECT_EQ(directory.reason, "it is a directory");
  const vpc::HostFileRead missing = vpc::ReadHostFileAtMost("nothing", 100);
  EXPECT_EQ(missing.result, Result::kFailed);
  EXPECT_EQ(missing.reason, "No such file or directory");
}

}  // namespace
