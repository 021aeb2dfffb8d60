// SPDX-License-Identifier: GPL-3.0-or-later
// Saving from the plot screen as a user does it, by keys: the answers to the
// three questions and the files they leave on disk (picture file, names
// list, counter file), in the CGA and MCGA emulations and the modes that save.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/case_name.h"
#include "support/host_files.h"
#include "support/save_session.h"

namespace velmora::program {

namespace {

using save_test::CounterBytes;
using save_test::KeysToPlot;
using save_test::kPictureFile;
using save_test::SaveSession;

// Each row drives one run of the program: files are laid down in a fresh session directory, the
// keys bring up the plot screen and answer the save questions, and the directory is then compared
// with the expected files. The program's only input is the adapter, the files and the keys, so a
// row states the whole situation. Paths are relative to the session directory, where "a/" is drive
// A: and the top level is where the program saves when no drive is given.
struct AnswerCase {
  // Held as a bare pointer, so the text must outlive the tests; the rows use string literals,
  // which do.
  const char* what;
  vpc::Adapter adapter;
  // The same digit selects different modes on different adapters, so it has to be read together
  // with the adapter: "3" leads to ".b90" on a VGA and to ".b40" on an EGA 64 KB.
  std::string resolution;  // entry of the resolution menu; empty: the start-up mode
  // A row that saves into a directory puts a file in it here, because a save into a missing
  // directory ends in the path error. Contents with a zero byte need an explicit length, as in
  // std::string("\x05\x00", 2); without it the string would stop at the zero and hold 1 byte
  // instead of 2.
  std::map<std::string, std::string> existing;  // files there before the run
  // "2" or {F2} starts a save, then come the drive, the picture name and the names list, each
  // closed by {Enter} or {Esc}. In "2A{Enter}uno{Enter}{Enter}2{Enter}due{Enter}{Enter}" the
  // second save leaves the drive empty and still lands on A:, so both pictures are under "a/". An
  // empty picture name takes the next number from the counter file, while an empty names list
  // means the last one given, or "disegni" at first.
  std::string save_keys;  // typed on the plot screen; "@" stands for the directory as a C: path
  // Files from `existing` that survive must be listed again. Default.NM belongs here when a
  // picture name was left empty or the file was there before. The names list gains one line per
  // save, even for a repeated name: two saves as "pippo" give one PIPPO.b25 but two lines.
  std::map<std::string, std::string> expected;  // every file after the run, by relative path
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AnswerCase; otherwise a failing row would be printed as raw bytes.
void PrintTo(const AnswerCase& row, std::ostream* out) { *out << row.what; }

// The fixture holds no state; the session is a local of the test body, so no row sees the files or
// the counter of another.
class SaveAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Looks only at the exit code and the files. The pixels in the picture, the screen after a save
// and the look of the questions have their own tests.
TEST_P(SaveAnswers, LeaveTheseFiles) {
  const AnswerCase& c = GetParam();
  // Comes first because both the files laid down and the path put in place of "@" depend on its
  // directory.
  SaveSession session;
  // Must happen before the run, since the program reads these files while saving: a Default.NM
  // holding 41 makes the next default name 42.
  for (const auto& [path, bytes] : c.existing) WriteHostFile(session.dir() / path, bytes);
  // A copy, because the row is const and the "@" marks are replaced in place.
  std::string keys = c.save_keys;
  // `at` is set by the condition before the body uses it. The search is repeated until no "@" is
  // left, so a row may hold several or none.
  for (size_t at; (at = keys.find('@')) != std::string::npos;) {
    // The directory is known only at run time, so the table cannot spell it out. "2@\\PICS{Enter}"
    // becomes the key 2, the full C: path of the session directory, then \PICS, which tests an
    // answer given from the root rather than a relative one such as "PICS/".
    keys.replace(at, 1, DosPathOnC(session.dir()));
  }
  // A failed save makes the run end with another exit code even after its message is dismissed, so
  // 0 also shows that every save in the row went through. ASSERT stops here on a failure, as
  // comparing the files would then say little.
  ASSERT_EQ(session.Run(c.adapter, KeysToPlot(c.resolution) + keys), 0);

  // The comparison covers the whole tree, so a stray file fails the row too: with "default.nm"
  // there beforehand, a second "Default.NM" beside it would be caught.
  save_test::ExpectFiles(session.dir(), c.expected);
}

using vpc::Adapter;
// Saves as ".b25": the first digit is the graphics driver, 2 for MCGA, and the second the mode, 5.
constexpr const char* kMcgaHi = "2";  // resolution menu entries on a VGA adapter
// Saves as ".b11", driver 1 (CGA) in mode 1: the digits follow the emulated driver, not the VGA
// adapter underneath.
constexpr const char* kCgaC1 = "0";
// Also driver 1, but mode 4, hence ".b14".
constexpr const char* kCgaHi = "1";
constexpr const char* kVgaLo = "3";
// Equal to kVgaLo only by the layout of the two menus; here it leads to driver 4, mode 0.
constexpr const char* kEga64Lo = "3";  // on an EGA 64 KB adapter

// Some expected names come from cutting. The counter 0x7FFFFFFF plus one wraps to -2147483648,
// whose first 8 characters give "-2147483.b25", while all 4 bytes go back to the file as
// 0x80000000. A picture name is cut to 8 before its extension is added, but a names list is cut to
// 12 with it: "abcdefghij" plus ".fil" leaves "ABCDEFGHIJ.f". The 3270 PC is driver 10 and keeps
// just the 1, so mode 0 gives ".b10".
INSTANTIATE_TEST_SUITE_P(
    Dialog, SaveAnswers,
    ::testing::Values(
        AnswerCase{"three empty answers",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2{Enter}{Enter}{Enter}",
                   {{"0.b25", kPictureFile},
                    {"Default.NM", CounterBytes(0)},
                    {"disegni.fil", "0.b25\r\n"}}},
        AnswerCase{"second default name",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2{Enter}{Enter}{Enter}2{Enter}{Enter}{Enter}",
                   {{"0.b25", kPictureFile},
                    {"1.b25", kPictureFile},
                    {"Default.NM", CounterBytes(1)},
                    {"disegni.fil", "0.b25\r\n1.b25\r\n"}}},
        AnswerCase{"counter continues from the file",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"Default.NM", CounterBytes(41)}},
                   "2{Enter}{Enter}{Enter}",
                   {{"42.b25", kPictureFile},
                    {"Default.NM", CounterBytes(42)},
                    {"disegni.fil", "42.b25\r\n"}}},
        AnswerCase{"counter wraps to negative",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"Default.NM", CounterBytes(0x7FFFFFFF)}},
                   "2{Enter}{Enter}{Enter}",
                   {{"-2147483.b25", kPictureFile},
                    {"Default.NM", CounterBytes(0x80000000)},
                    {"disegni.fil", "-2147483.b25\r\n"}}},
        // A counter file shorter than its 4-byte record counts as none and
        // is replaced whole; a longer one counts by its first 4 bytes.
        AnswerCase{"empty counter file",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"Default.NM", ""}},
                   "2{Enter}{Enter}{Enter}",
                   {{"0.b25", kPictureFile},
                    {"Default.NM", CounterBytes(0)},
                    {"disegni.fil", "0.b25\r\n"}}},
        AnswerCase{"counter file too short",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"Default.NM", std::string("\x05\x00", 2)}},
                   "2{Enter}{Enter}{Enter}2{Enter}{Enter}{Enter}",
                   {{"0.b25", kPictureFile},
                    {"1.b25", kPictureFile},
                    {"Default.NM", CounterBytes(1)},
                    {"disegni.fil", "0.b25\r\n1.b25\r\n"}}},
        AnswerCase{"counter file of 3 bytes",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"Default.NM", "\x07\x01\x01"}},
                   "2{Enter}{Enter}{Enter}",
                   {{"0.b25", kPictureFile},
                    {"Default.NM", CounterBytes(0)},
                    {"disegni.fil", "0.b25\r\n"}}},
        AnswerCase{"counter file longer than its record",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"Default.NM", CounterBytes(9) + "more"}},
                   "2{Enter}{Enter}{Enter}",
                   {{"10.b25", kPictureFile},
                    {"Default.NM", CounterBytes(10)},
                    {"disegni.fil", "10.b25\r\n"}}},
        AnswerCase{"counter file in lower case",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"default.nm", CounterBytes(7)}},
                   "2{Enter}{Enter}{Enter}",
                   {{"8.b25", kPictureFile},
                    {"default.nm", CounterBytes(8)},
                    {"disegni.fil", "8.b25\r\n"}}},
        AnswerCase{"typed name cut to 8",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2{Enter}abcdefghijk{Enter}{Enter}",
                   {{"ABCDEFGH.b25", kPictureFile}, {"disegni.fil", "ABCDEFGH.b25\r\n"}}},
        AnswerCase{"backspace takes back a character",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2{Enter}pipz{Backspace}po{Enter}{Enter}",
                   {{"PIPPO.b25", kPictureFile}, {"disegni.fil", "PIPPO.b25\r\n"}}},
        AnswerCase{"drive letter",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2a{Enter}pippo{Enter}{Enter}",
                   {{"a/PIPPO.b25", kPictureFile}, {"a/disegni.fil", "PIPPO.b25\r\n"}}},
        AnswerCase{"drive letter and colon",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2A:{Enter}pippo{Enter}{Enter}",
                   {{"a/PIPPO.b25", kPictureFile}, {"a/disegni.fil", "PIPPO.b25\r\n"}}},
        AnswerCase{"directory on A",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"a/pics/old.b25", "x"}},
                   "2A:\\PICS{Enter}pippo{Enter}{Enter}",
                   {{"a/pics/PIPPO.b25", kPictureFile},
                    {"a/pics/disegni.fil", "PIPPO.b25\r\n"},
                    {"a/pics/old.b25", "x"}}},
        // "/" works as "\" does, also at the end of the answer.
        AnswerCase{"directory on A ending in a slash",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"a/pics/old.b25", "x"}},
                   "2A:/PICS/{Enter}pippo{Enter}{Enter}",
                   {{"a/pics/PIPPO.b25", kPictureFile},
                    {"a/pics/disegni.fil", "PIPPO.b25\r\n"},
                    {"a/pics/old.b25", "x"}}},
        AnswerCase{"directory on A ending in a backslash",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"a/pics/old.b25", "x"}},
                   "2A:\\PICS\\{Enter}pippo{Enter}{Enter}",
                   {{"a/pics/PIPPO.b25", kPictureFile},
                    {"a/pics/disegni.fil", "PIPPO.b25\r\n"},
                    {"a/pics/old.b25", "x"}}},
        AnswerCase{"subdirectory ending in a slash",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"pics/old.b25", "x"}},
                   "2PICS/{Enter}pippo{Enter}{Enter}",
                   {{"pics/PIPPO.b25", kPictureFile},
                    {"pics/disegni.fil", "PIPPO.b25\r\n"},
                    {"pics/old.b25", "x"}}},
        AnswerCase{"directory on C from its root",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"pics/old.b25", "x"}},
                   "2@\\PICS{Enter}pippo{Enter}{Enter}",
                   {{"pics/PIPPO.b25", kPictureFile},
                    {"pics/disegni.fil", "PIPPO.b25\r\n"},
                    {"pics/old.b25", "x"}}},
        AnswerCase{"empty drive answer reuses the last",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2A{Enter}uno{Enter}{Enter}2{Enter}due{Enter}{Enter}",
                   {{"a/DUE.b25", kPictureFile},
                    {"a/UNO.b25", kPictureFile},
                    {"a/disegni.fil", "UNO.b25\r\nDUE.b25\r\n"}}},
        AnswerCase{"empty answer reuses the directory",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"a/pics/old.b25", "x"}},
                   "2A:\\PICS{Enter}uno{Enter}{Enter}2{Enter}due{Enter}{Enter}",
                   {{"a/pics/DUE.b25", kPictureFile},
                    {"a/pics/UNO.b25", kPictureFile},
                    {"a/pics/disegni.fil", "UNO.b25\r\nDUE.b25\r\n"},
                    {"a/pics/old.b25", "x"}}},
        AnswerCase{"names list longer than 8",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2{Enter}p{Enter}abcdefghij{Enter}",
                   {{"ABCDEFGHIJ.f", "P.b25\r\n"}, {"P.b25", kPictureFile}}},
        AnswerCase{"empty names list answer reuses the last",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2{Enter}p{Enter}lista{Enter}2{Enter}q{Enter}{Enter}",
                   {{"LISTA.fil", "P.b25\r\nQ.b25\r\n"},
                    {"P.b25", kPictureFile},
                    {"Q.b25", kPictureFile}}},
        AnswerCase{"Esc keeps what was typed",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "2A{Esc}pip{Esc}lista{Esc}",
                   {{"a/LISTA.fil", "PIP.b25\r\n"}, {"a/PIP.b25", kPictureFile}}},
        AnswerCase{
            "same answers twice",
            Adapter::Vga,
            kMcgaHi,
            {},
            "2A{Enter}pippo{Enter}{Enter}2A{Enter}pippo{Enter}{Enter}",
            {{"a/PIPPO.b25", kPictureFile}, {"a/disegni.fil", "PIPPO.b25\r\nPIPPO.b25\r\n"}}},
        AnswerCase{"existing lower-case names list appended to",
                   Adapter::Vga,
                   kMcgaHi,
                   {{"disegni.fil", "OLD.b25\r\n"}},
                   "2{Enter}p{Enter}disegni{Enter}",
                   {{"P.b25", kPictureFile}, {"disegni.fil", "OLD.b25\r\nP.b25\r\n"}}},
        AnswerCase{"F2 saves like 2",
                   Adapter::Vga,
                   kMcgaHi,
                   {},
                   "{F2}{Enter}p{Enter}{Enter}",
                   {{"P.b25", kPictureFile}, {"disegni.fil", "P.b25\r\n"}}},
        AnswerCase{"CGA emulation 320 x 200",
                   Adapter::Vga,
                   kCgaC1,
                   {},
                   "2{Enter}{Enter}{Enter}",
                   {{"0.b11", kPictureFile},
                    {"Default.NM", CounterBytes(0)},
                    {"disegni.fil", "0.b11\r\n"}}},
        AnswerCase{"CGA emulation 640 x 200",
                   Adapter::Vga,
                   kCgaHi,
                   {},
                   "2{Enter}p{Enter}{Enter}",
                   {{"P.b14", kPictureFile}, {"disegni.fil", "P.b14\r\n"}}},
        AnswerCase{"VGA mode 0",
                   Adapter::Vga,
                   kVgaLo,
                   {},
                   "2{Enter}p{Enter}{Enter}",
                   {{"P.b90", kPictureFile}, {"disegni.fil", "P.b90\r\n"}}},
        AnswerCase{"monochrome EGA",
                   Adapter::EgaMono,
                   "",
                   {},
                   "2{Enter}p{Enter}{Enter}",
                   {{"P.b53", kPictureFile}, {"disegni.fil", "P.b53\r\n"}}},
        AnswerCase{"Hercules",
                   Adapter::Herc,
                   "",
                   {},
                   "2{Enter}p{Enter}{Enter}",
                   {{"P.b70", kPictureFile}, {"disegni.fil", "P.b70\r\n"}}},
        AnswerCase{"3270 PC: driver 10 gives the digit 1",
                   Adapter::Pc3270,
                   "",
                   {},
                   "2{Enter}p{Enter}{Enter}",
                   {{"P.b10", kPictureFile}, {"disegni.fil", "P.b10\r\n"}}},
        AnswerCase{"EGA 64 KB mode 0",
                   Adapter::Ega64,
                   kEga64Lo,
                   {},
                   "2{Enter}p{Enter}{Enter}",
                   {{"P.b40", kPictureFile}, {"disegni.fil", "P.b40\r\n"}}}),
    NameByWhat());

}  // namespace

}  // namespace velmora::program
