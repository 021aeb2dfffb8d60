// SPDX-License-Identifier: GPL-3.0-or-later
// The text console as the system meets it: writing, wrapping at column 80,
// scrolling at the end of row 25, clearing, cursor moves and colours.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/console/crt.h"
#include "platform/video/video.h"
#include "support/headless_run.h"

namespace {

using testing_vpc::RunHeadless;
using testing_vpc::ScreenRow;

// Runs console calls on a freshly reset machine.
void OnConsole(const std::function<void()>& calls) { ASSERT_EQ(RunHeadless("", calls), 0); }

// The screen state outlives the run, so the checks read what RunHeadless left behind. The empty
// run makes this the state after reset alone; ASSERT in the loop stops at the first wrong cell
// instead of reporting up to 2000.
TEST(ConsoleTest, PowerOnScreenIsBlankLightGreyWithCursorHome) {
  OnConsole([] {});
  const vpc::VideoState& video = vpc::Video();
  for (const vpc::TextCell& cell : video.cells) {
    ASSERT_EQ(cell.ch, ' ');
    ASSERT_EQ(cell.attr, 0x07);
  }
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  EXPECT_TRUE(video.CursorVisible());
}

TEST(ConsoleTest, WriteLeavesTheCursorAfterTheText) {
  OnConsole([] {
    GotoXY(10, 4);
    Write("abc");
  });
  // ScreenRow leaves out trailing blanks, so only the nine blanks before column 10 are expected.
  // Three characters from column 10 put the cursor at 13.
  EXPECT_EQ(ScreenRow(4), std::string(9, ' ') + "abc");
  EXPECT_EQ(WhereX(), 13);
  EXPECT_EQ(WhereY(), 4);
}

// One write from a known position. Columns and rows count from 1, as in GotoXY and WhereX.
struct WrapCase {
  int start_col, start_row, length;
  bool then_writeln;
  int end_col, end_row;
  int scrolled_rows;
};

std::ostream& operator<<(std::ostream& out, const WrapCase& c) {
  return out << c.length << " chars at (" << c.start_col << "," << c.start_row << ")"
             << (c.then_writeln ? " with line end" : "");
}

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

// Each row is labelled with its own number first, so the label that ends up in row 1 tells how far
// the screen scrolled. That works because the cases write at row 5 or below and leave the labels
// that reach row 1 untouched.
TEST_P(WrapTest, CursorEndsHereAndScreenScrollsSoMuch) {
  const WrapCase c = GetParam();
  OnConsole([&] {
    for (int row = 1; row <= vpc::kTextRows; ++row) {
      GotoXY(1, row);
      Write("row" + std::to_string(row));
    }
    GotoXY(c.start_col, c.start_row);
    const std::string text(c.length, 'x');
    if (c.then_writeln) {
      WriteLn(text);
    } else {
      Write(text);
    }
  });
  EXPECT_EQ(WhereX(), c.end_col);
  EXPECT_EQ(WhereY(), c.end_row);
  // Row 1 shows what was row 1 + scrolled_rows before.
  EXPECT_EQ(ScreenRow(1), "row" + std::to_string(1 + c.scrolled_rows));
}

// A character in column 80 leaves the cursor there, and the wrap happens only when another one
// follows. So 79 and 80 characters from column 1 both end at column 80. The 170 characters from
// row 25 split into 80 + 80 + 10: two wraps, two scrolls, and the cursor at column 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    ::testing::Values(WrapCase{1, 5, 79, false, 80, 5, 0},  // up to column 79
                      WrapCase{1, 5, 80, false, 80, 5, 0},  // the cursor waits in column 80
                      WrapCase{1, 5, 81, false, 2, 6, 0},   // until the next character
                      WrapCase{1, 5, 80, true, 1, 6, 0},    // a full row then a line end
                      WrapCase{41, 5, 50, false, 11, 6, 0}, WrapCase{1, 24, 80, false, 80, 24, 0},
                      WrapCase{26, 25, 30, false, 56, 25, 0},  // row 25, no line end: no scroll
                      WrapCase{1, 25, 79, false, 80, 25, 0},
                      WrapCase{1, 25, 80, false, 80, 25, 0},  // a full row 25 does not scroll
                      WrapCase{1, 25, 81, false, 2, 25, 1},   // passes the end of row 25
                      WrapCase{1, 25, 3, true, 1, 25, 1}, WrapCase{1, 25, 170, false, 11, 25, 2},
                      WrapCase{1, 24, 0, true, 1, 25, 0}));

TEST(ConsoleTest, ScrollMovesEveryRowUpAndBlanksTheLastInTheCurrentColours) {
  OnConsole([] {
    for (int row = 1; row <= vpc::kTextRows; ++row) {
      GotoXY(1, row);
      Write("line " + std::to_string(row));
    }
    TextColor(14);
    TextBackground(1);
    GotoXY(1, 25);
    WriteLn("last");
  });
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(ScreenRow(row), "line " + std::to_string(row + 1));
  EXPECT_EQ(ScreenRow(24), "last 25");
  EXPECT_EQ(ScreenRow(25), "");
  EXPECT_EQ(vpc::Video().Cell(1, 24).attr, 0x1E);  // written in the new colours
  EXPECT_EQ(vpc::Video().Cell(6, 24).attr, 0x07);  // old text keeps its colours
  // The blank row takes the colours current at the scroll: background 1 * 16 + text 14 = 0x1E, out
  // to column 80.
  EXPECT_EQ(vpc::Video().Cell(80, 25).attr, 0x1E);
}

TEST(ConsoleTest, ClrEolBlanksFromTheCursorWithoutMovingIt) {
  OnConsole([] {
    GotoXY(1, 3);
    // Fills the row exactly; the cursor stays in row 3, so nothing spills into row 4.
    Write(std::string(80, '#'));
    TextBackground(4);
    GotoXY(30, 3);
    ClrEol();
  });
  EXPECT_EQ(ScreenRow(3), std::string(29, '#'));
  EXPECT_EQ(WhereX(), 30);
  EXPECT_EQ(WhereY(), 3);
  EXPECT_EQ(vpc::Video().Cell(29, 3).attr, 0x07);
  // Background 4 with the text colour 7 still set from reset gives 0x47. Column 29, just left of
  // the cursor, must keep 0x07.
  EXPECT_EQ(vpc::Video().Cell(30, 3).attr, 0x47);
  EXPECT_EQ(vpc::Video().Cell(80, 3).attr, 0x47);
  EXPECT_EQ(ScreenRow(2), "");
}

TEST(ConsoleTest, ClrScrFillsWithTheBackgroundAndHomesTheCursor) {
  OnConsole([] {
    Write("text");
    TextColor(15);
    TextBackground(2);
    // Moves away from the top left corner, so that the homing done by ClrScr shows.
    GotoXY(40, 12);
    ClrScr();
  });
  for (const vpc::TextCell& cell : vpc::Video().cells) {
    ASSERT_EQ(cell.ch, ' ');
    ASSERT_EQ(cell.attr, 0x2F);
  }
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

// The attribute is background * 16 + text colour: 9 on 4 gives 0x49.
struct ColourCase {
  int text_color, background;
  uint8_t attr;
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) {
  return out << "colour " << c.text_color << " on " << c.background;
}

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, AttributeOfWrittenText) {
  OnConsole([] {
    TextColor(GetParam().text_color);
    TextBackground(GetParam().background);
    Write("A");
  });
  EXPECT_EQ(vpc::Video().Cell(1, 1).attr, GetParam().attr);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourTest,
                         ::testing::Values(ColourCase{15, 0, 0x0F}, ColourCase{7, 0, 0x07},
                                           ColourCase{0, 7, 0x70}, ColourCase{14, 1, 0x1E},
                                           ColourCase{9, 4, 0x49}));

// Each bad call has one coordinate just past a limit and one valid. The valid one must not be
// applied either, so both stay at 5 and 6.
TEST(ConsoleTest, GotoXYOutsideTheScreenIsIgnored) {
  OnConsole([] {
    GotoXY(5, 6);
    GotoXY(0, 3);
    GotoXY(81, 3);
    GotoXY(3, 0);
    GotoXY(3, 26);
  });
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(WhereY(), 6);
}

TEST(ConsoleTest, EveryVisibleChangeBumpsTheGeneration) {
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"Write", [] { Write("x"); }}, {"WriteLn", [] { WriteLn(); }},   {"ClrScr", [] { ClrScr(); }},
      {"ClrEol", [] { ClrEol(); }},  {"GotoXY", [] { GotoXY(3, 3); }},
  };
  // No structured binding here: clang 14 does not let a lambda capture one.
  for (const auto& change : changes) {
    uint64_t before = 0, after = 0;
    OnConsole([&] {
      // Read inside the run, after the reset, so that only the change itself can raise the number.
      // The clearing calls must raise it even on a screen that is already blank.
      before = vpc::Video().generation;
      change.second();
      after = vpc::Video().generation;
    });
    EXPECT_GT(after, before) << change.first;
  }
}

TEST(ConsoleTest, PowerOnResetClearsWhatAnEarlierRunLeft) {
  OnConsole([] {
    TextColor(12);
    GotoXY(9, 9);
    Write("old");
  });
  // Sets neither position nor colour: the "n" lands in cell (1, 1) with 0x07 only if the reset
  // undid both.
  OnConsole([] { Write("n"); });
  EXPECT_EQ(ScreenRow(9), "");
  EXPECT_EQ(vpc::Video().Cell(1, 1).attr, 0x07);
}

}  // namespace
