// SPDX-License-Identifier: GPL-3.0-or-later
// Key combinations as a user types them in the window, played headless with
// their key script names: Alt with a digit, Ctrl or Alt with Enter, Alt+Esc
// and Ctrl with a digit are "any other key" to every menu, field and (S/N)
// question, so the screen stays exactly as it was without them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program/shell/shell.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::RunScripted;

struct ComboCase {
  const char* where;   // what the keys before lead to
  std::string before;  // the keys up to that screen
  std::string combos;  // key combinations typed there
};

std::ostream& operator<<(std::ostream& out, const ComboCase& c) {
  return out << c.where << ": " << c.combos;
}

class ModifierKeysTest : public ::testing::TestWithParam<ComboCase> {};

TEST_P(ModifierKeysTest, AreIgnoredLikeAnyOtherKey) {
  const ComboCase& c = GetParam();
  const auto without = RunScripted(c.before, RunVelmora);
  const auto with = RunScripted(c.before + c.combos, RunVelmora);
  ASSERT_EQ(with.exit_code, 0);
  EXPECT_EQ(with.final_dump, without.final_dump);
}

const std::string kToEntry = "x";
const std::string kToQuestion = "x{Enter}{Enter}";
const std::string kToMenu = "x{Enter}{Enter}S";
const std::string kToNeighbourhood = kToMenu + "2";

INSTANTIATE_TEST_SUITE_P(
    Screens, ModifierKeysTest,
    ::testing::Values(
        // Alt+1 is not 1 (the coefficient view), Alt+3 not the ranges dialog,
        // Alt+6 and Alt+Esc do not end the program, Ctrl+Enter and Alt+Enter
        // do not open the neighbourhood dialog.
        ComboCase{"options menu", kToMenu, "{Alt+1}"},
        ComboCase{"options menu", kToMenu, "{Alt+2}"},
        ComboCase{"options menu", kToMenu, "{Alt+3}"},
        ComboCase{"options menu", kToMenu, "{Alt+4}"},
        ComboCase{"options menu", kToMenu, "{Alt+5}"},
        ComboCase{"options menu", kToMenu, "{Alt+6}"},
        ComboCase{"options menu", kToMenu, "{Alt+Esc}"},
        ComboCase{"options menu", kToMenu, "{Ctrl+Enter}"},
        ComboCase{"options menu", kToMenu, "{Alt+Enter}"},
        ComboCase{"options menu", kToMenu, "{Ctrl+2}{Ctrl+6}{Ctrl+-}{Alt+0}{Alt+-}{Alt+=}"},
        // In a number field Alt+5 Alt+7 types nothing, Ctrl+Enter confirms nothing.
        ComboCase{"coefficient field", kToEntry, "{Alt+5}{Alt+7}"},
        ComboCase{"coefficient field", kToEntry, "{Ctrl+Enter}{Alt+Enter}"},
        ComboCase{"neighbourhood field", kToNeighbourhood, "{Alt+5}{Alt+7}"},
        ComboCase{"neighbourhood field", kToNeighbourhood, "{Ctrl+Enter}"},
        // The (S/N) question takes neither as yes.
        ComboCase{"(S/N) question", kToQuestion, "{Ctrl+Enter}{Alt+Enter}{Alt+Esc}"}));

}  // namespace

}  // namespace velmora::program
