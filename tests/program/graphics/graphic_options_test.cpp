// SPDX-License-Identifier: GPL-3.0-or-later
// The "OPZIONI GRAFICHE" menu in the whole program: its screen, the keys it
// ignores, and the switch of the axis lines with its confirmation line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/graphics_settings.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using graphics_test::kToOptionsMenu;
using screen_test::BlankRow;
using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::DumpRows;
using screen_test::RowOf;
using screen_test::RunScripted;

std::vector<std::string> ExpectedMenu(bool axes_drawn) {
  std::vector<std::string> rows(25, BlankRow());
  rows[5 - 1] = RowOf({{33, "OPZIONI GRAFICHE"}});
  rows[10 - 1] = RowOf({{5, "1   cambiare la risoluzione grafica"}});
  rows[13 - 1] = RowOf({{5, axes_drawn ? "2   non disegnare gli assi cartesiani"
                                       : "2   disegnare gli assi cartesiani"}});
  rows[16 - 1] = RowOf({{5, "3   cambiare il valore del parametro \"ASPECT\""}});
  return rows;
}

TEST(GraphicOptionsMenu, LayoutAndIgnoredKeys) {
  // Esc, letters, other digits, Enter and cursor keys do nothing here.
  const auto run = RunScripted(kToOptionsMenu + "4{snap}{Esc}x40{Enter}{Up}{F1}{snap}", RunVelmora);
  ASSERT_EQ(run.snapshots.size(), 2u);
  EXPECT_EQ(DumpRows(run.snapshots[0]), ExpectedMenu(true));
  EXPECT_EQ(DumpCursor(run.snapshots[0]).substr(DumpCursor(run.snapshots[0]).rfind(' ')),
            " hidden");
  EXPECT_EQ(run.snapshots[1], run.snapshots[0]);
  EXPECT_TRUE(State().DrawAxes);
}

// Each toggle shows the state it chose, and the menu then offers the other.
TEST(GraphicOptionsMenu, AxesToggleTwiceWithItsConfirmationEachTime) {
  const auto run = RunScripted(kToOptionsMenu + "42{snap} 4{snap}2{snap} 4{snap}", RunVelmora);
  ASSERT_EQ(run.snapshots.size(), 4u);

  std::vector<std::string> first = ExpectedMenu(true);
  first[20 - 1] = RowOf({{16, "Opzione scelta: non disegnare gli assi cartesiani"}});
  first[23 - 1] = RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}});
  EXPECT_EQ(DumpRows(run.snapshots[0]), first);
  EXPECT_EQ(DumpRows(run.snapshots[1]), ExpectedMenu(false));

  std::vector<std::string> second = ExpectedMenu(false);
  second[20 - 1] = RowOf({{17, "Opzione scelta: disegnare gli assi cartesiani"}});
  second[23 - 1] = RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}});
  EXPECT_EQ(DumpRows(run.snapshots[2]), second);
  EXPECT_EQ(DumpRows(run.snapshots[3]), ExpectedMenu(true));
  EXPECT_TRUE(State().DrawAxes);
}

TEST(GraphicOptionsMenu, OneToggleLeavesTheAxesOffAndReturnsToTheOptionsMenu) {
  const auto run = RunScripted(kToOptionsMenu + "42 {snap}", RunVelmora);
  ASSERT_EQ(run.snapshots.size(), 1u);
  EXPECT_EQ(DumpRow(run.snapshots[0], 3), RowOf({{37, "OPZIONI"}}));
  EXPECT_FALSE(State().DrawAxes);
}

}  // namespace

}  // namespace velmora::program
