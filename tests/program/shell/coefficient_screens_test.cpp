// SPDX-License-Identifier: GPL-3.0-or-later
// The coefficient entry and view screens, cell by cell against their layout:
// labels, value columns, exponent digits, the fields of y^3 and the constant
// term, the (S/N) question, rebuilding on N, and the view's pause line.
#include "program/shell/coefficient_screens.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/video/video.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"
#include "support/case_name.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::BlankRow;
using screen_test::DumpCursor;
using screen_test::DumpRows;
using screen_test::Piece;
using screen_test::RowOf;
using screen_test::RunScripted;

// Drives the coefficient screens with scripted keys and compares all 25 rows with a screen built
// from one layout table. ExpectedScreen turns that table, a set of value texts and the pieces of
// row 25 into row strings, and ExpectScreen checks a dump against them. RunEntry and RunView load
// the default equation before opening their screen, so each run starts from the same state, and
// they report whether the screen returned or was still waiting when the keys ran out. Further
// tests read the stored equation or the cursor state inside the run.
struct LayoutLine {
  int row;
  const char* label;  // written from column 1 or 41
  int label_column;
  // The column right after the label, its closing space included: a label of 21 characters from
  // column 1 puts the value at 22, from column 41 at 62.
  int value_column;
  // Each digit stands over a blank left in the label. In the x^3 label the x is at column 17, so
  // its 3 goes to column 18 of the row above.
  std::vector<Piece> exponents;  // on the row above
};

// The shared layout, in the order the rows are produced.
const std::array<LayoutLine, 10> kLayout = {{
    {3, "Coefficiente di x  : ", 1, 22, {{18, "3"}}},
    {3, "Coefficiente di y  : ", 41, 62, {{58, "3"}}},
    {6, "Coefficiente di x y : ", 1, 23, {{18, "2"}}},
    {6, "Coefficiente di xy  : ", 41, 63, {{59, "2"}}},
    {10, "Coefficiente di x  : ", 1, 22, {{18, "2"}}},
    {10, "Coefficiente di y  : ", 41, 62, {{58, "2"}}},
    {12, "Coefficiente di xy : ", 1, 22, {}},
    {16, "Coefficiente di x : ", 1, 21, {}},
    {16, "Coefficiente di y : ", 41, 61, {}},
    {19, "Termine noto : ", 1, 16, {}},
}};
// Zero-based indexes into kLayout and the value arrays. ExpectedScreen takes a count of lines, so
// the screen up to and including y^3 is kY3Line + 1 = 2.
constexpr int kY3Line = 1, kConstLine = 9;

// What the screen shows once the first `lines` rows of the layout have been
// produced with the given value texts, and row 25 holds the given pieces.
std::vector<std::string> ExpectedScreen(const std::array<std::string, 10>& values,
                                        std::size_t lines, const std::vector<Piece>& row25) {
  // Keyed by screen row because two layout lines can share one: the x^3 and y^3 labels both stand
  // on row 3, with both exponents on row 2.
  std::map<int, std::vector<Piece>> pieces;
  pieces[1] = {{27, "COEFFICIENTI DELL' EQUAZIONE"}};
  for (std::size_t i = 0; i < lines; ++i) {
    const LayoutLine& line = kLayout[i];
    for (const Piece& exponent : line.exponents) pieces[line.row - 1].push_back(exponent);
    pieces[line.row].push_back({line.label_column, line.label});
    pieces[line.row].push_back({line.value_column, values[i]});
  }
  pieces[25] = row25;
  // Rows without pieces are expected blank, so leftover text anywhere on the screen fails the
  // comparison. Screen rows count from 1, the vector from 0.
  std::vector<std::string> rows(25, BlankRow());
  for (const auto& [row, row_pieces] : pieces) rows[row - 1] = RowOf(row_pieces);
  return rows;
}

// The default values as WriteReal shows them, in layout order.
const std::array<std::string, 10> kDefaultTexts = {"1", "-1", "-2", "3", "4",
                                                   "0", "2",  "-6", "1", "0.1076"};

const std::vector<Piece> kQuestion = {{28, "I dati sono esatti? (S/N)"}};

std::vector<Piece> Message(const std::string& previous) {
  // The message is centred, so its column moves with the length of the value: with -1 it has 33
  // characters and starts at 41 - 17 = 24.
  const std::string text = "Ultimo valore valido inserito: " + previous;
  return {{CenterColumn(text), text}};
}

void ExpectScreen(const std::string& dump, const std::vector<std::string>& expected) {
  const auto rows = DumpRows(dump);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rows[row - 1], expected[row - 1]) << "row " << row;
  }
}

struct EntryRun {
  screen_test::ScriptedRun run;
  // Stays false when the keys run out while EnterCoefficients is still waiting.
  bool returned = false;
};

EntryRun RunEntry(const std::string& keys) {
  EntryRun entry;
  entry.run = RunScripted(keys, [&] {
    LoadDefaults();
    EnterCoefficients();
    entry.returned = true;
  });
  return entry;
}

TEST(EnterCoefficients, WhileY3IsTypedOnlyRows1To3AreShown) {
  const auto entry = RunEntry("");
  ExpectScreen(entry.run.final_dump, ExpectedScreen({"1", ""}, kY3Line + 1, Message("-1")));
  EXPECT_EQ(DumpCursor(entry.run.final_dump), "cursor 62 3 visible");
}

TEST(EnterCoefficients, ConstantTermIsAskedLast) {
  // The single Enter answers y^3 with its previous value. The coefficients between it and the
  // constant term are then written without a question, so the next wait is already in the last
  // field.
  const auto entry = RunEntry("{Enter}");
  auto values = kDefaultTexts;
  values[kConstLine] = "";
  ExpectScreen(entry.run.final_dump, ExpectedScreen(values, kConstLine + 1, Message("0.1076")));
  EXPECT_EQ(DumpCursor(entry.run.final_dump), "cursor 16 19 visible");
}

TEST(EnterCoefficients, EmptyAnswersKeepTheDefaultsAndAskTheQuestion) {
  const auto entry = RunEntry("{Enter}{Enter}");
  EXPECT_FALSE(entry.returned);
  ExpectScreen(entry.run.final_dump, ExpectedScreen(kDefaultTexts, 10, kQuestion));
  EXPECT_EQ(DumpCursor(entry.run.final_dump), "cursor 53 25 hidden");
}

TEST(EnterCoefficients, TypedValuesStayAsTyped) {
  const auto entry = RunEntry("1e2{Enter}-.5{Enter}");
  // The two typed fields keep the user's spelling, 1e2 and not 100; the other eight show the
  // formatted defaults.
  auto values = kDefaultTexts;
  values[kY3Line] = "1e2";
  values[kConstLine] = "-.5";
  ExpectScreen(entry.run.final_dump, ExpectedScreen(values, 10, kQuestion));
}

struct AnswerRow {
  const char* keys;
  bool returned;
};

void PrintTo(const AnswerRow& row, std::ostream* out) {
  *out << "keys \"" << row.keys << "\" " << (row.returned ? "return" : "do not return");
}

// The keys of a row, as a test name.
struct NameByKeys {
  // A template because the AnswerRow and StoredRow tables both use it; the parameter type needs a
  // keys member. GoogleTest requires the resulting names to be unique within a suite and free of
  // spaces and punctuation.
  template <typename Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.keys);
  }
};

class EnterCoefficientsQuestion : public ::testing::TestWithParam<AnswerRow> {};

// Only S, s and Enter accept; every other key (Esc included) is ignored.
TEST_P(EnterCoefficientsQuestion, ReturnsOnlyOnSOrEnter) {
  // The two Enters keep both defaults and lead to the question, so the row's own keys are all read
  // there.
  const auto entry = RunEntry(std::string("{Enter}{Enter}") + GetParam().keys);
  EXPECT_EQ(entry.returned, GetParam().returned) << GetParam().keys;
  if (!GetParam().returned) {
    ExpectScreen(entry.run.final_dump, ExpectedScreen(kDefaultTexts, 10, kQuestion));
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterCoefficientsQuestion,
                         ::testing::Values(AnswerRow{"S", true}, AnswerRow{"s", true},
                                           AnswerRow{"{Enter}", true}, AnswerRow{"{Esc}", false},
                                           AnswerRow{"x", false}, AnswerRow{" ", false},
                                           AnswerRow{"{F1}{Up}{Del}", false},
                                           AnswerRow{"1{Backspace}", false},
                                           AnswerRow{"{Esc}x{Down}S", true}),
                         NameByKeys());

TEST(EnterCoefficients, CursorIsHiddenOnReturn) {
  bool visible = true;
  RunScripted("{Enter}{Enter}S", [&] {
    LoadDefaults();
    EnterCoefficients();
    visible = vpc::Video().CursorVisible();
  });
  EXPECT_FALSE(visible);
}

TEST(EnterCoefficients, NRebuildsTheScreenOfferingTheValuesJustEntered) {
  // After N the first snapshot shows y^3 being asked again, the next Enter keeps it, the second
  // snapshot shows the constant term being asked, and the last Enter leads back to the question,
  // where the keys run out.
  const auto entry = RunEntry("1e2{Enter}-.5{Enter}N{snap}{Enter}{snap}{Enter}");
  ASSERT_EQ(entry.run.snapshots.size(), 2u);
  // Rebuilt from scratch: only rows 1 to 3, the new value offered for y^3.
  ExpectScreen(entry.run.snapshots[0], ExpectedScreen({"1", ""}, kY3Line + 1, Message("100")));
  auto values = kDefaultTexts;
  // On the second pass an empty answer writes the stored value in its formatted form, so the 1e2
  // typed before now reads 100, and -.5 becomes -0.5.
  values[kY3Line] = "100";
  values[kConstLine] = "";
  ExpectScreen(entry.run.snapshots[1], ExpectedScreen(values, kConstLine + 1, Message("-0.5")));
  values[kConstLine] = "-0.5";
  ExpectScreen(entry.run.final_dump, ExpectedScreen(values, 10, kQuestion));
  EXPECT_FALSE(entry.returned);
}

TEST(EnterCoefficients, LowerCaseNAlsoRebuilds) {
  const auto entry = RunEntry("7{Enter}{Enter}n");
  ExpectScreen(entry.run.final_dump, ExpectedScreen({"1", ""}, kY3Line + 1, Message("7")));
}

struct StoredRow {
  const char* keys;
  double y3;
  double constant;
};

void PrintTo(const StoredRow& row, std::ostream* out) {
  *out << "keys \"" << row.keys << "\" store Y3 " << row.y3 << " and Const " << row.constant;
}

class EnterCoefficientsStores : public ::testing::TestWithParam<StoredRow> {};

// Only Y3 and Const change; the other eight keep their start values.
TEST_P(EnterCoefficientsStores, OnlyY3AndTheConstantTermChange) {
  const StoredRow row = GetParam();
  CubicEquation after{};
  bool returned = false;
  RunScripted(row.keys, [&] {
    LoadDefaults();
    EnterCoefficients();
    after = State().Equation;
    returned = true;
  });
  // If the screen never returned, after would still hold its initial zeros and the comparisons
  // below would mean nothing.
  ASSERT_TRUE(returned);
  EXPECT_EQ(after.Y3, Real(row.y3));
  EXPECT_EQ(after.Const, Real(row.constant));
  EXPECT_EQ(after.X3, Real(1));
  EXPECT_EQ(after.XY2, Real(3));
  EXPECT_EQ(after.X2Y, Real(-2));
  EXPECT_EQ(after.X2, Real(4));
  EXPECT_EQ(after.XY, Real(2));
  EXPECT_EQ(after.Y2, Real(0));
  EXPECT_EQ(after.X1, Real(-6));
  EXPECT_EQ(after.Y1, Real(1));
}

// Each script must end by accepting the question. In the abc row, abc is refused and 4 stored,
// then 1,5 is refused and the empty Enter keeps 0.1076. In the last row the passes give 5 and 6,
// then 8 with 6 kept, then 8 kept with 9.
INSTANTIATE_TEST_SUITE_P(
    Answers, EnterCoefficientsStores,
    ::testing::Values(StoredRow{"{Enter}{Enter}S", -1, 0.1076},
                      StoredRow{"0{Enter}0{Enter}S", 0, 0},
                      StoredRow{"2.5{Enter}-3e-2{Enter}{Enter}", 2.5, -0.03},
                      StoredRow{"abc{Enter}4{Enter}1,5{Enter}{Enter}S", 4, 0.1076},
                      StoredRow{"0.00000000001{Enter}1e-11{Enter}S", 0, 0},
                      // N keeps what was entered; the second pass changes it again.
                      StoredRow{"5{Enter}6{Enter}N{Enter}{Enter}S", 5, 6},
                      StoredRow{"5{Enter}6{Enter}N8{Enter}{Enter}N{Enter}9{Enter}S", 8, 9}),
    NameByKeys());

struct ViewRun {
  screen_test::ScriptedRun run;
  bool returned = false;
};

ViewRun RunView(const std::string& keys, const std::function<void()>& set_values) {
  ViewRun view;
  view.run = RunScripted(keys, [&] {
    LoadDefaults();
    set_values();
    // The view is entered with the cursor hidden, and the test of the full screen expects it still
    // hidden at the pause line.
    SetCursorVisible(false);
    ViewCoefficients();
    view.returned = true;
  });
  return view;
}

const std::vector<Piece> kPause = {{26, "PER CONTINUARE, PREMI UN TASTO"}};

TEST(ViewCoefficients, ShowsAllTenValuesInTheEntryScreenPlaces) {
  const auto view = RunView("", [] {});
  EXPECT_FALSE(view.returned);
  ExpectScreen(view.run.final_dump, ExpectedScreen(kDefaultTexts, 10, kPause));
  EXPECT_EQ(DumpCursor(view.run.final_dump), "cursor 56 25 hidden");
}

TEST(ViewCoefficients, ShowsEveryValueInItsWrittenForm) {
  const auto view = RunView("", [] {
    // The values are given in the member order of CubicEquation, which differs from the layout
    // order: the second value, 2e13, is XY2 and the fourth, 1/3, is Y3; likewise 1e-10 is XY and
    // 12.5 is Y2. Reordering the members would silently move these values to other places on the
    // screen.
    State().Equation = {5e-11, 2e13, -1234567.123456789, 1.0 / 3.0, -0.5, 1e-10, 12.5, 100,
                        -2e13, 0};
  });
  // Layout order: X3, Y3, X2Y, XY2, X2, Y2, XY, X1, Y1, Const.
  const std::array<std::string, 10> texts = {" 5.0000000000E-11",
                                             "0.33333333333",
                                             "-1234567.1235",
                                             " 2.0000000000E+13",
                                             "-0.5",
                                             "12.5",
                                             "0.0000000001",
                                             "100",
                                             "-2.0000000000E+13",
                                             "0"};
  ExpectScreen(view.run.final_dump, ExpectedScreen(texts, 10, kPause));
}

TEST(ViewCoefficients, AnyKeyReturns) {
  // Each key gets a run of its own, so a return can be put down to that one key.
  for (const char* key : {"x", "{Esc}", "{Enter}", "{F1}"}) {
    EXPECT_TRUE(RunView(key, [] {}).returned) << key;
  }
}

}  // namespace

}  // namespace velmora::program
