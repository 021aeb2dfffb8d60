// SPDX-License-Identifier: GPL-3.0-or-later
// A graphics system that cannot start: one line on the text screen naming
// the error, and the run ends there with a non-zero exit code.
#include "program/graphics/graph_error.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::BlankRow;
using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;

struct FailureCase {
  const char* label;
  vpc::Adapter adapter;
  void (*start)();
  const char* line;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label << ": \"" << c.line << "\""; }

// No driver registered: the detected adapter's driver cannot be found.
void SetUpWithoutDrivers() { SetUpGraphics(); }

// The resolution menu's restart with a driver that the adapter cannot run.
void StartForeignDriver() {
  RegisterLinkedDrivers();
  RegisterLinkedFont();
  SetUpGraphics();
  CloseGraph();
  StartDriver(HercMono);
}

const FailureCase kFailures[] = {
    {"StartUpWithoutDrivers", vpc::Adapter::Vga, SetUpWithoutDrivers,
     "Impossibile avviare la grafica: driver grafico non trovato (errore -3)."},
    {"RestartWithAForeignDriver", vpc::Adapter::Vga, StartForeignDriver,
     "Impossibile avviare la grafica: nessuna scheda grafica trovata (errore -2)."},
};

class GraphStartFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GraphStartFailure, OneLineAndANonZeroExit) {
  const FailureCase& c = GetParam();
  bool went_on = false;
  const auto run = RunScripted(
      "",
      [&] {
        c.start();
        went_on = true;
      },
      c.adapter);
  EXPECT_EQ(run.exit_code, kGraphErrorExitCode);
  EXPECT_NE(run.exit_code, 0);
  EXPECT_FALSE(went_on);
  EXPECT_EQ(DumpRow(run.final_dump, 1), RowOf({{1, c.line}}));
  for (int row = 2; row <= 25; ++row)
    EXPECT_EQ(DumpRow(run.final_dump, row), BlankRow()) << "row " << row;
  EXPECT_EQ(DumpCursor(run.final_dump), "cursor 1 2 visible");
}

INSTANTIATE_TEST_SUITE_P(Failures, GraphStartFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.label); });

// An error left by an earlier library call is not taken for a failed start.
TEST(GraphStartFailure, EarlierErrorIsNotReported) {
  bool went_on = false;
  const auto run = RunScripted("", [&] {
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    GetGraphMode();  // before InitGraph: leaves an error
    SetUpGraphics();
    went_on = true;
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(went_on);
}

}  // namespace

}  // namespace velmora::program
