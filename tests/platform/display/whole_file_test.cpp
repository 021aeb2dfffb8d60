// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files: a new or replaced regular file appears complete or not at
// all, a failed write leaves the old file as it was and no temporary file,
// a symbolic link stays a link, and what is not a regular file (a pipe, a
// device, a directory) is never replaced or removed.
#include "platform/display/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;
using testing_vpc::TempWorkDir;

// Contents that write `text`.
vpc::FileContents Text(const std::string& text) {
  return [text](std::FILE* file, std::string&) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  };
}

// Contents that write part of a picture and then fail, as an encoder does.
bool HalfAndFail(std::FILE* file, std::string& error) {
  std::fputs("half a pict", file);
  std::fflush(file);
  error = "p.png: the encoder gave up";
  return false;
}

mode_t PermissionsOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(WholeFile, ANewFileGetsTheContentsAndTheUmasksPermissions) {
  TempWorkDir dir;
  const mode_t mask = ::umask(027);
  std::string error;
  const bool written = vpc::WriteWholeFile("p.png", Text("picture"), error);
  ::umask(mask);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(ReadHostFile("p.png"), "picture");
  EXPECT_EQ(PermissionsOf("p.png"), mode_t(0640));
  EXPECT_EQ(ListHostDir("."), std::vector<std::string>{"p.png"});
}

TEST(WholeFile, AnOldFileIsReplacedWholeAndKeepsItsPermissions) {
  TempWorkDir dir;
  WriteHostFile("./p.png", "an old picture, longer than the new one");
  ASSERT_EQ(::chmod("p.png", 0604), 0);
  std::string error;
  ASSERT_TRUE(vpc::WriteWholeFile("p.png", Text("new"), error)) << error;
  EXPECT_EQ(ReadHostFile("p.png"), "new");
  EXPECT_EQ(PermissionsOf("p.png"), mode_t(0604));
  EXPECT_EQ(ListHostDir("."), std::vector<std::string>{"p.png"});
}

TEST(WholeFile, AFailureLeavesTheOldFileAndNoTemporaryFile) {
  TempWorkDir dir;
  WriteHostFile("./p.png", "the old picture");
  std::string error;
  EXPECT_FALSE(vpc::WriteWholeFile("p.png", HalfAndFail, error));
  EXPECT_EQ(error, "p.png: the encoder gave up");
  EXPECT_EQ(ReadHostFile("p.png"), "the old picture");
  EXPECT_EQ(ListHostDir("."), std::vector<std::string>{"p.png"});
}

TEST(WholeFile, AFailureLeavesNoNewFile) {
  TempWorkDir dir;
  std::string error;
  EXPECT_FALSE(vpc::WriteWholeFile("p.png", HalfAndFail, error));
  EXPECT_TRUE(ListHostDir(".").empty());
}

TEST(WholeFile, AFileInAnotherDirectoryIsReplacedThere) {
  TempWorkDir dir;
  WriteHostFile("sub/p.png", "old");
  std::string error;
  ASSERT_TRUE(vpc::WriteWholeFile(dir.path() + "/sub/p.png", Text("new"), error)) << error;
  EXPECT_EQ(ReadHostFile("sub/p.png"), "new");
  EXPECT_EQ(ListHostDir("sub"), std::vector<std::string>{"p.png"});
  EXPECT_EQ(ListHostDir("."), std::vector<std::string>{"sub"});
}

// A writer's temporary file is there while its contents are written: named
// with the writer's process id, and locked.
TEST(WholeFile, TheTemporaryFileCarriesTheWritersIdAndLock) {
  TempWorkDir dir;
  std::vector<std::string> seen;
  bool locked_by_writer = false;
  std::string error;
  ASSERT_TRUE(vpc::WriteWholeFile(
      "p.png",
      [&](std::FILE* file, std::string&) {
        seen = ListHostDir(".");
        // A second open file description cannot take the lock it holds.
        const int other = seen.empty() ? -1 : ::open(seen.front().c_str(), O_RDONLY);
        locked_by_writer = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0;
        if (other >= 0) ::close(other);
        return std::fputs("new", file) >= 0;
      },
      error))
      << error;
  ASSERT_EQ(seen.size(), 1u);
  const std::string prefix = ".velmora-" + std::to_string(::getpid()) + "-";
  EXPECT_TRUE(seen.front().starts_with(prefix)) << seen.front();
  EXPECT_EQ(seen.front().size(), prefix.size() + 6) << seen.front();
  EXPECT_TRUE(locked_by_writer);
  EXPECT_EQ(ListHostDir("."), std::vector<std::string>{"p.png"});
}

// The temporary files of writers that are gone (killed outright) go with
// the next write beside them; one whose writer lives stays.
TEST(WholeFile, TheNextWriteRemovesTheTemporaryFilesOfGoneWriters) {
  TempWorkDir dir;
  const pid_t child = ::fork();
  if (child == 0) std::_Exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string gone = ".velmora-" + std::to_string(child) + "-Ab12Cd";
  const std::string alive = ".velmora-" + std::to_string(::getppid()) + "-Ab12Cd";
  WriteHostFile("./" + gone, "half a picture");
  WriteHostFile("./" + alive, "half a picture");
  WriteHostFile("./.p.png.Ab12Cd", "a name of another form");
  std::string error;
  ASSERT_TRUE(vpc::WriteWholeFile("p.png", Text("new"), error)) << error;
  EXPECT_EQ(ListHostDir("."), (std::vector<std::string>{".p.png.Ab12Cd", alive, "p.png"}));
}

TEST(WholeFile, ALinkStaysALinkToTheNewFile) {
  TempWorkDir dir;
  WriteHostFile("pictures/real.png", "old");
  fs::create_symlink("pictures/real.png", "link.png");
  std::string error;
  ASSERT_TRUE(vpc::WriteWholeFile("link.png", Text("new"), error)) << error;
  EXPECT_TRUE(fs::is_symlink("link.png"));
  EXPECT_EQ(ReadHostFile("pictures/real.png"), "new");
  EXPECT_EQ(ListHostDir("pictures"), std::vector<std::string>{"real.png"});
}

struct RefusedCase {
  const char* what;
  const char* path;
  const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class WholeFileRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(WholeFileRefused, SaysWhyAndLeavesEverythingAsItWas) {
  TempWorkDir dir;
  fs::create_directory("a_directory");
  WriteHostFile("a_directory/inside", "kept");
  std::string error;
  EXPECT_FALSE(vpc::WriteWholeFile(GetParam().path, Text("new"), error));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(ListHostTree("."), std::vector<std::string>{"a_directory/inside"});
  EXPECT_EQ(ReadHostFile("a_directory/inside"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WholeFileRefused,
    testing::Values(RefusedCase{"a directory", "a_directory", "a_directory: Is a directory"},
                    RefusedCase{"a directory given with a slash", "a_directory/",
                                "a_directory/: Is a directory"},
                    RefusedCase{"a missing directory", "missing/p.png",
                                "missing/p.png: No such file or directory"}),
    NameByWhat());

TEST(WholeFile, APipeIsWrittenDirectlyAndStaysAPipe) {
  TempWorkDir dir;
  ASSERT_EQ(::mkfifo("pipe", 0600), 0) << std::strerror(errno);
  std::string received;
  std::thread reader([&] { received = ReadHostFile("pipe"); });
  std::string error;
  const bool written = vpc::WriteWholeFile("pipe", Text("through the pipe"), error);
  reader.join();
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_EQ(ListHostDir("."), std::vector<std::string>{"pipe"});
}

// A device that refuses every byte (the same device as /dev/full), made in
// the test's own directory; only root may make one.
TEST(WholeFile, AFullDeviceIsReportedAndNeverRemoved) {
  TempWorkDir dir;
  if (::mknod("full", S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node here (mknod: " << std::strerror(errno) << ")";
  std::string error;
  EXPECT_FALSE(vpc::WriteWholeFile("full", Text("no room for this"), error));
  EXPECT_EQ(error, "full: No space left on device");
  struct stat info {};
  ASSERT_EQ(::stat("full", &info), 0) << "the device is gone";
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_rdev, makedev(1, 7));
  EXPECT_EQ(ListHostDir("."), std::vector<std::string>{"full"});
}

}  // namespace
