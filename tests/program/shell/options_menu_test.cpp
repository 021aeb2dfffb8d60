// SPDX-License-Identifier: GPL-3.0-or-later
// The options menu as a user meets it in the whole program: its layout, the
// keys it ignores without redrawing, the keys it answers, and the end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/video/video.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::BlankRow;
using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::DumpRows;
using screen_test::RowOf;
using screen_test::RunScripted;

// Title key, both coefficient fields kept, data confirmed: the options menu.
const std::string kToMenu = "x{Enter}{Enter}S";

struct ProgramRun {
  screen_test::ScriptedRun run;
  // Video changes counted when the run is over.
  uint64_t generation = 0;
};

ProgramRun RunProgram(const std::string& keys) {
  ProgramRun program;
  program.run = RunScripted(keys, RunVelmora);
  program.generation = vpc::Video().generation;
  return program;
}

std::vector<std::string> ExpectedMenu() {
  std::vector<std::string> rows(25, BlankRow());
  rows[3 - 1] = RowOf({{37, "OPZIONI"}});
  rows[8 - 1] = RowOf({{5, "1   vedere i coefficienti dell'equazione"}});
  rows[10 - 1] = RowOf({{5, "2   disegnare la cubica nell'intorno di un punto"}});
  rows[12 - 1] = RowOf({{5, "3   disegnare la cubica in una regione scelta"}});
  rows[13 - 1] = RowOf({{9, "con scale diverse per i due assi coordinati"}});
  rows[15 - 1] = RowOf({{5, "4   opzioni grafiche"}});
  rows[17 - 1] = RowOf({{5, "5   studiare un'altra cubica"}});
  rows[19 - 1] = RowOf({{5, "6   tornare al menu principale"}});
  return rows;
}

void ExpectMenu(const std::string& dump) {
  const auto rows = DumpRows(dump);
  const auto expected = ExpectedMenu();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rows[row - 1], expected[row - 1]) << "row " << row;
  EXPECT_EQ(DumpCursor(dump).substr(DumpCursor(dump).rfind(' ')), " hidden");
}

TEST(OptionsMenu, LayoutAsTheUserSeesIt) {
  const auto program = RunProgram(kToMenu);
  ExpectMenu(program.run.final_dump);
}

class IgnoredMenuKey : public ::testing::TestWithParam<std::string> {};

// An ignored key changes nothing on the screen: the count of video changes is
// the same as when the menu just waits.
TEST_P(IgnoredMenuKey, NeitherAnswersNorRedraws) {
  const auto waiting = RunProgram(kToMenu);
  const auto ignored = RunProgram(kToMenu + GetParam());
  ExpectMenu(ignored.run.final_dump);
  EXPECT_EQ(ignored.generation, waiting.generation) << "the menu was redrawn";
}

INSTANTIATE_TEST_SUITE_P(Keys, IgnoredMenuKey,
                         ::testing::Values("0", "7", "8", "9", "a", "Z", "s", " ", "{Backspace}",
                                           "{Up}", "{Down}", "{Left}", "{Right}", "{Home}", "{End}",
                                           "{PgUp}", "{PgDn}", "{F1}", "{F10}", "{Alt+F1}", "{Del}",
                                           "{Ins}", "{Tab}", "+", "-",
                                           "0789aZ {Backspace}{Up}{F1}"));

TEST(OptionsMenu, RedrawIsObservable) {
  // The same measure does see a redraw: option 1 and back.
  const auto waiting = RunProgram(kToMenu);
  const auto viewed = RunProgram(kToMenu + "1x");
  ExpectMenu(viewed.run.final_dump);
  EXPECT_GT(viewed.generation, waiting.generation);
}

TEST(OptionsMenu, Option1ShowsTheCoefficientsUntilAKeyIsPressed) {
  const auto program = RunProgram("x7{Enter}{Enter}S1");
  EXPECT_EQ(DumpRow(program.run.final_dump, 1), RowOf({{27, "COEFFICIENTI DELL' EQUAZIONE"}}));
  EXPECT_EQ(DumpRow(program.run.final_dump, 3),
            RowOf({{1, "Coefficiente di x  : 1"}, {41, "Coefficiente di y  : 7"}}));
  EXPECT_EQ(DumpRow(program.run.final_dump, 19), RowOf({{1, "Termine noto : 0.1076"}}));
  EXPECT_EQ(DumpRow(program.run.final_dump, 25), RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}}));
}

TEST(OptionsMenu, EnterBehavesLike2) {
  const auto waiting = RunProgram(kToMenu);
  const auto two = RunProgram(kToMenu + "2");
  const auto enter = RunProgram(kToMenu + "{Enter}");
  EXPECT_EQ(enter.run.final_dump, two.run.final_dump);
  EXPECT_EQ(enter.generation, two.generation);
  EXPECT_GT(two.generation, waiting.generation) << "2 must be answered";
}

class AnsweredMenuKey : public ::testing::TestWithParam<std::string> {};

// Options 2, 3 and 4 are answered (the menu is drawn again afterwards); 2,
// Enter and 3 go through their region dialog and the plot screen, left with 1.
TEST_P(AnsweredMenuKey, IsAcceptedAndTheMenuComesBack) {
  const auto waiting = RunProgram(kToMenu);
  const auto answered = RunProgram(kToMenu + GetParam());
  ExpectMenu(answered.run.final_dump);
  EXPECT_GT(answered.generation, waiting.generation);
}

// "2" and Enter draw the default neighbourhood, "3" the default ranges (then 1 leaves
// the plot screen); "4" opens the graphic options, where "2 " switches the axes and
// passes the pause.
INSTANTIATE_TEST_SUITE_P(Keys, AnsweredMenuKey,
                         ::testing::Values("2{Enter}{Enter}{Enter}S1",
                                           "3{Enter}{Enter}{Enter}{Enter}S1", "42 ",
                                           "{Enter}{Enter}{Enter}{Enter}S1"));

TEST(OptionsMenu, Option5GoesBackToCoefficientEntryWithTheCurrentValues) {
  const auto program = RunProgram("x7{Enter}-3{Enter}S5");
  const std::string& dump = program.run.final_dump;
  EXPECT_EQ(DumpRow(dump, 1), RowOf({{27, "COEFFICIENTI DELL' EQUAZIONE"}}));
  EXPECT_EQ(DumpRow(dump, 3),
            RowOf({{1, "Coefficiente di x  : 1"}, {41, "Coefficiente di y  : "}}));
  const std::string message = "Ultimo valore valido inserito: 7";
  EXPECT_EQ(DumpRow(dump, 25), RowOf({{25, message}}));
  EXPECT_EQ(DumpCursor(dump), "cursor 62 3 visible");

  const auto second_pass = RunProgram("x7{Enter}-3{Enter}S5{Enter}");
  EXPECT_EQ(DumpRow(second_pass.run.final_dump, 25),
            RowOf({{24, "Ultimo valore valido inserito: -3"}}));
}

class EndingKey : public ::testing::TestWithParam<std::string> {};

// 6 and Esc end the program: text screen cleared, cursor visible, exit code 0.
TEST_P(EndingKey, EndsTheProgramCleanly) {
  bool returned = false;
  bool quit = false;
  const auto run = RunScripted(kToMenu + GetParam(), [&] {
    RunVelmora();
    returned = true;
    quit = State().QuitFlag;
  });
  EXPECT_TRUE(returned);
  EXPECT_TRUE(quit);
  EXPECT_EQ(run.exit_code, 0);
  for (const std::string& row : DumpRows(run.final_dump)) EXPECT_EQ(row, BlankRow());
  EXPECT_EQ(DumpCursor(run.final_dump), "cursor 1 1 visible");
}

INSTANTIATE_TEST_SUITE_P(Keys, EndingKey,
                         ::testing::Values("6", "{Esc}", "5{Enter}{Enter}S6",
                                           "1x2{Enter}{Enter}{Enter}S{Esc}{Esc}"));

TEST(OptionsMenu, EndsOnlyFromTheMenu) {
  // Esc on the coefficient screen does not end the program.
  bool returned = false;
  RunScripted("x{Esc}{Enter}{Enter}{Esc}", [&] {
    RunVelmora();
    returned = true;
  });
  EXPECT_FALSE(returned);
}

}  // namespace

}  // namespace velmora::program
