// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that fail: a missing directory, a drive that does not exist, a name
// DOS cannot hold (a character, two dots, a blank name), a write-protected
// or full disk, a names list that cannot
// be written, a counter file that cannot be read or written. Each shows its
// message, brings the picture back after a key, leaves no partial file,
// loses no file that was there, and ends the headless run with the exit
// code of a failed save.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/graph/graph_modes.h"
#include "platform/machine.h"
#include "support/case_name.h"
#include "support/host_files.h"
#include "support/plot_machine.h"
#include "support/save_session.h"

namespace velmora::program {

namespace {

using save_test::CounterBytes;
using save_test::KeysToPlot;
using save_test::kPictureFile;
using save_test::LastScreen;
using save_test::PlotScreen;
using save_test::SaveSession;

// Every failure is met in the MCGA emulation 640 x 480 of a VGA adapter.
constexpr const char* kMcgaHi = "2";
const plot_test::GraphicsMode kMcgaHiMode{vpc::Adapter::Mcga, 5};

enum class Message { Path, Write };

struct FailureCase {
  const char* what;
  std::map<std::string, std::string> existing;  // files there before the run
  char faulty_drive;                            // the drive given `faults`
  vpc::DiskFaults faults;
  std::string save_keys;  // typed on the plot screen, up to the message
  Message message;
  std::map<std::string, std::string> expected;  // every file afterwards
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.what; }

// Bytes of the picture file of a whole MCGA 640 x 480 screen.
int64_t McgaPictureBytes() {
  const vpc::GraphModeInfo* mode = vpc::FindGraphMode(MCGA, 5);
  return 4 + int64_t{mode->height_px} * ((mode->width_px * mode->bits_per_pixel + 7) / 8);
}

vpc::RgbImage MessageScreen(Message message) {
  return plot_test::ReferenceImage(kMcgaHiMode, [message] {
    const int th = TextHeight("A");
    if (message == Message::Path) {
      OutTextXY(0, th * 10, "Errore nell'indicazione del drive");
      OutTextXY(0, th * 11, "e/o della directory.");
    } else {
      OutTextXY(0, th * 10, "Errore nella scrittura del file.");
      OutTextXY(0, th * 11, "Per favore, segnala le circostanze all'autore.");
    }
    OutTextXY(0, th * 12, "Premi un tasto per riprovare.");
  });
}

class SaveFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailure, MessageThenPictureBackAndNothingLost) {
  const FailureCase& c = GetParam();
  const std::string name = CaseName(c.what);
  const auto run = [&c](SaveSession& session, const std::string& keys) {
    for (const auto& [path, bytes] : c.existing) WriteHostFile(session.dir() / path, bytes);
    return session.Run(vpc::Adapter::Vga, KeysToPlot(kMcgaHi) + keys,
                       [&c] { vpc::SetDiskFaults(c.faulty_drive, c.faults); });
  };

  SaveSession waiting;
  ASSERT_EQ(run(waiting, c.save_keys), vpc::kSaveFailedExit);
  const vpc::RgbImage shown = LastScreen();
  EXPECT_TRUE(plot_test::SameArea(shown, MessageScreen(c.message), 0, 0, shown.width_px - 1,
                                  shown.height_px - 1, name + "-message"));
  save_test::ExpectFiles(waiting.dir(), c.expected);

  SaveSession after_key;
  ASSERT_EQ(run(after_key, c.save_keys + " "), vpc::kSaveFailedExit);
  const vpc::RgbImage back = LastScreen();
  EXPECT_TRUE(plot_test::SameArea(back, PlotScreen(vpc::Adapter::Vga, kMcgaHi), 0, 0,
                                  back.width_px - 1, back.height_px - 1, name + "-after"));
  save_test::ExpectFiles(after_key.dir(), c.expected);
}

const std::map<std::string, std::string> kEarlierSave = {{"a/PIPPO.b25", "an earlier picture"},
                                                         {"a/disegni.fil", "PIPPO.b25\r\n"}};

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFailure,
    ::testing::Values(
        FailureCase{"missing directory",
                    kEarlierSave,
                    'A',
                    {},
                    "2A:\\NODIR{Enter}pippo{Enter}{Enter}",
                    Message::Path,
                    kEarlierSave},
        FailureCase{"drive that does not exist",
                    {},
                    'A',
                    {},
                    "2Q{Enter}pippo{Enter}{Enter}",
                    Message::Path,
                    {}},
        FailureCase{"extended key in the picture name",
                    {},
                    'A',
                    {},
                    "2A{Enter}pi{F1}{Enter}{Enter}",
                    Message::Path,
                    {}},
        // Names DOS refuses: two dots, blanks before the extension, "..".
        FailureCase{"picture name with a dot",
                    kEarlierSave,
                    'A',
                    {},
                    "2A{Enter}a.b{Enter}{Enter}",
                    Message::Path,
                    kEarlierSave},
        FailureCase{
            "blank picture name", {}, 'A', {}, "2A{Enter} {Enter}{Enter}", Message::Path, {}},
        FailureCase{
            "picture name two dots", {}, 'A', {}, "2A{Enter}..{Enter}{Enter}", Message::Path, {}},
        FailureCase{"names list with a dot",
                    {},
                    'A',
                    {},
                    "2A{Enter}pippo{Enter}li.st{Enter}",
                    Message::Path,
                    {{"a/PIPPO.b25", kPictureFile}}},
        FailureCase{"write-protected disk",
                    kEarlierSave,
                    'A',
                    {.write_protected = true},
                    "2A{Enter}pippo{Enter}{Enter}",
                    Message::Write,
                    kEarlierSave},
        FailureCase{"full disk",
                    kEarlierSave,
                    'A',
                    {.free_bytes = 1000},
                    "2A{Enter}pippo{Enter}{Enter}",
                    Message::Write,
                    kEarlierSave},
        FailureCase{"names list cannot be appended to",
                    {{"a/disegni.fil", "OLD.b25\r\n"}},
                    'A',
                    {.free_bytes = McgaPictureBytes() + 3},
                    "2A{Enter}pippo{Enter}{Enter}",
                    Message::Write,
                    {{"a/PIPPO.b25", kPictureFile}, {"a/disegni.fil", "OLD.b25\r\n"}}},
        FailureCase{"names list cannot be created",
                    {{"a/disegni.fil/x", "a directory in the way"}},
                    'A',
                    {},
                    "2A{Enter}pippo{Enter}{Enter}",
                    Message::Write,
                    {{"a/PIPPO.b25", kPictureFile}, {"a/disegni.fil/x", "a directory in the way"}}},
        FailureCase{"extended key in the names list",
                    {},
                    'A',
                    {},
                    "2A{Enter}pippo{Enter}li{F1}{Enter}",
                    Message::Path,
                    {{"a/PIPPO.b25", kPictureFile}}},
        // Drive answers that the literal rules would turn into part of a
        // file name: the closing "\\" cut off at 80 characters, a field
        // filled up (what was typed beyond it is lost), two characters with
        // no ":".
        FailureCase{"drive answer beyond its field",
                    kEarlierSave,
                    'A',
                    {},
                    "2A:\\" + std::string(100, 'Y') + "{Enter}pippo{Enter}{Enter}",
                    Message::Path,
                    kEarlierSave},
        FailureCase{"drive answer filling its field",
                    {{"a/" + std::string(76, 'Y') + "/keep", "a file"}},
                    'A',
                    {},
                    "2A:\\" + std::string(76, 'Y') + "\\ZZZ{Enter}pippo{Enter}{Enter}",
                    Message::Path,
                    {{"a/" + std::string(76, 'Y') + "/keep", "a file"}}},
        FailureCase{"two-character drive answer",
                    {},
                    'A',
                    {},
                    "2AB{Enter}pippo{Enter}{Enter}",
                    Message::Path,
                    {}},
        FailureCase{"counter file cannot be read",
                    {{"Default.NM", CounterBytes(5)}},
                    'C',
                    {.read_fault = true},
                    "2A{Enter}{Enter}",
                    Message::Write,
                    {{"Default.NM", CounterBytes(5)}}},
        FailureCase{"counter file cannot be written",
                    {{"Default.NM", CounterBytes(5)}},
                    'C',
                    {.write_protected = true},
                    "2A{Enter}{Enter}",
                    Message::Write,
                    {{"Default.NM", CounterBytes(5)}}},
        FailureCase{"first counter file cannot be created",
                    {},
                    'C',
                    {.free_bytes = 0},
                    "2A{Enter}{Enter}",
                    Message::Write,
                    {}}),
    NameByWhat());

// A symbolic link inside drive A: that leads out of it: the path error, and
// neither the picture nor the names list reaches the directory it leads to.
TEST(SaveThroughALink, OutOfTheDriveIsThePathError) {
  SaveSession session;
  std::filesystem::create_directory(session.dir() / "outside");
  std::filesystem::create_directory_symlink("../outside", session.A() / "out");
  ASSERT_EQ(session.Run(vpc::Adapter::Vga, KeysToPlot(kMcgaHi) + "2A:\\OUT{Enter}p2{Enter}{Enter}"),
            vpc::kSaveFailedExit);
  const vpc::RgbImage shown = LastScreen();
  EXPECT_TRUE(plot_test::SameArea(shown, MessageScreen(Message::Path), 0, 0, shown.width_px - 1,
                                  shown.height_px - 1, "link-out-of-the-drive"));
  EXPECT_EQ(ListHostDir(session.dir() / "outside"), std::vector<std::string>{});
}

// Disk faults on real file systems: drive A: on a small tmpfs that is full
// (mounting one needs root; skipped otherwise), and a pipe in the place of
// the counter file. The write error, the picture back, nothing lost and no
// temporary file left.
class SaveOnARealDisk : public ::testing::Test {
 protected:
  void TearDown() override {
    if (mounted_) umount2(session_.A().c_str(), MNT_DETACH);
  }

  // Mounts a tmpfs of 64 KB on drive A: and fills it up; false (with the
  // reason in why_not) when that cannot be done.
  bool MountFullTmpfs(std::string& why_not) {
    if (geteuid() != 0) {
      why_not = "mounting a tmpfs needs root";
      return false;
    }
    if (mount("tmpfs", session_.A().c_str(), "tmpfs", 0, "size=64k") != 0) {
      why_not = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return false;
    }
    mounted_ = true;
    for (const auto& [path, bytes] : kEarlierSave) WriteHostFile(session_.dir() / path, bytes);
    std::FILE* filler = std::fopen((session_.A() / "filler").c_str(), "wb");
    const std::string block(4096, '\x7f');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
    return true;
  }

  SaveSession session_;
  bool mounted_ = false;
};

TEST_F(SaveOnARealDisk, FullTmpfs) {
  std::string why_not;
  if (!MountFullTmpfs(why_not)) GTEST_SKIP() << why_not;
  const std::string filler = ReadHostFile(session_.A() / "filler");
  ASSERT_EQ(session_.Run(vpc::Adapter::Vga, KeysToPlot(kMcgaHi) + "2A{Enter}pippo{Enter}{Enter}"),
            vpc::kSaveFailedExit);
  const vpc::RgbImage shown = LastScreen();
  EXPECT_TRUE(plot_test::SameArea(shown, MessageScreen(Message::Write), 0, 0, shown.width_px - 1,
                                  shown.height_px - 1, "full-tmpfs"));
  std::map<std::string, std::string> expected = kEarlierSave;
  expected["a/filler"] = filler;
  save_test::ExpectFiles(session_.dir(), expected);
}

TEST_F(SaveOnARealDisk, PipeInThePlaceOfTheCounterFile) {
  ASSERT_EQ(mkfifo((session_.dir() / "Default.NM").c_str(), 0644), 0) << std::strerror(errno);
  ASSERT_EQ(session_.Run(vpc::Adapter::Vga, KeysToPlot(kMcgaHi) + "2A{Enter}{Enter}"),
            vpc::kSaveFailedExit);
  const vpc::RgbImage shown = LastScreen();
  EXPECT_TRUE(plot_test::SameArea(shown, MessageScreen(Message::Write), 0, 0, shown.width_px - 1,
                                  shown.height_px - 1, "counter-pipe"));
  save_test::ExpectFiles(session_.dir(), {});
  std::error_code ec;
  EXPECT_EQ(std::filesystem::status(session_.dir() / "Default.NM", ec).type(),
            std::filesystem::file_type::fifo);
}

}  // namespace

}  // namespace velmora::program
