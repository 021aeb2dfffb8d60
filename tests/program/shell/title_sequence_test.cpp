// SPDX-License-Identifier: GPL-3.0-or-later
// The title sequence: the credits page with its prompt, the defaults loaded
// before the first key, and the coefficient entry right after it.
#include <gtest/gtest.h>

#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;

// Runs the whole program on very short key scripts and looks at what is left where the keys run
// out. With no keys it stops on the credits page, and with one key it reaches the coefficient
// entry. The program state can still be read after a run, which lets the defaults be checked as
// well as the screen.
TEST(TitleSequence, ShowsTheCreditsPageAndWaitsForAKey) {
  const auto run = RunScripted("", RunVelmora);
  const std::string& dump = run.final_dump;
  EXPECT_EQ(DumpRow(dump, 10), RowOf({{1, "║"}, {37, "VELMORA"}, {80, "║"}}));
  EXPECT_EQ(DumpRow(dump, 11),
            RowOf({{1, "║"}, {26, "vers. \"demo\" (1996) by Ardelio"}, {80, "║"}}));
  EXPECT_EQ(DumpRow(dump, 22), RowOf({{1, "║"}, {27, "Premi un tasto per iniziare"}, {80, "║"}}));
  // The corner character takes three bytes in UTF-8, so three bytes are compared for one screen
  // column.
  EXPECT_EQ(DumpRow(dump, 24).substr(0, 3), "╚");
  EXPECT_EQ(DumpCursor(dump), "cursor 1 23 hidden");
}

TEST(TitleSequence, LoadsTheDefaultsBeforeTheFirstKey) {
  const auto run = RunScripted("", [] {
    // These values differ from the defaults and are set just before the program starts. Since no
    // key is ever supplied, only code that runs ahead of the first wait can have replaced them.
    State().Equation.Y3 = 99;
    State().QuitFlag = true;
    State().NamesFileBase = "altro";
    RunVelmora();
  });
  EXPECT_EQ(State().Equation.Y3, Real(-1));
  EXPECT_EQ(State().Equation.Const, Real(0.1076));
  EXPECT_FALSE(State().QuitFlag);
  EXPECT_EQ(State().NamesFileBase, "disegni");
}

TEST(TitleSequence, AnyKeyLeadsToTheCoefficientEntry) {
  for (const char* key : {"x", "{Enter}", "{Esc}"}) {
    const auto run = RunScripted(key, RunVelmora);
    EXPECT_EQ(DumpRow(run.final_dump, 1), RowOf({{27, "COEFFICIENTI DELL' EQUAZIONE"}})) << key;
    // The label "Coefficiente di y  : " starts at column 41 and has 21 characters, so the input
    // field begins at 41 + 21 = 62.
    EXPECT_EQ(DumpCursor(run.final_dump), "cursor 62 3 visible") << key;
  }
}

}  // namespace

}  // namespace velmora::program
