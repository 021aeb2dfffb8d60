// SPDX-License-Identifier: GPL-3.0-or-later
// The overflow notice: its three lines, the pause, and the flag cleared.
#include <gtest/gtest.h>

#include "platform/console/crt.h"
#include "platform/graph/graph.h"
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

// The notice comes after the plot frame has entered graphics mode.
void EnterGraphicsMode() {
  // Registration comes before InitGraph so that the driver linked into the program is already
  // known when graphics start.
  RegisterBGIdriver(&LinkedEgaVgaDriver);
  int16_t driver = VGA, mode = 2;
  InitGraph(driver, mode, "");
}

TEST(OverflowNotice, ShowsTheMessageAndThePauseOnAnEmptyTextScreen) {
  const auto run = RunScripted("", [] {
    // This text gives the notice something to remove: row 1 is among the rows that must be blank
    // afterwards.
    GotoXY(1, 1);
    Write("text before the plot");
    EnterGraphicsMode();
    State().OverflowFlag = true;
    OverflowNotice();
  });
  // The script holds no keys, so the dump shows the screen as it stood while the notice waited.
  const auto rows = DumpRows(run.final_dump);
  for (int row = 1; row <= 25; ++row) {
    if (row != 10 && row != 12 && row != 20) {
      EXPECT_EQ(rows[row - 1], BlankRow()) << "row " << row;
    }
  }
  EXPECT_EQ(DumpRow(run.final_dump, 10), RowOf({{36, "OVERFLOW !"}}));
  EXPECT_EQ(DumpRow(run.final_dump, 12), RowOf({{23, "Per favore, riprova con altri dati!"}}));
  EXPECT_EQ(DumpRow(run.final_dump, 20), RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}}));
  // The pause text starts at column 26 and has 30 characters, so the cursor rests at 26 + 30 = 56.
  EXPECT_EQ(DumpCursor(run.final_dump), "cursor 56 20 hidden");
}

TEST(OverflowNotice, ClearsTheFlagOnlyAfterTheKey) {
  RunScripted("", [] {
    State().OverflowFlag = true;
    OverflowNotice();
  });
  // With no key to read, the run stops inside the notice. The state outlives the run, so a flag
  // that is still set proves the clearing comes after the wait.
  EXPECT_TRUE(State().OverflowFlag) << "cleared before the key was pressed";
  const auto run = RunScripted("x", [] {
    State().OverflowFlag = true;
    OverflowNotice();
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(State().OverflowFlag);
}

}  // namespace

}  // namespace velmora::program
