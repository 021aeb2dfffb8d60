// SPDX-License-Identifier: GPL-3.0-or-later
// The side menu after a save, a refused or failed save and a print: the
// picture comes back as it was, and "4=COMPLETA" is offered and obeyed
// exactly as before the command (a complete row sweep keeps it away).
#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"
#include "support/case_name.h"
#include "support/plot_machine.h"
#include "support/save_session.h"

namespace velmora::program {

namespace {

using save_test::KeysToPlot;
using save_test::LastScreen;
using save_test::SaveSession;

struct MenuCase {
  const char* what;
  std::string resolution;  // entry of the resolution menu, "" for the start-up mode
  std::string before;      // typed on the plot screen before the command
  std::string command;     // the save or print, with every answer and key it asks for
  int exit_code = 0;       // of the runs with the command (a failed save says so)
};

void PrintTo(const MenuCase& row, std::ostream* out) { *out << row.what; }

class MenuAfterCommand : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuAfterCommand, ComesBackAndKeepsCompleteAsBefore) {
  const MenuCase& c = GetParam();
  const std::string name = CaseName(c.what);
  const std::string to_plot = KeysToPlot(c.resolution);

  // The screens without the command: as the plot screen stands before it,
  // and after a complete row sweep from there.
  SaveSession plain;
  ASSERT_EQ(plain.Run(vpc::Adapter::Vga, to_plot + c.before), 0);
  const vpc::RgbImage before_command = LastScreen();
  SaveSession completed;
  ASSERT_EQ(completed.Run(vpc::Adapter::Vga, to_plot + c.before + "4"), 0);
  const vpc::RgbImage after_complete = LastScreen();
  const int w = before_command.width_px - 1, h = before_command.height_px - 1;
  if (c.before.empty()) {
    EXPECT_FALSE(plot_test::SameArea(after_complete, before_command, 0, 0, w, h,
                                     name + "-row-sweep-changes-nothing"))
        << "the row sweep should add pixels to the picture";
  }

  // The command puts the picture and the menu back as they were...
  SaveSession with_command;
  ASSERT_EQ(with_command.Run(vpc::Adapter::Vga, to_plot + c.before + c.command), c.exit_code);
  EXPECT_TRUE(plot_test::SameArea(LastScreen(), before_command, 0, 0, w, h, name + "-after"));

  // ...and key 4 afterwards does what it did before the command.
  SaveSession then_complete;
  ASSERT_EQ(then_complete.Run(vpc::Adapter::Vga, to_plot + c.before + c.command + "4"),
            c.exit_code);
  EXPECT_TRUE(
      plot_test::SameArea(LastScreen(), after_complete, 0, 0, w, h, name + "-then-complete"));
}

constexpr const char* kMcga = "2";
constexpr const char* kSave = "2A{Enter}pippo{Enter}{Enter}";

INSTANTIATE_TEST_SUITE_P(
    Commands, MenuAfterCommand,
    ::testing::Values(MenuCase{"save after the column sweep", kMcga, "", kSave},
                      MenuCase{"save with F2 after the column sweep", kMcga, "",
                               "{F2}A{Enter}pippo{Enter}{Enter}"},
                      MenuCase{"save after a row sweep stopped with Esc", kMcga, "4{during:Esc}",
                               kSave},
                      MenuCase{"save after a complete row sweep", kMcga, "4", kSave},
                      // B: has no mapping: the path message, a key, the picture back.
                      MenuCase{"save to a drive that does not exist", kMcga, "",
                               "2B{Enter}pippo{Enter}{Enter} ", vpc::kSaveFailedExit},
                      MenuCase{"save refused in VGA mode 2", "", "", "2 "},
                      MenuCase{"print after the column sweep", kMcga, "", "3"},
                      MenuCase{"print after a complete row sweep", kMcga, "4", "3"}),
    NameByWhat());

}  // namespace

}  // namespace velmora::program
