// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing request through the whole program: from the options menu to the
// region dialog, the plot screen and back, and the overflow notice when the
// scale does not fit.
#include <gtest/gtest.h>

#include <string>

#include "program/shell/shell.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;

// Title key, both coefficient fields kept, data confirmed: the options menu.
const std::string kToMenu = "x{Enter}{Enter}S";

struct FlowCase {
  const char* name;
  std::string to_plot;  // from the options menu to the confirmed region
};

void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

class DrawingFlow : public testing::TestWithParam<FlowCase> {};

TEST_P(DrawingFlow, ShowsThePlotScreenThenTheMenuAgain) {
  const auto run = RunScripted(kToMenu + GetParam().to_plot + "{snap}1{snap}", RunVelmora);
  ASSERT_EQ(run.snapshots.size(), 2u);
  EXPECT_EQ(DumpRow(run.snapshots[0], 1), "graphics 640x480 driver 9 mode 2");
  EXPECT_EQ(DumpRow(run.snapshots[1], 3), RowOf({{37, "OPZIONI"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DrawingFlow,
    testing::Values(FlowCase{"Two", "2{Enter}{Enter}{Enter}S"},
                    FlowCase{"Enter", "{Enter}1{Enter}1{Enter}2{Enter}{Enter}"},
                    FlowCase{"Three", "3-1{Enter}1{Enter}-2{Enter}2{Enter}S"}));

TEST(DrawingFlow, AScaleTooLargeShowsTheOverflowNoticeThenTheCoefficients) {
  const auto run =
      RunScripted(kToMenu + "30{Enter}5e10{Enter}{Enter}{Enter}S{snap}x{snap}", RunVelmora);
  ASSERT_EQ(run.snapshots.size(), 2u);
  const std::string& notice = run.snapshots[0];
  EXPECT_EQ(DumpRow(notice, 10), RowOf({{36, "OVERFLOW !"}}));
  EXPECT_EQ(DumpRow(notice, 12), RowOf({{23, "Per favore, riprova con altri dati!"}}));
  EXPECT_EQ(DumpRow(notice, 20), RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}}));
  EXPECT_EQ(DumpRow(run.snapshots[1], 1), RowOf({{27, "COEFFICIENTI DELL' EQUAZIONE"}}));
}

}  // namespace

}  // namespace velmora::program
