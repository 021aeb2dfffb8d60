// The overflow notice: its three lines, the pause, and the flag cleared.
#include <gtest/gtest.h>

#include "shell/equation.h"
#include "shell/shell.h"
#include "support/scripted_screen.h"

namespace {

using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;

TEST(OverflowNotice, ShowsTheMessageAndThePause) {
  // With no key in the script, the final dump shows the notice still at its pause.
  const auto run = RunScripted("", [] {
    OverflowFlag = true;
    OverflowNotice();
  });
  EXPECT_EQ(DumpRow(run.final_dump, 10), RowOf({{36, "OVERFLOW !"}}));
  EXPECT_EQ(DumpRow(run.final_dump, 12), RowOf({{23, "Per favore, riprova con altri dati!"}}));
  EXPECT_EQ(DumpRow(run.final_dump, 20), RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}}));
  // The 30-character prompt starts at column 26, so the cursor stands just past it, at 26 + 30 =
  // 56.
  EXPECT_EQ(DumpCursor(run.final_dump), "cursor 56 20 hidden");
}

TEST(OverflowNotice, ClearsTheFlagOnlyAfterTheKey) {
  RunScripted("", [] {
    OverflowFlag = true;
    OverflowNotice();
  });
  // The flag outlives the run, so clearing it ahead of the wait would show here.
  EXPECT_TRUE(OverflowFlag) << "cleared before the key was pressed";
  // Same steps plus one key, so the key accounts for the different flag.
  const auto run = RunScripted("x", [] {
    OverflowFlag = true;
    OverflowNotice();
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(OverflowFlag);
}

}  // namespace
