// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS file operations: whole files created or replaced without ever
// leaving a partial one (nor a temporary file, when a signal ends the program
// during the write or an earlier run was killed), lines appended to existing
// text files, first records read, the file lock, and every failure reported
// with the old contents kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <ostream>

#include "platform/dos/dos.h"
#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;

// tmp/cwd is C:'s current directory, tmp/a is drive A:.
class DosFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp_ / "cwd");
    fs::create_directories(tmp_ / "a");
    vpc::ResetDos({{'A', (tmp_ / "a").string()}}, (tmp_ / "cwd").string());
  }
  fs::path A(const std::string& name) const { return tmp_ / "a" / name; }
  testing_vpc::TempWorkDir work_;
  fs::path tmp_ = work_.path();
};

TEST_F(DosFileTest, CreateWritesExactlyTheBytes) {
  const std::string bytes("\x00\x01\xff\r\n\x1a", 6);
  ASSERT_EQ(CreateFile("A:PIPPO.b11", bytes.data(), bytes.size()), dosOk);
  EXPECT_EQ(ReadHostFile(A("PIPPO.b11")), bytes);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"PIPPO.b11"});
}

TEST_F(DosFileTest, CreateReplacesTheFileMatchedWithoutRegardToCase) {
  WriteHostFile(A("pippo.b11"), "an older and longer picture");
  ASSERT_EQ(CreateFile("A:PIPPO.B11", "new", 3), dosOk);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"pippo.b11"});
  EXPECT_EQ(ReadHostFile(A("pippo.b11")), "new");
}

TEST_F(DosFileTest, CreateOnCGoesToTheStartDirectory) {
  ASSERT_EQ(CreateFile("Default.NM", "\x01\x00\x00\x00", 4), dosOk);
  EXPECT_EQ(ReadHostFile(tmp_ / "cwd/Default.NM"), std::string("\x01\x00\x00\x00", 4));
}

TEST_F(DosFileTest, CreateTextFileEndsTheLineWithCrLf) {
  ASSERT_EQ(CreateTextFile("A:disegni.fil", "0.b11"), dosOk);
  EXPECT_EQ(ReadHostFile(A("disegni.fil")), "0.b11\r\n");
}

// A write on drive A: that fails: the path, the disk's faults, the error.
struct WriteFailure {
  const char* what;
  std::string path;
  vpc::DiskFaults faults;
  uint16_t error;
};

void PrintTo(const WriteFailure& row, std::ostream* out) { *out << row.what; }

// A failed create leaves the directory exactly as it was: the old file whole,
// no temporary file.
class DosCreateFailures : public DosFileTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(DosCreateFailures, OldFileKeptAndNothingElseLeft) {
  WriteHostFile(A("OLD.b11"), "good old picture");
  fs::create_directories(A("DIR.b11"));
  vpc::SetDiskFaults('a', GetParam().faults);
  const std::string bytes(5000, '\x5a');
  EXPECT_EQ(CreateFile(GetParam().path, bytes.data(), bytes.size()), GetParam().error);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), (std::vector<std::string>{"DIR.b11", "OLD.b11"}));
  EXPECT_EQ(ReadHostFile(A("OLD.b11")), "good old picture");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DosCreateFailures,
    ::testing::Values(
        WriteFailure{"write protected", "A:OLD.b11", {.write_protected = true}, dosAccessDenied},
        WriteFailure{
            "write protected, new", "A:NEW.b11", {.write_protected = true}, dosAccessDenied},
        WriteFailure{"disk full", "A:OLD.b11", {.free_bytes = 4999}, dosDiskFull},
        WriteFailure{"disk full at once", "A:NEW.b11", {.free_bytes = 0}, dosDiskFull},
        WriteFailure{"a directory", "A:DIR.B11", {}, dosAccessDenied},
        WriteFailure{"missing directory", "A:NODIR\\OLD.b11", {}, dosPathNotFound},
        WriteFailure{"unmapped drive", "Q:OLD.b11", {}, dosPathNotFound},
        WriteFailure{
            "extended key in the name", std::string("A:OL\0;.b11", 10), {}, dosPathNotFound}),
    NameByWhat());

TEST_F(DosFileTest, CreateFitsExactlyTheFreeBytes) {
  vpc::SetDiskFaults('A', {.free_bytes = 4});
  EXPECT_EQ(CreateFile("A:X", "1234", 4), dosOk);
  EXPECT_EQ(CreateFile("A:Y", "5", 1), dosDiskFull);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"X"});
}

TEST_F(DosFileTest, ResetClearsTheFaults) {
  vpc::SetDiskFaults('A', {.write_protected = true, .read_fault = true});
  vpc::ResetDos({{'A', (tmp_ / "a").string()}}, (tmp_ / "cwd").string());
  EXPECT_EQ(CreateFile("A:X", "1234", 4), dosOk);
  char record[4];
  EXPECT_EQ(ReadFirstRecord("A:X", record, 4), dosOk);
}

TEST_F(DosFileTest, AppendAddsOneLineToTheFileFoundWithoutRegardToCase) {
  WriteHostFile(A("disegni.fil"), "0.b11\r\n");
  ASSERT_EQ(AppendToTextFile("A:DISEGNI.FIL", "PIPPO.b25"), dosOk);
  ASSERT_EQ(AppendToTextFile("A:Disegni.fil", "PIPPO.b25"), dosOk);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"disegni.fil"});
  EXPECT_EQ(ReadHostFile(A("disegni.fil")), "0.b11\r\nPIPPO.b25\r\nPIPPO.b25\r\n");
}

// A failed append leaves the names list as it was, not even part of a line.
class DosAppendFailures : public DosFileTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(DosAppendFailures, FileLeftAsItWas) {
  WriteHostFile(A("disegni.fil"), "0.b11\r\n");
  vpc::SetDiskFaults('A', GetParam().faults);
  EXPECT_EQ(AppendToTextFile(GetParam().path, "PIPPO.b25"), GetParam().error) << GetParam().what;
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"disegni.fil"});
  EXPECT_EQ(ReadHostFile(A("disegni.fil")), "0.b11\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DosAppendFailures,
    ::testing::Values(
        WriteFailure{"not there", "A:OTHER.FIL", {}, dosFileNotFound},
        WriteFailure{"missing directory", "A:NODIR\\DISEGNI.FIL", {}, dosPathNotFound},
        WriteFailure{
            "write protected", "A:DISEGNI.FIL", {.write_protected = true}, dosAccessDenied},
        WriteFailure{"disk full mid-line", "A:DISEGNI.FIL", {.free_bytes = 3}, dosDiskFull},
        WriteFailure{"disk full", "A:DISEGNI.FIL", {.free_bytes = 0}, dosDiskFull}),
    NameByWhat());

TEST_F(DosFileTest, ReadFirstRecordTakesTheFirstBytesOnly) {
  WriteHostFile(A("Default.NM"), std::string("\x07\x00\x00\x00\x09\x00\x00\x00", 8));
  int32_t value = -1;
  ASSERT_EQ(ReadFirstRecord("A:DEFAULT.NM", &value, sizeof value), dosOk);
  unsigned char bytes[4];
  std::memcpy(bytes, &value, 4);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
}

// A file without write permission is read-only to DOS: it is neither
// replaced nor appended to, even where the host would allow it (as root).
TEST_F(DosFileTest, ReadOnlyFileIsNeitherReplacedNorAppendedTo) {
  WriteHostFile(A("pippo.b11"), "protected picture");
  WriteHostFile(A("disegni.fil"), "0.b11\r\n");
  for (const char* name : {"pippo.b11", "disegni.fil"}) {
    fs::permissions(A(name),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  EXPECT_EQ(CreateFile("A:PIPPO.B11", "new", 3), dosAccessDenied);
  EXPECT_EQ(CreateTextFile("A:DISEGNI.FIL", "1.b11"), dosAccessDenied);
  EXPECT_EQ(AppendToTextFile("A:DISEGNI.FIL", "1.b11"), dosAccessDenied);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), (std::vector<std::string>{"disegni.fil", "pippo.b11"}));
  EXPECT_EQ(ReadHostFile(A("pippo.b11")), "protected picture");
  EXPECT_EQ(ReadHostFile(A("disegni.fil")), "0.b11\r\n");
}

struct ReadFailure {
  const char* what;
  std::string contents;  // of A:Default.NM; empty: no such file
  vpc::DiskFaults faults;
  uint16_t error;
};

void PrintTo(const ReadFailure& row, std::ostream* out) { *out << row.what; }

class DosReadFailures : public DosFileTest, public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(DosReadFailures, Reported) {
  if (!GetParam().contents.empty()) WriteHostFile(A("Default.NM"), GetParam().contents);
  vpc::SetDiskFaults('A', GetParam().faults);
  char record[4];
  EXPECT_EQ(ReadFirstRecord("A:DEFAULT.NM", record, sizeof record), GetParam().error)
      << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DosReadFailures,
    ::testing::Values(ReadFailure{"no such file", "", {}, dosFileNotFound},
                      ReadFailure{"shorter than a record", "\x01\x02", {}, dosHandleEof},
                      ReadFailure{
                          "read fault", "\x01\x02\x03\x04", {.read_fault = true}, dosReadFault}),
    NameByWhat());

// A signal that ends the program while a file is written: the temporary file
// is removed before the program ends, and the old file is kept.
class DosSignalDuringWrite : public DosFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(DosSignalDuringWrite, EndsTheProgramWithoutATemporaryFile) {
  const int signal_number = GetParam();
  WriteHostFile(A("OLD.b11"), "good old picture");
  const std::string bytes(16004, '\x5a');
  EXPECT_EXIT(
      {
        signal(signal_number, SIG_DFL);
        vpc::SetDiskFaults('A', {.signal_during_write = signal_number});
        // The signal ends the process inside the write: no result comes back.
        static_cast<void>(CreateFile("A:OLD.b11", bytes.data(), bytes.size()));
        static_cast<void>(CreateFile("A:NEW.b11", bytes.data(), bytes.size()));
        std::_Exit(0);
      },
      ::testing::KilledBySignal(signal_number), "");
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"OLD.b11"});
  EXPECT_EQ(ReadHostFile(A("OLD.b11")), "good old picture");
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, DosSignalDuringWrite,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(strsignal(info.param)); });

volatile sig_atomic_t handled_signal = 0;
extern "C" void NoteSignal(int signal_number) { handled_signal = signal_number; }

// A program that handles the signal itself (the window turns SIGTERM into a
// close request) or ignores it goes on: the file is written whole.
TEST_F(DosFileTest, HandledOrIgnoredSignalLetsTheWriteFinish) {
  const std::string bytes(16004, '\x33');
  for (auto action : {&NoteSignal, SIG_IGN}) {
    handled_signal = 0;
    const auto previous = signal(SIGTERM, action);
    vpc::SetDiskFaults('A', {.signal_during_write = SIGTERM});
    EXPECT_EQ(CreateFile("A:PIC.b11", bytes.data(), bytes.size()), dosOk);
    signal(SIGTERM, previous);
    EXPECT_EQ(handled_signal, action == SIG_IGN ? 0 : SIGTERM);
    EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"PIC.b11"});
    EXPECT_EQ(ReadHostFile(A("PIC.b11")), bytes);
  }
}

// The id of a process that has ended: a child that exits at once, waited for.
pid_t EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) std::_Exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// Temporary files whose writer is gone (no process of the id in their name,
// their lock free) go when a file is created in their directory. Those of a
// writer that may be alive stay: a process of that id exists, or their lock
// is held (a writer in another process id space), and so do names of
// another form, directories, and other directories' files.
TEST_F(DosFileTest, CreateRemovesOnlyTheTemporaryFilesOfGoneWriters) {
  const std::string gone = std::to_string(EndedProcessId());
  const std::string alive = std::to_string(getppid());
  const std::string gone_but_locked = ".velmora-" + gone + "-Lock01";
  for (const std::string& name : std::vector<std::string>{
           ".velmora-" + gone + "-Ab12Cd", ".velmora-" + gone + "-zzzzzz", gone_but_locked,
           ".velmora-" + alive + "-live01", ".velmora-" + gone + "-short", ".velmora-Ab12Cd",
           ".velmora--Ab12Cd"})
    WriteHostFile(A(name), "left over");
  fs::create_directory(A(".velmora-" + gone + "-dir123"));
  WriteHostFile(tmp_ / "cwd" / (".velmora-" + gone + "-other1"), "left over elsewhere");
  const int held = open(A(gone_but_locked).c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  ASSERT_EQ(CreateFile("A:PIC.b11", "new", 3), dosOk);
  close(held);
  std::vector<std::string> expected = {".velmora-" + gone + "-dir123",
                                       gone_but_locked,
                                       ".velmora-" + gone + "-short",
                                       ".velmora-" + alive + "-live01",
                                       ".velmora--Ab12Cd",
                                       ".velmora-Ab12Cd",
                                       "PIC.b11"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListHostDir(tmp_ / "a"), expected);
  EXPECT_EQ(ListHostDir(tmp_ / "cwd"), std::vector<std::string>{".velmora-" + gone + "-other1"});
}

TEST_F(DosFileTest, CreateNewTextFileTakesOnlyAFreeName) {
  EXPECT_EQ(CreateNewTextFile("A:disegni.fil", "0.b11"), dosOk);
  EXPECT_EQ(ReadHostFile(A("disegni.fil")), "0.b11\r\n");
  EXPECT_EQ(CreateNewTextFile("A:DISEGNI.FIL", "1.b11"), dosFileExists);
  EXPECT_EQ(ReadHostFile(A("disegni.fil")), "0.b11\r\n");
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"disegni.fil"});
}

// The lock of a file that does not exist is carried by an empty file, gone
// again unless the file was written meanwhile; an existing file is kept.
TEST_F(DosFileTest, LockLeavesNoFileBehindThatWasNotThere) {
  FileLock lock;
  ASSERT_EQ(LockFile("A:DEFAULT.NM", lock), dosOk);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{"DEFAULT.NM"});
  UnlockFile(lock);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{});

  ASSERT_EQ(LockFile("A:DEFAULT.NM", lock), dosOk);
  ASSERT_EQ(CreateFile("A:DEFAULT.NM", "\x01\x00\x00\x00", 4), dosOk);
  UnlockFile(lock);
  EXPECT_EQ(ReadHostFile(A("DEFAULT.NM")), std::string("\x01\x00\x00\x00", 4));

  ASSERT_EQ(LockFile("a:default.nm", lock), dosOk);
  UnlockFile(lock);
  EXPECT_EQ(ReadHostFile(A("DEFAULT.NM")), std::string("\x01\x00\x00\x00", 4));
}

TEST_F(DosFileTest, LockOnAWriteProtectedDiskCreatesNothing) {
  vpc::SetDiskFaults('A', {.write_protected = true});
  FileLock lock;
  EXPECT_EQ(LockFile("A:DEFAULT.NM", lock), dosAccessDenied);
  EXPECT_EQ(lock.handle, -1);
  EXPECT_EQ(ListHostDir(tmp_ / "a"), std::vector<std::string>{});
  EXPECT_EQ(LockFile("A:NODIR\\DEFAULT.NM", lock), dosPathNotFound);
}

// Entries that are no ordinary files: a pipe (made by anyone) and a device
// node (made only by root; skipped otherwise). None is replaced, appended to,
// read or locked, none makes an operation wait, and none is removed.
struct SpecialEntry {
  const char* what;
  bool (*make)(const fs::path& where, std::string& why_not);
};

void PrintTo(const SpecialEntry& row, std::ostream* out) { *out << row.what; }

class DosSpecialEntries : public DosFileTest, public ::testing::WithParamInterface<SpecialEntry> {};

TEST_P(DosSpecialEntries, AreLeftAloneWithoutWaiting) {
  std::string why_not;
  for (const char* name : {"PIC.b11", "disegni.fil", "DEFAULT.NM"}) {
    if (!GetParam().make(A(name), why_not)) GTEST_SKIP() << why_not;
  }
  const std::string bytes(100, 'x');
  EXPECT_EQ(CreateFile("A:PIC.b11", bytes.data(), bytes.size()), dosAccessDenied);
  EXPECT_EQ(CreateNewTextFile("A:DISEGNI.FIL", "P.b11"), dosFileExists);
  EXPECT_EQ(AppendToTextFile("A:DISEGNI.FIL", "P.b11"), dosAccessDenied);
  char record[4];
  EXPECT_EQ(ReadFirstRecord("A:DEFAULT.NM", record, sizeof record), dosAccessDenied);
  FileLock lock;
  EXPECT_NE(LockFile("A:DEFAULT.NM", lock), dosOk);
  UnlockFile(lock);
  SearchRec found;
  EXPECT_EQ(FindFirst("A:PIC.b11", Archive, found), dosFileNotFound);
  EXPECT_EQ(ListHostDir(tmp_ / "a"),
            (std::vector<std::string>{"DEFAULT.NM", "PIC.b11", "disegni.fil"}));
  for (const char* name : {"PIC.b11", "disegni.fil", "DEFAULT.NM"}) {
    std::error_code ec;
    EXPECT_FALSE(fs::is_regular_file(A(name), ec)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DosSpecialEntries,
    ::testing::Values(SpecialEntry{"pipe",
                                   [](const fs::path& where, std::string& why_not) {
                                     if (mkfifo(where.c_str(), 0644) == 0) return true;
                                     why_not = std::string("mkfifo: ") + std::strerror(errno);
                                     return false;
                                   }},
                      SpecialEntry{"device node",
                                   [](const fs::path& where, std::string& why_not) {
                                     // A private null device, as /dev/null is.
                                     if (mknod(where.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
                                       return true;
                                     why_not = std::string("needs root to make a device node: ") +
                                               std::strerror(errno);
                                     return false;
                                   }}),
    NameByWhat());

}  // namespace
