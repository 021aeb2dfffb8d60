// SPDX-License-Identifier: GPL-3.0-or-later
// The entry field as a user meets it: the last valid value on row 25, an
// empty answer keeping it, invalid text cleared and read again in place,
// Esc clearing the line, and the message gone once a value is accepted.
#include <gtest/gtest.h>

#include "platform/console/crt.h"
#include "program/screen/real_io.h"
#include "program/screen/screen_kit.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::BlankRow;
using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;

constexpr int kFieldColumn = 20;
constexpr int kFieldRow = 5;
const std::string kLabel = "Valore del campo : ";  // 19 characters: the field follows

std::string MessageRow(const std::string& previous_text) {
  const std::string message = "Ultimo valore valido inserito: " + previous_text;
  return RowOf({{CenterColumn(message), message}});
}

// The field's row: the label kept, then what the field shows (the old text
// that stood in the field is gone).
std::string FieldRow(const std::string& shown) {
  return RowOf({{1, kLabel}, {kFieldColumn, shown}});
}

struct FieldRun {
  screen_test::ScriptedRun run;
  Real target;
  bool returned = false;
};

FieldRun RunField(const std::string& keys, Real target, Real previous) {
  FieldRun field;
  field.target = target;
  field.run = RunScripted(keys, [&] {
    GotoXY(1, kFieldRow);
    Write(kLabel + "old text under the field");
    GotoXY(kFieldColumn, kFieldRow);
    EditReal(field.target, previous);
    field.returned = true;
  });
  return field;
}

TEST(EditReal, OffersThePreviousValueAndWaitsInTheClearedField) {
  const auto field = RunField("", 1, 2.5);
  EXPECT_FALSE(field.returned);
  EXPECT_EQ(DumpRow(field.run.final_dump, 25), MessageRow("2.5"));
  EXPECT_EQ(DumpRow(field.run.final_dump, kFieldRow), FieldRow(""));
  EXPECT_EQ(DumpCursor(field.run.final_dump).substr(0, 12), "cursor 20 5 ");
}

TEST(EditReal, MessageShowsTheShortTextOfThePreviousValue) {
  const auto field = RunField("", 0, -1234567890123.0);
  EXPECT_EQ(DumpRow(field.run.final_dump, 25), MessageRow("-1.234568E+12"));
}

struct AnswerRow {
  std::string keys;
  double previous;
  double stored;
  std::string field_text;  // what the field shows after the answer
};

void PrintTo(const AnswerRow& row, std::ostream* out) { *out << '"' << row.keys << '"'; }

class EditRealAnswer : public ::testing::TestWithParam<AnswerRow> {};

TEST_P(EditRealAnswer, StoresTheValueAndClearsTheMessage) {
  const AnswerRow& row = GetParam();
  const auto field = RunField(row.keys, 1, row.previous);
  ASSERT_TRUE(field.returned);
  EXPECT_EQ(field.target, Real(row.stored)) << field.target.ToDouble();
  EXPECT_EQ(DumpRow(field.run.final_dump, kFieldRow), FieldRow(row.field_text));
  EXPECT_EQ(DumpRow(field.run.final_dump, 25), BlankRow());
  EXPECT_EQ(DumpCursor(field.run.final_dump).substr(0, 12), "cursor 1 25 ");
}

INSTANTIATE_TEST_SUITE_P(Answers, EditRealAnswer,
                         ::testing::Values(
                             // Empty: previous (not the target's former 1), written formatted.
                             AnswerRow{"{Enter}", 2.5, 2.5, "2.5"},
                             AnswerRow{"{Enter}", 0.1076, 0.1076, "0.1076"},
                             AnswerRow{"{Enter}", 5e-11, 5e-11, " 5.0000000000E-11"},
                             // A valid value stays as typed.
                             AnswerRow{"7{Enter}", 2.5, 7, "7"},
                             AnswerRow{"1e2{Enter}", 2.5, 100, "1e2"},
                             AnswerRow{" -.5{Enter}", 2.5, -0.5, " -.5"},
                             // Below the threshold: stored as 0, shown as typed.
                             AnswerRow{"0.00000000001{Enter}", 2.5, 0, "0.00000000001"},
                             AnswerRow{"-5e-11{Enter}", 2.5, 0, "-5e-11"},
                             AnswerRow{"1e-10{Enter}", 2.5, 1e-10, "1e-10"},
                             // Esc clears what was typed; the empty line keeps previous.
                             AnswerRow{"123{Esc}{Enter}", 2.5, 2.5, "2.5"},
                             AnswerRow{"123{Esc}45{Enter}", 2.5, 45, "45"},
                             // Refused texts are cleared and the field read again.
                             AnswerRow{"abc{Enter}7{Enter}", 2.5, 7, "7"},
                             AnswerRow{"1,5{Enter}12 {Enter}   {Enter}{Enter}", 2.5, 2.5, "2.5"}));

class EditRealRefusal : public ::testing::TestWithParam<std::string> {};

// After a refused text the field is empty, the cursor waits in it, and the
// message of row 25 is still there.
TEST_P(EditRealRefusal, ClearsTheFieldAndWaitsInPlace) {
  const auto field = RunField(GetParam() + "{Enter}", 1, -3);
  EXPECT_FALSE(field.returned);
  EXPECT_EQ(DumpRow(field.run.final_dump, kFieldRow), FieldRow(""));
  EXPECT_EQ(DumpRow(field.run.final_dump, kFieldRow + 1), BlankRow());
  EXPECT_EQ(DumpRow(field.run.final_dump, 25), MessageRow("-3"));
  EXPECT_EQ(DumpCursor(field.run.final_dump).substr(0, 12), "cursor 20 5 ");
  EXPECT_EQ(field.target, Real(1));
}

INSTANTIATE_TEST_SUITE_P(Texts, EditRealRefusal,
                         ::testing::Values("abc", "   ", "12 ", "1,5", "-", "1e64", "2e38"));

TEST(EditRealInPlace, EmptyAnswerKeepsTheValueAndWritesIt) {
  Real target = 0.1076;
  const auto run = RunScripted("{snap}{Enter}", [&] {
    GotoXY(16, 19);
    EditRealInPlace(target);
  });
  ASSERT_EQ(run.snapshots.size(), 1u);
  EXPECT_EQ(DumpRow(run.snapshots[0], 25), MessageRow("0.1076"));
  EXPECT_EQ(target, Real(0.1076));
  EXPECT_EQ(DumpRow(run.final_dump, 19), RowOf({{16, "0.1076"}}));
}

TEST(EditRealInPlace, TypedValueReplacesTheTarget) {
  Real target = -1;
  RunScripted("-2.75{Enter}", [&] {
    GotoXY(62, 3);
    EditRealInPlace(target);
  });
  EXPECT_EQ(target, Real(-2.75));
}

}  // namespace

}  // namespace velmora::program
