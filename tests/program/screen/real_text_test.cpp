// SPDX-License-Identifier: GPL-3.0-or-later
// RealToText and WriteReal over the examples and the edge cases of both
// notations: trimming, the 11-significant-digit rule, carries into a longer
// integer part, the WriteReal bound and the short exponent form.
#include <gtest/gtest.h>

#include "platform/console/crt.h"
#include "program/screen/real_io.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;

struct TextRow {
  double value;  // converted to the nearest Real
  std::string text;
};

void PrintTo(const TextRow& row, std::ostream* out) { *out << row.value << " -> " << row.text; }

class RealToTextTable : public ::testing::TestWithParam<TextRow> {};

TEST_P(RealToTextTable, GivesTheTrimmedText) {
  EXPECT_EQ(RealToText(Real(GetParam().value)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RealToTextTable,
    ::testing::Values(TextRow{0, "0"}, TextRow{-2, "-2"}, TextRow{0.1076, "0.1076"},
                      TextRow{-0.1076, "-0.1076"}, TextRow{12.5, "12.5"},
                      TextRow{1.0 / 3.0, "0.33333333333"}, TextRow{-1.0 / 3.0, "-0.3333333333"},
                      TextRow{123456.789, "123456.789"}, TextRow{1234567.123456789, "1234567.1235"},
                      TextRow{1e-10, "0.0000000001"}, TextRow{5e-11, "0.00000000005"},
                      TextRow{1e-12, "0"}, TextRow{100, "100"}, TextRow{1e12, "1000000000000"}));

INSTANTIATE_TEST_SUITE_P(
    Rounding, RealToTextTable,
    ::testing::Values(
        // A short negative text loses its eleventh decimal and is rounded again.
        TextRow{-0.00123456789123, "-0.0012345679"},
        // Rounding at the eleventh significant digit carries into the integer part.
        TextRow{99999999999.5, "100000000000"}, TextRow{9.999999999996, "10"},
        // Integer digits beyond the eleventh significant one are written as 0.
        TextRow{1234567890122.0, "1234567890100"}, TextRow{9999999999904.0, "9999999999900"},
        TextRow{9999999999936.0, "9999999999900"},
        // Halves go away from zero (values exact in a Real: 1/4096 = 0.000244140625).
        TextRow{1.0 / 4096, "0.00024414063"}, TextRow{-1.0 / 4096, "-0.0002441406"},
        TextRow{12345678901.5, "12345678902"}, TextRow{-12345678901.5, "-12345678902"},
        TextRow{123456789015.0, "123456789020"}, TextRow{-999999999994.0, "-999999999990"},
        // The cut of the kept text leaves ten decimals; rounding them again
        // carries, and the zeros of that second rounding stay.
        TextRow{-0.99999999996, "-1.0000000000"},
        // Every digit shown is 0: the sign stays.
        TextRow{-1e-12, "-0"}));

// Texts whose integer part alone would take more than 13 characters.
INSTANTIATE_TEST_SUITE_P(
    TooLongForFixed, RealToTextTable,
    ::testing::Values(TextRow{12345678901234.0, "1.2345679E+13"}, TextRow{2e13, "2.0000000E+13"},
                      TextRow{-1234567890123.0, "-1.234568E+12"}, TextRow{-1e12, "-1.000000E+12"},
                      TextRow{9999999999952.0, "1.0000000E+13"},
                      TextRow{9999999999999.0, "1.0000000E+13"},
                      TextRow{-9999999999999.0, "-1.000000E+13"}, TextRow{1.7e38, "1.7000000E+38"},
                      // Rounded at the eleventh digit, the integer part grows to 13 digits.
                      TextRow{-999999999999.0, "-1.000000E+12"}));

TEST(RealToText, NeverLongerThan13Characters) {
  for (double magnitude = 1e-40; magnitude < 1e38; magnitude *= 7.3) {
    for (const double value : {magnitude, -magnitude}) {
      EXPECT_LE(RealToText(Real(value)).size(), 13u) << value;
    }
  }
}

TEST(RealToText, OutOfRangeMarkerIsShownAsOverflow) {
  EXPECT_EQ(RealToText(Real::OutOfRange()), "OVERFLOW");
}

class WriteRealTable : public ::testing::TestWithParam<TextRow> {};

// Written at the cursor, and the line is not ended: the bar follows directly.
TEST_P(WriteRealTable, WritesAtTheCursorWithoutEndingTheLine) {
  const TextRow row = GetParam();
  const auto run = RunScripted("", [&] {
    GotoXY(5, 3);
    WriteReal(Real(row.value));
    Write("|");
    ReadKey();
  });
  EXPECT_EQ(DumpRow(run.final_dump, 3), RowOf({{5, row.text + "|"}}));
}

INSTANTIATE_TEST_SUITE_P(Fixed, WriteRealTable,
                         ::testing::Values(TextRow{0, "0"}, TextRow{-2, "-2"},
                                           TextRow{0.1076, "0.1076"},
                                           TextRow{1e-10, "0.0000000001"},
                                           TextRow{-1e-10, "-0.0000000001"},
                                           TextRow{9999999999900.0, "9999999999900"},
                                           TextRow{-9999999999900.0, "-1.000000E+13"},
                                           TextRow{-1234567890123.0, "-1.234568E+12"}));

INSTANTIATE_TEST_SUITE_P(
    Exponent, WriteRealTable,
    ::testing::Values(TextRow{5e-11, " 5.0000000000E-11"}, TextRow{-5e-11, "-5.0000000000E-11"},
                      TextRow{2e13, " 2.0000000000E+13"}, TextRow{-2e13, "-2.0000000000E+13"},
                      // The Real just above the bound 9999999999904.
                      TextRow{9999999999920.0, " 9.9999999999E+12"},
                      TextRow{12345678901234.0, " 1.2345678901E+13"},
                      // The Real just below 1e-10 (stored as 1.0000000000000751e-10)
                      // rounds up to the next power of ten.
                      TextRow{1.0000000000000751e-10 - 0x1p-73, " 1.0000000000E-10"},
                      TextRow{1.7e38, " 1.7000000000E+38"}, TextRow{3e-39, " 3.0000000000E-39"},
                      TextRow{-1.2345678901249e-20, "-1.2345678901E-20"}));

TEST(WriteReal, ExponentFormHas17Characters) {
  for (const double value : {5e-11, -5e-11, 2e13, -7.77e37, 3e-39}) {
    const auto run = RunScripted("", [&] {
      GotoXY(1, 1);
      WriteReal(Real(value));
      ReadKey();
    });
    EXPECT_EQ(run.final_dump.substr(0, 80).find_last_not_of(' '), 16u) << value;
  }
}

}  // namespace

}  // namespace velmora::program
