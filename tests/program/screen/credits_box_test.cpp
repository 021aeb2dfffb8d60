// SPDX-License-Identifier: GPL-3.0-or-later
// The credits box: its frame over rows 1 to 24 and the centred lines inside.
#include <gtest/gtest.h>

#include "platform/console/crt.h"
#include "program/screen/screen_kit.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::BlankRow;
using screen_test::DumpRow;
using screen_test::DumpRows;
using screen_test::RowOf;
using screen_test::RunScripted;

// A full-width frame row: corner, 78 double bars, corner.
std::string FrameEdge(const std::string& left, const std::string& right) {
  // The box characters take three bytes each in UTF-8, so they are passed and appended as strings;
  // the finished row is 80 columns wide but longer in bytes.
  std::string row = left;
  for (int i = 0; i < 78; ++i) row += "═";
  return row + right;
}

// A row inside the frame with the given text centred on it (ASCII texts).
std::string FramedRow(const std::string& text = "") {
  // A blank row is built without asking CenterColumn for the position of an empty text.
  if (text.empty()) return RowOf({{1, "║"}, {80, "║"}});
  return RowOf({{1, "║"}, {80, "║"}, {CenterColumn(text), text}});
}

// Returns the final screen dump, from which the tests below take single rows or all 25.
std::string ShowCreditsBox(const std::string& title, const std::string& version,
                           const std::string& year) {
  return RunScripted("",
                     [&] {
                       // Row 25 is filled before the box is drawn, so the blank row expected there
                       // shows that CreditsBox clears the old screen as well as drawing rows 1 to
                       // 24.
                       GotoXY(1, 25);
                       Write("row 25 is outside the frame");
                       CreditsBox(title, version, year);
                       WaitKey();
                     })
      .final_dump;
}

TEST(CreditsBox, DrawsTheWholeTitlePage) {
  const auto rows = DumpRows(ShowCreditsBox("VELMORA", "\"demo\"", "1996"));
  // Every row starts as an empty framed one and the exceptions are then overwritten; index 9 is
  // screen row 10.
  std::vector<std::string> expected(25, FramedRow());
  expected[0] = FrameEdge("╔", "╗");
  expected[9] = FramedRow("VELMORA");
  expected[10] = FramedRow("vers. \"demo\" (1996) by Ardelio");
  expected[13] = FramedRow("Indirizzo dell'autore:");
  expected[23] = FrameEdge("╚", "╝");
  expected[24] = BlankRow();
  for (int row = 1; row <= 25; ++row) {
    if (row >= 15 && row <= 17) continue;  // the author's name and address
    EXPECT_EQ(rows[row - 1], expected[row - 1]) << "row " << row;
  }
}

TEST(CreditsBox, AuthorLinesAreCentredAndFramed) {
  const auto rows = DumpRows(ShowCreditsBox("VELMORA", "\"demo\"", "1996"));
  for (int row = 15; row <= 17; ++row) {
    const std::string& line = rows[row - 1];
    EXPECT_EQ(line.substr(0, 3), "║") << "row " << row;
    EXPECT_EQ(line.substr(line.size() - 3), "║") << "row " << row;
    // Centred: the blanks on the left and on the right differ by at most one,
    // the right margin being the wider.
    const std::string inner = line.substr(3, line.size() - 6);
    // Only one-byte blanks are counted, so the margins hold even if the text has multibyte
    // letters. A 7-column text leaves 71 of the 78 inner columns blank: 35 on the left, 36 on the
    // right.
    const auto first = inner.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << "row " << row << " is empty";
    const auto last = inner.find_last_not_of(' ');
    const auto left = static_cast<int>(first), right = static_cast<int>(inner.size() - 1 - last);
    EXPECT_TRUE(right == left || right == left + 1) << "row " << row << ": " << line;
  }
}

class CreditsTitle : public ::testing::TestWithParam<std::string> {};

TEST_P(CreditsTitle, IsCentredOnRow10WhateverItsLength) {
  const std::string title = GetParam();
  const auto dump = ShowCreditsBox(title, "1.0", "2000");
  EXPECT_EQ(DumpRow(dump, 10), FramedRow(title));
  EXPECT_EQ(DumpRow(dump, 11), FramedRow("vers. 1.0 (2000) by Ardelio"));
}

// The longest title, 77 characters, leaves a single blank between the two bars.
INSTANTIATE_TEST_SUITE_P(Lengths, CreditsTitle,
                         ::testing::Values("A", "VELMORA", "Studio delle cubiche piane",
                                           std::string(77, 'T')));

TEST(CreditsBox, VersionLineIsCutTo80Characters) {
  const std::string version(70, 'v');
  // The full text has 6 + 70 + 18 = 94 characters; the cut keeps four after the version, ending
  // the row in " (19".
  const std::string line = ("vers. " + version + " (1996) by Ardelio").substr(0, 80);
  const auto dump = ShowCreditsBox("VELMORA", version, "1996");
  // At 80 characters the line starts in column 1 and replaces both frame bars, so none are
  // expected here.
  EXPECT_EQ(DumpRow(dump, 11), RowOf({{1, line}}));
  EXPECT_EQ(DumpRow(dump, 12), FramedRow()) << "the cut line must not spill over";
}

}  // namespace

}  // namespace velmora::program
