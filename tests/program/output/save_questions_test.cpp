// SPDX-License-Identifier: GPL-3.0-or-later
// The three questions of a save as the user sees them on the graphics
// screen: each band cleared over the picture, its texts at their rows, the
// answer drawn in capitals as it is typed, and Backspace erasing the last
// character. Shown in the CGA 320 x 200 mode, whose 8 x 8 characters never
// overlap.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/graph/graph.h"
#include "support/case_name.h"
#include "support/plot_machine.h"
#include "support/save_session.h"

namespace velmora::program {

namespace {

using save_test::KeysToPlot;
using save_test::LastScreen;
using save_test::SaveSession;

const plot_test::GraphicsMode kCga320x200{vpc::Adapter::Cga, 1};
constexpr const char* kHint = "(Max 8 caratteri, senza estensione)";

// A band from row first_row TH to row last_row TH, whole screen wide, with
// its lines of text at (0, row TH).
struct Band {
  int first_row, last_row;
  std::vector<std::pair<int, std::string>> lines;
};

struct QuestionCase {
  const char* what;
  std::string save_keys;    // typed on the plot screen; the run ends waiting for a key
  std::vector<Band> bands;  // every band on the screen then
  int picture_from_row;     // below this row (in TH) the picture is as before the save
};

void PrintTo(const QuestionCase& row, std::ostream* out) { *out << row.what; }

const Band kDriveAnswered{9, 10, {{9, "Su quale drive? A"}}};
const Band kNameAnswered{11, 14, {{11, "Con che nome? "}, {12, kHint}, {13, "PIP"}}};

class SaveQuestions : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(SaveQuestions, ShowTheirBandsOverThePicture) {
  const QuestionCase& c = GetParam();
  const std::string name = CaseName(c.what);
  SaveSession session;
  ASSERT_EQ(session.Run(kCga320x200.adapter, KeysToPlot("") + c.save_keys), 0);
  const vpc::RgbImage shown = LastScreen();
  const int th = TextHeight("A");
  const int max_x = GetMaxX(), max_y = GetMaxY();

  const vpc::RgbImage expected = plot_test::ReferenceImage(kCga320x200, [&] {
    for (const Band& band : c.bands) {
      for (const auto& [row, text] : band.lines) OutTextXY(0, row * th, text);
    }
  });
  for (const Band& band : c.bands) {
    EXPECT_TRUE(plot_test::SameArea(shown, expected, 0, band.first_row * th, max_x,
                                    band.last_row * th,
                                    name + "-band" + std::to_string(band.first_row)));
  }
  // Above the first band and below the last the picture is untouched.
  const vpc::RgbImage plot = save_test::PlotScreen(kCga320x200.adapter, "");
  EXPECT_TRUE(plot_test::SameArea(shown, plot, 0, 0, max_x, 9 * th - 1, name + "-above"));
  EXPECT_TRUE(plot_test::SameArea(shown, plot, 0, c.picture_from_row * th + 1, max_x, max_y,
                                  name + "-below"));
}

INSTANTIATE_TEST_SUITE_P(
    Bands, SaveQuestions,
    ::testing::Values(
        QuestionCase{"drive question", "2", {{9, 10, {{9, "Su quale drive? "}}}}, 15},
        QuestionCase{"drive answer in capitals", "2a", {kDriveAnswered}, 15},
        QuestionCase{"backspace erases the last character", "2ab{Backspace}", {kDriveAnswered}, 15},
        QuestionCase{"backspace on an empty answer", "2{Backspace}a", {kDriveAnswered}, 15},
        QuestionCase{"name question", "2a{Enter}pip", {kDriveAnswered, kNameAnswered}, 15},
        QuestionCase{"names list question",
                     "2a{Enter}pip{Enter}lix{Backspace}",
                     {kDriveAnswered,
                      kNameAnswered,
                      {15, 18, {{15, "Nome del FILE dei nomi?"}, {16, kHint}, {17, "LI"}}}},
                     18}),
    NameByWhat());

}  // namespace

}  // namespace velmora::program
