// SPDX-License-Identifier: GPL-3.0-or-later
// Centring, centred lines, the pause line, cursor visibility, print screen
// and the start-up colours, observed on the headless machine's screen.
#include "program/screen/screen_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/console/crt.h"
#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/machine.h"
#include "platform/video/video.h"
#include "support/headless_run.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::BlankRow;
using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;

// Runs small bodies on a scripted headless machine and compares the dumped rows, the cursor line
// or the video state with literal expectations. Two parameter tables cover the centring rule and
// the centred line; the other tests are single scenarios. Where a body ends in a key wait and the
// script has no keys left, the run stops there and final_dump holds the screen as it stood, while
// {snap} records an earlier moment. The print test configures a machine of its own and compares
// images instead of text.
struct CenterRow {
  std::string text;
  int column;
};

// Failure messages give the length alone, since the texts run up to 200 repeated characters and
// the expected column follows from the length.
void PrintTo(const CenterRow& row, std::ostream* out) { *out << "length " << row.text.size(); }

class CenterColumnRule : public ::testing::TestWithParam<CenterRow> {};

TEST_P(CenterColumnRule, GivesTheStartColumn) {
  EXPECT_EQ(CenterColumn(GetParam().text), GetParam().column)
      << "length " << GetParam().text.size();
}

// The start column is 41 minus half the length, odd lengths rounded up, and never below 1. OPZIONI
// has 7 characters, so 41 - 4 = 37; 78 characters give 41 - 39 = 2; 81 would give 0 and is held at
// 1.
INSTANTIATE_TEST_SUITE_P(
    Lengths, CenterColumnRule,
    ::testing::Values(CenterRow{"", 41}, CenterRow{"x", 40}, CenterRow{"xy", 40},
                      CenterRow{"OPZIONI", 37}, CenterRow{"PER CONTINUARE, PREMI UN TASTO", 26},
                      CenterRow{std::string(78, 'x'), 2}, CenterRow{std::string(79, 'x'), 1},
                      CenterRow{std::string(80, 'x'), 1}, CenterRow{std::string(81, 'x'), 1},
                      CenterRow{std::string(200, 'x'), 1}));

// A marker on row 1 shows whether the screen scrolled.
void MarkFirstRow() {
  GotoXY(1, 1);
  Write("marker");
}

struct CenteredLineRow {
  int row;
  std::string text;
  std::string expected_row;  // what the row shows afterwards
  // Compared as a prefix of the cursor line: the closing space keeps row 4 from matching 40, and
  // the visibility word after it is not checked.
  std::string expected_cursor;
};

void PrintTo(const CenteredLineRow& row, std::ostream* out) {
  *out << "row " << row.row << ", length " << row.text.size();
}

class WriteCenteredLine : public ::testing::TestWithParam<CenteredLineRow> {};

TEST_P(WriteCenteredLine, WritesCentredAndEndsTheLineBelowRow25) {
  const CenteredLineRow& row = GetParam();
  const auto run = RunScripted("", [&] {
    MarkFirstRow();
    WriteCentered(static_cast<uint8_t>(row.row), row.text);
    WaitKey();
  });
  EXPECT_EQ(DumpRow(run.final_dump, 1), RowOf({{1, "marker"}})) << "scrolled";
  EXPECT_EQ(DumpRow(run.final_dump, row.row), row.expected_row);
  EXPECT_EQ(DumpCursor(run.final_dump).substr(0, row.expected_cursor.size()), row.expected_cursor);
}

// Above row 25 the cursor ends at column 1 of the next row. On row 25 it stays behind the text:
// abc from column 39 leaves it at 42, and a full 80 characters leave it at 80, since going further
// would wrap and scroll the marker away.
INSTANTIATE_TEST_SUITE_P(
    Rows, WriteCenteredLine,
    ::testing::Values(
        CenteredLineRow{3, "OPZIONI", RowOf({{37, "OPZIONI"}}), "cursor 1 4 "},
        CenteredLineRow{24, "abc", RowOf({{39, "abc"}}), "cursor 1 25 "},
        CenteredLineRow{25, "abc", RowOf({{39, "abc"}}), "cursor 42 25 "},
        CenteredLineRow{25, "PER CONTINUARE, PREMI UN TASTO",
                        RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}}), "cursor 56 25 "},
        CenteredLineRow{10, std::string(80, 'a'), std::string(80, 'a'), "cursor 1 11 "},
        CenteredLineRow{10, std::string(80, 'b') + "c", std::string(80, 'b'), "cursor 1 11 "},
        CenteredLineRow{25, std::string(80, 'd'), std::string(80, 'd'), "cursor 80 25 "},
        CenteredLineRow{25, std::string(81, 'e'), std::string(80, 'e'), "cursor 80 25 "},
        CenteredLineRow{25, "", BlankRow(), "cursor 41 25 "}));

TEST(WriteCentered, TextCutTo80DoesNotSpillIntoTheNextRow) {
  const auto run = RunScripted("", [] {
    // The 80 letters b fill row 10 completely, so without the cut the tail cdef would land on row
    // 11.
    WriteCentered(10, std::string(80, 'b') + "cdef");
    WaitKey();
  });
  EXPECT_EQ(DumpRow(run.final_dump, 11), BlankRow());
}

TEST(PressAnyKeyAt, WritesThePromptOnRow25WithoutScrollingAndWaitsForOneKey) {
  KeyCode next = 255;
  // The snapshot is taken while the pause waits, a ends the pause, and b must still be queued for
  // ReadKeyCode; a pause taking two keys would swallow it.
  const auto run = RunScripted("{snap}ab", [&] {
    MarkFirstRow();
    PressAnyKeyAt(25);
    next = ReadKeyCode();
  });
  ASSERT_EQ(run.snapshots.size(), 1u);
  const std::string& shown = run.snapshots[0];
  EXPECT_EQ(DumpRow(shown, 1), RowOf({{1, "marker"}}));
  EXPECT_EQ(DumpRow(shown, 25), RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}}));
  EXPECT_EQ(DumpCursor(shown).substr(0, 13), "cursor 56 25 ");
  EXPECT_EQ(next, KeyB) << "the pause must take exactly one key";
}

TEST(PressAnyKeyAt, WritesOnTheGivenRow) {
  const auto run = RunScripted("", [] { PressAnyKeyAt(20); });
  EXPECT_EQ(DumpRow(run.final_dump, 20), RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}}));
  EXPECT_EQ(DumpRow(run.final_dump, 21), BlankRow());
}

TEST(SetCursorVisible, ShowsTheUnderlineOrHidesTheCursor) {
  uint16_t hidden_shape = 0, shown_shape = 0;
  bool hidden_visible = true, shown_visible = false;
  RunScripted("", [&] {
    SetCursorVisible(false);
    hidden_shape = vpc::Video().cursor_shape;
    hidden_visible = vpc::Video().CursorVisible();
    SetCursorVisible(true);
    shown_shape = vpc::Video().cursor_shape;
    shown_visible = vpc::Video().CursorVisible();
  });
  EXPECT_EQ(hidden_shape, 0x2000);
  EXPECT_FALSE(hidden_visible);
  EXPECT_EQ(shown_shape, 0x0607);
  EXPECT_TRUE(shown_visible);
}

TEST(SetCursorVisible, ShowsInTheTextDump) {
  const auto run = RunScripted("{snap}x{snap}", [] {
    SetCursorVisible(false);
    WaitKey();
    SetCursorVisible(true);
    WaitKey();
  });
  ASSERT_EQ(run.snapshots.size(), 2u);
  EXPECT_EQ(DumpCursor(run.snapshots[0]), "cursor 1 1 hidden");
  EXPECT_EQ(DumpCursor(run.snapshots[1]), "cursor 1 1 visible");
}

TEST(InitScreenKit, WritesWhiteOnBlack) {
  uint8_t attr = 0;
  RunScripted("", [&] {
    // Other colours are set first, so the test fails if InitScreenKit leaves them alone. ClrScr
    // homes the cursor, which puts the A in cell (1, 1), where the attribute is read.
    TextColor(1);
    TextBackground(4);
    InitScreenKit();
    ClrScr();
    Write("A");
    attr = vpc::Video().Cell(1, 1).attr;
  });
  EXPECT_EQ(attr, 0x0F);
}

// The printer is a small script that keeps a copy of what it was handed; the
// print file itself goes to the current directory, a fresh one here.
TEST(PrintScreen, HandsTheScreenToThePrinter) {
  const testing_vpc::TempWorkDir directory;
  const std::filesystem::path printer = std::filesystem::path(directory.path()) / "printer.sh";
  const std::filesystem::path printed = std::filesystem::path(directory.path()) / "printed.png";
  {
    // The enclosing block closes the stream, so the script is fully written before it is made
    // executable and run.
    std::ofstream script(printer);
    script << "#!/bin/sh\ncp \"$1\" '" << printed.string() << "'\n";
  }
  std::filesystem::permissions(printer, std::filesystem::perms::owner_all);

  vpc::MachineConfig config;
  config.headless = true;
  config.print_command = printer.string();
  vpc::RgbImage shown;
  const int exit_code = vpc::RunMachine(config, [&] {
    Write("printed text");
    // Rendered before PrintScreen from the same video state, so the image handed to the printer
    // must equal it pixel for pixel.
    shown = vpc::RenderScreen(vpc::Video());
    PrintScreen();
  });
  EXPECT_EQ(exit_code, 0);
  std::string error;
  const auto handed = vpc::ReadPng(printed.string(), error);
  ASSERT_TRUE(handed) << error;
  EXPECT_EQ(*handed, shown);
}

}  // namespace

}  // namespace velmora::program
