// SPDX-License-Identifier: GPL-3.0-or-later
// The two region dialogs as a user meets them: the screens, a refused radius
// asked again at the start of row 25, a refused range clearing both of its
// lines, N rebuilding the dialog with the values just typed, and the bounds
// that result.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "program/plot/plot_frame.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::BlankRow;
using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;

const std::string kTitle = "SCELTA DELLA PORZIONE DI PIANO";
const std::string kQuestion = "I dati sono esatti? (S/N)";
// The trailing space belongs to the prompt: tests append the typed radius directly, as in
// kRadiusPrompt + "4", and compare the whole row.
const std::string kCentrePrompt =
    "Scegli le coordinate del centro della regione che vuoi studiare:";
const std::string kRadiusPrompt = "Scegli il raggio dell'intorno: ";

// Plain doubles, so that the expected values in the case tables can be written as ordinary numbers
// and compared with the converted State().Region.
struct Bounds {
  double x_min, x_max, y_min, y_max;
};

// When `returned` is false the dialog never finished and `bounds` still holds zeros, so a test
// must check `returned` before it trusts the bounds.
struct DialogRun {
  screen_test::ScriptedRun run;
  bool returned = false;
  Bounds bounds{};
};

// Runs the dialog on the start-up defaults (centre (0, 0), radius 5, both
// ranges -5 to 5) with the key script.
DialogRun RunDialog(void (*dialog)(), const std::string& keys) {
  DialogRun result;
  // A script that ends while the dialog still waits for a key leaves the lambda before its last
  // statements. That is how the N tests, whose scripts stop at {snap}, see `returned` as false.
  result.run = RunScripted(keys, [&] {
    // State() is shared by all tests, so the defaults are loaded on every run; otherwise the
    // region accepted by an earlier run would be offered here and change what a bare Enter keeps.
    LoadDefaults();
    dialog();
    result.returned = true;
    result.bounds = {State().Region.XMin.ToDouble(), State().Region.XMax.ToDouble(),
                     State().Region.YMin.ToDouble(), State().Region.YMax.ToDouble()};
  });
  return result;
}

// Row 25 while a field is open: the message carries the value that a bare Enter would keep,
// written as the program formats it ("0", "-5"). The column comes from CenterColumn, so the tests
// check that text is centred by that function, not its arithmetic.
std::string MessageRow(const std::string& previous_text) {
  const std::string message = "Ultimo valore valido inserito: " + previous_text;
  return RowOf({{CenterColumn(message), message}});
}

std::string TitleRow() { return RowOf({{CenterColumn(kTitle), kTitle}}); }
std::string QuestionRow() { return RowOf({{CenterColumn(kQuestion), kQuestion}}); }

// ---- Resulting bounds, for both dialogs.

struct BoundsCase {
  const char* name;
  void (*dialog)();
  std::string keys;
  Bounds expected;
};

// GoogleTest finds this overload through the parameter's type and prints the name in messages
// instead of the raw bytes of the struct.
void PrintTo(const BoundsCase& c, std::ostream* out) { *out << c.name; }

class DialogBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(DialogBounds, LeaveTheAcceptedRegion) {
  // The keys must go as far as the confirmation, because bounds are only recorded after the dialog
  // returns.
  const BoundsCase& c = GetParam();
  const DialogRun d = RunDialog(c.dialog, c.keys);
  ASSERT_TRUE(d.returned);
  EXPECT_DOUBLE_EQ(d.bounds.x_min, c.expected.x_min);
  EXPECT_DOUBLE_EQ(d.bounds.x_max, c.expected.x_max);
  EXPECT_DOUBLE_EQ(d.bounds.y_min, c.expected.y_min);
  EXPECT_DOUBLE_EQ(d.bounds.y_max, c.expected.y_max);
}

// Centre (1, 2) with radius 0.5 gives x 0.5 to 1.5 and y 1.5 to 2.5. In NeighbourhoodNAsksAgain
// the second pass types only 7 and keeps ordinate 1 and radius 1, hence 6 to 8 and 0 to 2. In
// RangesEqualThenReversed the pairs 2, 2 and 3, 1 are refused and 0, 1 is accepted; then 9 with
// the kept upper bound 5 is refused, and -9 with the kept 5 is accepted.
// NeighbourhoodEnterConfirms shows that x and Esc do not answer the question.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogBounds,
    testing::Values(
        BoundsCase{"NeighbourhoodTyped",
                   ChooseNeighbourhood,
                   "1{Enter}2{Enter}0.5{Enter}S",
                   {0.5, 1.5, 1.5, 2.5}},
        BoundsCase{"NeighbourhoodKeepsDefaults",
                   ChooseNeighbourhood,
                   "{Enter}{Enter}{Enter}s",
                   {-5, 5, -5, 5}},
        BoundsCase{"NeighbourhoodRadiusRefusedTwice",
                   ChooseNeighbourhood,
                   "{Enter}{Enter}0{Enter}-2{Enter}3{Enter}S",
                   {-3, 3, -3, 3}},
        BoundsCase{"NeighbourhoodTinyRadiusIsZeroAndRefused",
                   ChooseNeighbourhood,
                   "{Enter}{Enter}1e-11{Enter}2{Enter}S",
                   {-2, 2, -2, 2}},
        BoundsCase{"NeighbourhoodEnterConfirms",
                   ChooseNeighbourhood,
                   "-1{Enter}{Enter}1{Enter}x{Esc}{Enter}",
                   {-2, 0, -1, 1}},
        BoundsCase{"NeighbourhoodNAsksAgain",
                   ChooseNeighbourhood,
                   "1{Enter}1{Enter}1{Enter}n7{Enter}{Enter}{Enter}S",
                   {6, 8, 0, 2}},
        BoundsCase{
            "RangesTyped", ChooseRanges, "-1{Enter}2{Enter}10{Enter}20{Enter}S", {-1, 2, 10, 20}},
        BoundsCase{
            "RangesKeepDefaults", ChooseRanges, "{Enter}{Enter}{Enter}{Enter}S", {-5, 5, -5, 5}},
        BoundsCase{"RangesEqualThenReversed",
                   ChooseRanges,
                   "2{Enter}2{Enter}3{Enter}1{Enter}0{Enter}1{Enter}"
                   "9{Enter}{Enter}-9{Enter}{Enter}S",
                   {0, 1, -9, 5}},
        BoundsCase{"RangesNAsksAgain",
                   ChooseRanges,
                   "0{Enter}1{Enter}0{Enter}1{Enter}N{Enter}3{Enter}{Enter}{Enter}S",
                   {0, 3, 0, 1}}));

// ---- The neighbourhood screen.

TEST(ChooseNeighbourhood, ShowsItsScreenAndAsksForConfirmation) {
  const DialogRun d = RunDialog(ChooseNeighbourhood, "1.5{Enter}-2{Enter}4{Enter}{snap}S");
  ASSERT_EQ(d.run.snapshots.size(), 1u);
  const std::string& screen = d.run.snapshots[0];
  EXPECT_EQ(DumpRow(screen, 1), BlankRow());
  EXPECT_EQ(DumpRow(screen, 2), TitleRow());
  EXPECT_EQ(DumpRow(screen, 5), RowOf({{5, kCentrePrompt}}));
  EXPECT_EQ(DumpRow(screen, 6), RowOf({{10, "ascissa: 1.5"}}));
  EXPECT_EQ(DumpRow(screen, 7), RowOf({{10, "ordinata: -2"}}));
  EXPECT_EQ(DumpRow(screen, 9), RowOf({{5, kRadiusPrompt + "4"}}));
  EXPECT_EQ(DumpRow(screen, 25), QuestionRow());
  // Only the last word of the cursor dump is compared, so the cursor's position during the
  // question is left open.
  EXPECT_EQ(DumpCursor(screen).substr(DumpCursor(screen).rfind(' ') + 1), "hidden");
}

TEST(ChooseNeighbourhood, OpensTheCentreFieldsWithTheCurrentValues) {
  const DialogRun d = RunDialog(ChooseNeighbourhood, "{snap}{Enter}{snap}");
  ASSERT_EQ(d.run.snapshots.size(), 2u);
  EXPECT_EQ(DumpRow(d.run.snapshots[0], 25), MessageRow("0"));
  // The field starts right after its label: column 10 plus the 9 characters of "ascissa: " is 19.
  // The label "ordinata: " is one longer, hence column 20 in the next snapshot.
  EXPECT_EQ(DumpCursor(d.run.snapshots[0]), "cursor 19 6 visible");
  // Enter keeps the value and writes it in the field; the ordinate is next.
  EXPECT_EQ(DumpRow(d.run.snapshots[1], 6), RowOf({{10, "ascissa: 0"}}));
  EXPECT_EQ(DumpCursor(d.run.snapshots[1]), "cursor 20 7 visible");
}

TEST(ChooseNeighbourhood, AsksARefusedRadiusAgainAtTheStartOfRow25) {
  const DialogRun d =
      RunDialog(ChooseNeighbourhood, "{Enter}{Enter}0{Enter}{snap}-2{Enter}{snap}3{Enter}{snap}S");
  ASSERT_EQ(d.run.snapshots.size(), 3u);
  // The radius field opens after its prompt, offering 5.
  const std::string& first_retry = d.run.snapshots[0];
  // The refused 0 stays beside its prompt; the retry does not go back to row 9.
  EXPECT_EQ(DumpRow(first_retry, 9), RowOf({{5, kRadiusPrompt + "0"}}));
  EXPECT_EQ(DumpCursor(first_retry), "cursor 1 25 visible");
  // The retry field takes row 25 from its first column, so its own clearing
  // leaves the row empty.
  EXPECT_EQ(DumpRow(first_retry, 25), BlankRow());
  // Enter on row 25 scrolls the screen up one row: -2 now stands on row 24
  // and the next retry is again at the start of row 25.
  const std::string& second_retry = d.run.snapshots[1];
  EXPECT_EQ(DumpRow(second_retry, 24), RowOf({{1, "-2"}}));
  // The same scroll moved the radius prompt from row 9 to row 8.
  EXPECT_EQ(DumpRow(second_retry, 8), RowOf({{5, kRadiusPrompt + "0"}}));
  EXPECT_EQ(DumpCursor(second_retry), "cursor 1 25 visible");
  // 3 is accepted; the question comes on row 25.
  const std::string& question = d.run.snapshots[2];
  // The Enter after 3 scrolled once more, taking -2 from row 24 to row 23.
  EXPECT_EQ(DumpRow(question, 23), RowOf({{1, "-2"}}));
  EXPECT_EQ(DumpRow(question, 24), RowOf({{1, "3"}}));
  EXPECT_EQ(DumpRow(question, 25), QuestionRow());
  ASSERT_TRUE(d.returned);
  EXPECT_DOUBLE_EQ(d.bounds.x_max, 3);
}

TEST(ChooseNeighbourhood, NRebuildsTheScreenOfferingTheValuesJustTyped) {
  const DialogRun d = RunDialog(ChooseNeighbourhood, "2{Enter}3{Enter}4{Enter}N{snap}");
  ASSERT_EQ(d.run.snapshots.size(), 1u);
  const std::string& screen = d.run.snapshots[0];
  EXPECT_EQ(DumpRow(screen, 2), TitleRow());
  EXPECT_EQ(DumpRow(screen, 6), RowOf({{10, "ascissa: "}}));
  // The ordinate's label is absent because each label is drawn only when its field is reached; the
  // old text of the first pass must be gone.
  EXPECT_EQ(DumpRow(screen, 7), BlankRow());
  EXPECT_EQ(DumpRow(screen, 9), BlankRow());
  // The message offers 2, the abscissa typed before N, where the start-up default would give 0.
  EXPECT_EQ(DumpRow(screen, 25), MessageRow("2"));
  EXPECT_EQ(DumpCursor(screen), "cursor 19 6 visible");
  EXPECT_FALSE(d.returned);
}

// ---- The ranges screen.

TEST(ChooseRanges, ShowsItsScreenAndAsksForConfirmation) {
  // The typed sign of +2 stays on the screen, while the bare Enter for the lower Y bound writes
  // the offered -5.
  const DialogRun d = RunDialog(ChooseRanges, "-1{Enter}+2{Enter}{Enter}7.5{Enter}{snap}S");
  ASSERT_EQ(d.run.snapshots.size(), 1u);
  const std::string& screen = d.run.snapshots[0];
  EXPECT_EQ(DumpRow(screen, 2), TitleRow());
  EXPECT_EQ(DumpRow(screen, 5), RowOf({{5, "Valori della X :"}}));
  EXPECT_EQ(DumpRow(screen, 6), RowOf({{10, "da : -1"}}));
  EXPECT_EQ(DumpRow(screen, 7), RowOf({{10, "a : +2"}}));
  EXPECT_EQ(DumpRow(screen, 9), RowOf({{5, "Valori della Y :"}}));
  EXPECT_EQ(DumpRow(screen, 10), RowOf({{10, "da : -5"}}));
  EXPECT_EQ(DumpRow(screen, 11), RowOf({{10, "a : 7.5"}}));
  EXPECT_EQ(DumpRow(screen, 25), QuestionRow());
  ASSERT_TRUE(d.returned);
  EXPECT_DOUBLE_EQ(d.bounds.y_max, 7.5);
}

struct RefusedPair {
  const char* name;
  std::string keys;  // reaches the first field of the pair, then types a refused pair
  int first_row;     // row of "da : "
  // The stored lower bound, not the one just typed and refused.
  std::string offered_low;
};

void PrintTo(const RefusedPair& c, std::ostream* out) { *out << c.name; }

class ChooseRangesRefused : public testing::TestWithParam<RefusedPair> {};

// A pair whose second value is not greater clears both lines and asks both
// values again, offering the stored bounds, which have not changed.
TEST_P(ChooseRangesRefused, ClearsBothLinesAndAsksAgain) {
  const RefusedPair& c = GetParam();
  const DialogRun d = RunDialog(ChooseRanges, c.keys + "{snap}");
  ASSERT_EQ(d.run.snapshots.size(), 1u);
  const std::string& screen = d.run.snapshots[0];
  EXPECT_EQ(DumpRow(screen, c.first_row), RowOf({{10, "da : "}}));
  // The second label is cleared too and returns only after the lower value is entered again.
  EXPECT_EQ(DumpRow(screen, c.first_row + 1), BlankRow());
  EXPECT_EQ(DumpRow(screen, 25), MessageRow(c.offered_low));
  // Column 10 plus the 5 characters of "da : " gives 15.
  EXPECT_EQ(DumpCursor(screen), "cursor 15 " + std::to_string(c.first_row) + " visible");
}

// ReversedDefaultsX types only 6 and keeps the upper bound 5, so a kept value is checked like a
// typed one. The Y cases first pass the X pair with two Enters, which keep -5 and 5.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ChooseRangesRefused,
    testing::Values(RefusedPair{"EqualX", "2{Enter}2{Enter}", 6, "-5"},
                    RefusedPair{"ReversedX", "3{Enter}-3{Enter}", 6, "-5"},
                    RefusedPair{"ReversedDefaultsX", "6{Enter}{Enter}", 6, "-5"},
                    RefusedPair{"EqualY", "{Enter}{Enter}1{Enter}1{Enter}", 10, "-5"},
                    RefusedPair{"ReversedY", "{Enter}{Enter}{Enter}-6{Enter}", 10, "-5"}));

TEST(ChooseRanges, NRebuildsTheScreenOfferingTheValuesJustTyped) {
  const DialogRun d = RunDialog(ChooseRanges, "1{Enter}2{Enter}3{Enter}4{Enter}N{snap}");
  ASSERT_EQ(d.run.snapshots.size(), 1u);
  const std::string& screen = d.run.snapshots[0];
  EXPECT_EQ(DumpRow(screen, 5), RowOf({{5, "Valori della X :"}}));
  EXPECT_EQ(DumpRow(screen, 6), RowOf({{10, "da : "}}));
  // The Y heading is missing until the X pair has been accepted again.
  EXPECT_EQ(DumpRow(screen, 9), BlankRow());
  EXPECT_EQ(DumpRow(screen, 10), BlankRow());
  EXPECT_EQ(DumpRow(screen, 25), MessageRow("1"));
  EXPECT_FALSE(d.returned);
}

}  // namespace

}  // namespace velmora::program
