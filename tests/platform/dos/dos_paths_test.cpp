// SPDX-License-Identifier: GPL-3.0-or-later
// DOS paths on the host: drive letters, separators, "." and "..", names DOS
// cannot hold, case-insensitive matching, symbolic links that would leave a
// drive, and the directory search's error numbers.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/dos/dos_host.h"
#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;

// tmp/cwd is C:'s current directory, tmp/a is drive A:, drive B: is mapped
// to a directory that does not exist.
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteHostFile(tmp_ / "cwd/disegni.fil", "PIPPO.b11\r\n");
    WriteHostFile(tmp_ / "cwd/sub/Pic.b11", "x");
    WriteHostFile(tmp_ / "a/PICS/old.b25", "y");
    vpc::ResetDos({{'a', (tmp_ / "a").string()}, {'B', (tmp_ / "missing").string()}},
                  (tmp_ / "cwd").string());
  }
  testing_vpc::TempWorkDir work_;
  fs::path tmp_ = work_.path();
};

struct PathCase {
  std::string path;  // "@" stands for the temporary directory as a C: path
  uint8_t attr;
  uint16_t error;
  std::string host;  // where the entry is or would be created, below the temporary directory
};

void PrintTo(const PathCase& row, std::ostream* out) { *out << ::testing::PrintToString(row.path); }

class DosPathCases : public DosPathTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DosPathCases, SearchResultAndHostPath) {
  std::string path = GetParam().path;
  if (path.rfind('@', 0) == 0) path = DosPathOnC(tmp_) + path.substr(1);
  SearchRec found;
  EXPECT_EQ(FindFirst(path, GetParam().attr, found), GetParam().error) << path;
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (GetParam().host.empty()) {
    EXPECT_NE(host.error, dosOk) << path;
  } else {
    ASSERT_EQ(host.error, dosOk) << path;
    EXPECT_EQ(host.dir / host.name, tmp_ / GetParam().host) << path;
  }
  if (GetParam().error == dosOk) {
    EXPECT_EQ(found.Name, fs::path(GetParam().host).filename());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DosPathCases,
    ::testing::Values(
        // Found, whatever the case of the answer.
        PathCase{"DISEGNI.FIL", Archive, dosOk, "cwd/disegni.fil"},
        PathCase{"disegni.fil", Archive, dosOk, "cwd/disegni.fil"},
        PathCase{"C:DISEGNI.FIL", Archive, dosOk, "cwd/disegni.fil"},
        PathCase{"c:Disegni.Fil", Archive, dosOk, "cwd/disegni.fil"},
        PathCase{"SUB\\PIC.B11", Archive, dosOk, "cwd/sub/Pic.b11"},
        PathCase{"sub/pic.b11", Archive, dosOk, "cwd/sub/Pic.b11"},
        PathCase{".\\SUB\\.\\PIC.B11", Archive, dosOk, "cwd/sub/Pic.b11"},
        PathCase{"SUB\\..\\DISEGNI.FIL", Archive, dosOk, "cwd/disegni.fil"},
        PathCase{"C:..\\A\\PICS\\OLD.B25", Archive, dosOk, "a/PICS/old.b25"},
        PathCase{"@\\CWD\\DISEGNI.FIL", Archive, dosOk, "cwd/disegni.fil"},
        PathCase{"A:PICS\\OLD.B25", Archive, dosOk, "a/PICS/old.b25"},
        PathCase{"a:\\pics\\old.b25", Archive, dosOk, "a/PICS/old.b25"},
        PathCase{"A:\\PICS\\..\\PICS\\OLD.B25", Archive, dosOk, "a/PICS/old.b25"},
        PathCase{"SUB", Directory, dosOk, "cwd/sub"},
        // Not there in an existing directory: created with the name as given.
        PathCase{"NOFILE.B11", Archive, dosFileNotFound, "cwd/NOFILE.B11"},
        PathCase{"A:NEW.fil", Archive, dosFileNotFound, "a/NEW.fil"},
        PathCase{"A:PICS\\0.b11", Archive, dosFileNotFound, "a/PICS/0.b11"},
        PathCase{"SUB", Archive, dosFileNotFound, "cwd/sub"},
        PathCase{"PI\x8A.b25", Archive, dosFileNotFound, "cwd/PI\u00e8.b25"},
        // Path not found: missing or unusable directories, drives that do not exist.
        PathCase{"NODIR\\X.B11", Archive, dosPathNotFound, ""},
        PathCase{"DISEGNI.FIL\\X", Archive, dosPathNotFound, ""},
        PathCase{"A:..\\X", Archive, dosPathNotFound, ""},
        PathCase{"A:PICS\\\\OLD.B25", Archive, dosPathNotFound, ""},
        PathCase{"B:X.B11", Archive, dosPathNotFound, ""},
        PathCase{"Q:X.B11", Archive, dosPathNotFound, ""},
        PathCase{"1:X.B11", Archive, dosPathNotFound, ""},
        // Paths that end in a directory name no file.
        PathCase{"A:", Archive, dosPathNotFound, ""},
        PathCase{"SUB\\", Archive, dosPathNotFound, ""},
        PathCase{"..", Archive, dosPathNotFound, ""}, PathCase{"", Archive, dosPathNotFound, ""},
        // Names DOS cannot hold never reach the host.
        PathCase{std::string("PIP\0PO.b11", 10), Archive, dosPathNotFound, ""},
        PathCase{"PIP\x1b.b11", Archive, dosPathNotFound, ""},
        PathCase{std::string("S\0B\\PIC.B11", 11), Archive, dosPathNotFound, ""},
        PathCase{"*.fil", Archive, dosPathNotFound, ""},
        PathCase{"PIC?.b11", Archive, dosPathNotFound, ""},
        PathCase{"A;B.b11", Archive, dosPathNotFound, ""},
        PathCase{"A|B.b11", Archive, dosPathNotFound, ""},
        PathCase{"A<B.b11", Archive, dosPathNotFound, ""},
        PathCase{"A\"B.b11", Archive, dosPathNotFound, ""},
        PathCase{"SUB:X", Archive, dosPathNotFound, ""}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.path); });

// Symbolic links inside drive A: that lead into it or out of it, and one on
// C:, whose root is the host's.
class DosLinkTest : public DosPathTest {
 protected:
  void SetUp() override {
    DosPathTest::SetUp();
    WriteHostFile(tmp_ / "outside/list.fil", "NOT.b25\r\n");
    fs::create_directory_symlink("../outside", tmp_ / "a/out");
    fs::create_directory_symlink("PICS", tmp_ / "a/in");
    fs::create_symlink("../outside/list.fil", tmp_ / "a/list.fil");
    fs::create_symlink("../outside/none.fil", tmp_ / "a/dangling.fil");
    fs::create_symlink("PICS/old.b25", tmp_ / "a/inner.b25");
    fs::create_directory_symlink("../outside", tmp_ / "cwd/elsewhere");
  }
};

struct LinkCase {
  const char* path;
  uint16_t error;
};

void PrintTo(const LinkCase& row, std::ostream* out) { *out << row.path; }

class DosLinkCases : public DosLinkTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(DosLinkCases, NoPathLeavesTheDrive) {
  SearchRec found;
  EXPECT_EQ(FindFirst(GetParam().path, Archive, found), GetParam().error);
  const bool refused = GetParam().error == dosPathNotFound;
  EXPECT_EQ(vpc::ResolveDosPath(GetParam().path).error != dosOk, refused);
  if (!refused) return;
  // Nothing is created outside the drive either.
  EXPECT_EQ(CreateFile(GetParam().path, "new", 3), dosPathNotFound);
  EXPECT_EQ(ReadHostFile(tmp_ / "outside/list.fil"), "NOT.b25\r\n");
  EXPECT_EQ(ListHostDir(tmp_ / "outside"), std::vector<std::string>{"list.fil"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, DosLinkCases,
    ::testing::Values(
        // Out of drive A: through a directory link, a file link, a dangling link.
        LinkCase{"A:\\OUT\\P2.b25", dosPathNotFound}, LinkCase{"A:OUT\\LIST.FIL", dosPathNotFound},
        LinkCase{"A:\\LIST.FIL", dosPathNotFound}, LinkCase{"A:DANGLING.FIL", dosPathNotFound},
        // Links that stay inside the drive work.
        LinkCase{"A:\\IN\\OLD.B25", dosOk}, LinkCase{"A:INNER.B25", dosOk},
        LinkCase{"A:\\IN\\NEW.B25", dosFileNotFound},
        // C: is the host's whole file system.
        LinkCase{"ELSEWHERE\\LIST.FIL", dosOk}, LinkCase{"ELSEWHERE\\NEW.FIL", dosFileNotFound}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.path); });

TEST_F(DosLinkTest, AppendingThroughALinkOutOfTheDriveIsRefused) {
  EXPECT_EQ(AppendToTextFile("A:LIST.FIL", "P.b25"), dosPathNotFound);
  EXPECT_EQ(ReadHostFile(tmp_ / "outside/list.fil"), "NOT.b25\r\n");
}

TEST_F(DosPathTest, SearchReportsSizeAndAttributes) {
  SearchRec found;
  ASSERT_EQ(FindFirst("DISEGNI.FIL", Archive, found), dosOk);
  EXPECT_EQ(found.Size, 11u);
  EXPECT_EQ(found.Attr, Archive);
  fs::permissions(tmp_ / "cwd/disegni.fil", fs::perms::owner_write, fs::perm_options::remove);
  ASSERT_EQ(FindFirst("DISEGNI.FIL", Archive, found), dosOk);
  EXPECT_EQ(found.Attr, Archive | ReadOnly);
}

TEST_F(DosPathTest, ExactSpellingWinsAmongNamesDifferingInCase) {
  WriteHostFile(tmp_ / "cwd/PIC.B11", "1");
  WriteHostFile(tmp_ / "cwd/pic.b11", "2");
  const vpc::HostPath exact = vpc::ResolveDosPath("pic.b11");
  EXPECT_EQ(exact.name, "pic.b11");
  const vpc::HostPath other = vpc::ResolveDosPath("Pic.B11");
  EXPECT_EQ(other.name, "PIC.B11");
}

// A run of the machine starts with its --drive mappings and with the
// directory it was started in as C:'s current directory.
TEST(DosMachineReset, DrivesComeFromTheMachine) {
  testing_vpc::TempWorkDir work;
  WriteHostFile(fs::path(work.path()) / "here.b11", "1");
  WriteHostFile(fs::path(work.path()) / "drive_a/THERE.B11", "2");
  vpc::MachineConfig config;
  config.headless = true;
  config.drives['A'] = (fs::path(work.path()) / "drive_a").string();
  uint16_t here = 99, there = 99, unmapped = 99;
  ASSERT_EQ(vpc::RunMachine(config,
                            [&] {
                              SearchRec found;
                              here = FindFirst("HERE.B11", Archive, found);
                              there = FindFirst("a:there.b11", Archive, found);
                              unmapped = FindFirst("B:THERE.B11", Archive, found);
                            }),
            0);
  EXPECT_EQ(here, dosOk);
  EXPECT_EQ(there, dosOk);
  EXPECT_EQ(unmapped, dosPathNotFound);
}

TEST(DosNames, ValidNames) {
  for (const std::string name :
       {"PIPPO.b11", "disegni.fil", "Default.NM", "A B", "\x8A.b25", "-1.b11", "A", "A."}) {
    EXPECT_TRUE(vpc::IsValidDosName(name)) << name;
  }
  for (const std::string name : {"",      ".",    "..",    "A*",      "A?",
                                 "A+B",   "A,B",  "A=B",   "A>B",     "A[B",
                                 "A]B",   "A\x7", "A\x1f", "A.B.b25", "...b25",
                                 " .b25", ".b25", " ",     "   ",     ".velmora-abc123"}) {
    EXPECT_FALSE(vpc::IsValidDosName(name)) << name;
  }
}

}  // namespace
