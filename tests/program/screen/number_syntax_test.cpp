// SPDX-License-Identifier: GPL-3.0-or-later
// The number syntax of typed text: accepted texts with the Real they give,
// refused texts leaving the value untouched.
#include <gtest/gtest.h>

#include "program/screen/real_io.h"

namespace velmora::program {

namespace {

struct SyntaxRow {
  std::string text;
  bool accepted;
  double value;  // the nearest Real to it is expected when accepted
};

void PrintTo(const SyntaxRow& row, std::ostream* out) { *out << '"' << row.text << '"'; }

class NumberSyntax : public ::testing::TestWithParam<SyntaxRow> {};

TEST_P(NumberSyntax, AcceptsOrRefusesTheText) {
  const SyntaxRow& row = GetParam();
  const Real untouched = 42;
  Real value = untouched;
  EXPECT_EQ(TextToReal(row.text, value), row.accepted);
  if (row.accepted) {
    EXPECT_EQ(value, Real(row.value)) << value.ToDouble();
  } else {
    EXPECT_EQ(value, untouched);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, NumberSyntax,
    ::testing::Values(SyntaxRow{"12", true, 12}, SyntaxRow{" 12", true, 12},
                      SyntaxRow{"   -7", true, -7}, SyntaxRow{"-.5", true, -0.5},
                      SyntaxRow{"+3e2", true, 300}, SyntaxRow{"5.", true, 5},
                      SyntaxRow{".25", true, 0.25}, SyntaxRow{"0.1076", true, 0.1076},
                      SyntaxRow{"1E-2", true, 0.01}, SyntaxRow{"2.5e+1", true, 25},
                      SyntaxRow{"-0", true, 0}, SyntaxRow{"007", true, 7},
                      SyntaxRow{"1e-10", true, 1e-10},
                      // Below the threshold, still a number: the entry field makes it 0.
                      SyntaxRow{"0.00000000001", true, 1e-11},
                      // The exponent may reach 63; below the Real range gives 0.
                      SyntaxRow{"1e-63", true, 0}, SyntaxRow{"1e-063", true, 0},
                      SyntaxRow{"0.0000000000000000000000001e63", true, 1e38},
                      SyntaxRow{"1.7e38", true, 1.7e38}, SyntaxRow{"-1.7e38", true, -1.7e38}));

INSTANTIATE_TEST_SUITE_P(
    Refused, NumberSyntax,
    ::testing::Values(
        SyntaxRow{"", false, 0}, SyntaxRow{"   ", false, 0}, SyntaxRow{"12 ", false, 0},
        SyntaxRow{"1,5", false, 0}, SyntaxRow{"-", false, 0}, SyntaxRow{"+", false, 0},
        SyntaxRow{".", false, 0}, SyntaxRow{"-.", false, 0}, SyntaxRow{"1e", false, 0},
        SyntaxRow{"1e+", false, 0}, SyntaxRow{"e5", false, 0}, SyntaxRow{"1e5.5", false, 0},
        SyntaxRow{"1.2.3", false, 0}, SyntaxRow{"--5", false, 0}, SyntaxRow{"+-5", false, 0},
        SyntaxRow{"12a", false, 0}, SyntaxRow{"1 2", false, 0}, SyntaxRow{"0x10", false, 0},
        // An exponent beyond 63 in magnitude.
        SyntaxRow{"1e-64", false, 0}, SyntaxRow{"1e+64", false, 0},
        SyntaxRow{"0.00000000000000000000000001e64", false, 0},
        // Values beyond the Real range (largest about 1.7014118346e38).
        SyntaxRow{"1.8e38", false, 0}, SyntaxRow{"-2e38", false, 0}, SyntaxRow{"1e39", false, 0},
        SyntaxRow{"1.70141183461e38", false, 0}));

// 1 + 2^-40 lies exactly halfway between the Reals 1 and 1 + 2^-39: the
// typed digits beyond it decide the side.
INSTANTIATE_TEST_SUITE_P(
    NearestReal, NumberSyntax,
    ::testing::Values(SyntaxRow{"1.00000000000090949470177292823791503906251", true, 1 + 0x1p-39},
                      SyntaxRow{"1.00000000000090949470177292823791503906249", true, 1.0},
                      SyntaxRow{"-1.00000000000090949470177292823791503906251", true,
                                -(1 + 0x1p-39)}));

}  // namespace

}  // namespace velmora::program
