// SPDX-License-Identifier: GPL-3.0-or-later
// Line input through scripted keys: echo, Backspace, Esc, the 126-character
// limit, ignored cursor and function keys, and the line end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/console/crt.h"
#include "platform/video/video.h"
#include "support/headless_run.h"

namespace {

using testing_vpc::RunHeadless;
using testing_vpc::ScreenRow;

struct LineCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  // Names in braces are single keys or combinations; other characters are typed as they stand.
  std::string keys;
  std::string line;       // what ReadLn returns
  std::string row_shown;  // row 5 afterwards (the field starts at column 11)
};

std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.keys; }

class ReadLnTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLnTest, ReturnsAndShows) {
  const LineCase& c = GetParam();
  // Differs from every expected line, so the cases that expect an empty line cannot pass without a
  // real result.
  std::string line = "(not read)";
  ASSERT_EQ(RunHeadless(c.keys,
                        [&] {
                          GotoXY(1, 5);
                          Write("Valore:   ");
                          line = ReadLn();
                        }),
            0);
  EXPECT_EQ(line, c.line);
  // ScreenRow drops trailing blanks, so the expected row must too. The loop stops at the colon of
  // the prompt at the latest.
  std::string shown = "Valore:   " + c.row_shown;
  while (shown.back() == ' ') shown.pop_back();
  EXPECT_EQ(ScreenRow(5), shown);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 6);
}

// The returned line holds PC characters, é being 0x82 in code page 437, while the screen row is
// compared as UTF-8. An ignored extended key must lose both its characters, the 0 and the scan
// code: the 83 of Delete would otherwise enter the line as "S".
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLnTest,
    ::testing::Values(LineCase{"Plain", "12.5{Enter}", "12.5", "12.5"},
                      LineCase{"Empty", "{Enter}", "", ""},
                      LineCase{"Blanks", "  {Enter}", "  ", ""},
                      LineCase{"AccentedEcho", "perché{Enter}", "perch\x82", "perché"},
                      LineCase{"Backspace", "123{Backspace}4{Enter}", "124", "124"},
                      LineCase{"BackspaceOnEmptyLine", "{Backspace}{Backspace}7{Enter}", "7", "7"},
                      LineCase{"EscClearsAll", "-3e{Esc}8{Enter}", "8", "8"},
                      LineCase{"EscThenEnter", "999{Esc}{Enter}", "", ""},
                      LineCase{"CursorAndFunctionKeysIgnored",
                               "1{Left}{Home}{F1}{Del}{Alt+X}{Ctrl+F2}2{Enter}", "12", "12"},
                      LineCase{"ControlCharactersIgnored", "1{Tab}2{Enter}", "12", "12"}),
    [](const auto& info) { return std::string(info.param.name); });

// Of 130 keys the last 4 are dropped, not stored up: Backspace takes the 126th "a" and "b" fills
// its place. The echo is 80 characters on row 3 and 46 on row 4, so Enter ends on row 5.
TEST(ReadLnLimitTest, TakesAtMost126CharactersAndWrapsTheEcho) {
  std::string line;
  const std::string keys = std::string(130, 'a') + "{Backspace}b{Enter}";
  ASSERT_EQ(RunHeadless(keys,
                        [&] {
                          GotoXY(1, 3);
                          line = ReadLn();
                        }),
            0);
  EXPECT_EQ(line, std::string(125, 'a') + "b");
  EXPECT_EQ(ScreenRow(3), std::string(80, 'a'));
  EXPECT_EQ(ScreenRow(4), std::string(45, 'a') + "b");
  EXPECT_EQ(WhereY(), 5);
}

// From column 71, 10 characters fit on row 3 and the other 80 fill row 4 to its last column. Esc
// must go back over the row border to column 71, where "ok" then starts.
TEST(ReadLnLimitTest, EscErasesAWrappedLineOnBothRows) {
  std::string line;
  ASSERT_EQ(RunHeadless(std::string(90, 'z') + "{Esc}ok{Enter}",
                        [&] {
                          GotoXY(71, 3);
                          line = ReadLn();
                        }),
            0);
  EXPECT_EQ(line, "ok");
  EXPECT_EQ(ScreenRow(3), std::string(70, ' ') + "ok");
  EXPECT_EQ(ScreenRow(4), "");
}

// The line end after "42" pushes "top" off the screen and the typed text up to row 24.
TEST(ReadLnLimitTest, EnterOnRow25ScrollsTheScreen) {
  std::string line;
  ASSERT_EQ(RunHeadless("42{Enter}",
                        [&] {
                          GotoXY(1, 1);
                          Write("top");
                          GotoXY(1, 25);
                          line = ReadLn();
                        }),
            0);
  EXPECT_EQ(line, "42");
  EXPECT_EQ(ScreenRow(1), "");
  EXPECT_EQ(ScreenRow(24), "42");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
}

// Four characters fill columns 77 to 80 and the fifth scrolls the screen. The first Backspace
// erases column 1 of row 25, the second column 80 of row 24, where the field has moved.
TEST(ReadLnLimitTest, BackspaceAfterTheEchoScrolledErasesTheRightCell) {
  std::string line;
  ASSERT_EQ(RunHeadless(std::string(5, 'q') + "{Backspace}{Backspace}{Enter}",
                        [&] {
                          GotoXY(77, 25);
                          line = ReadLn();
                        }),
            0);
  // The echo scrolled the field up to row 24; erasing went back onto it, so
  // the line end needs no second scroll.
  EXPECT_EQ(line, "qqq");
  EXPECT_EQ(ScreenRow(24), std::string(76, ' ') + "qqq");
  EXPECT_EQ(ScreenRow(25), "");
  EXPECT_EQ(WhereY(), 25);
}

TEST(ReadLnPendingTest, ScanCodeLeftByReadKeyIsDiscardedFirst) {
  // Not 0, so the check below proves that ReadKey delivered the 0.
  unsigned char first = 0xFF;
  std::string line;
  // The Delete key delivers 0 and 83 ("S"); only the 0 is read before ReadLn.
  ASSERT_EQ(RunHeadless("{Del}7{Enter}",
                        [&] {
                          first = ReadKey();
                          line = ReadLn();
                        }),
            0);
  EXPECT_EQ(first, 0);
  // Had the scan code stayed in the keyboard, the line would be "S7".
  EXPECT_EQ(line, "7");
}

// The typed "S" equals Delete's scan code, so discarding must depend on a 0 read just before, not
// on the character. The two ReadKey calls take "x" and its Enter, which would otherwise end the
// line at once.
TEST(ReadLnPendingTest, NothingIsDiscardedWithoutAPendingScanCode) {
  std::string line;
  ASSERT_EQ(RunHeadless("x{Enter}S{Enter}",
                        [&] {
                          ReadKey();
                          ReadKey();
                          line = ReadLn();
                        }),
            0);
  EXPECT_EQ(line, "S");
}

}  // namespace
