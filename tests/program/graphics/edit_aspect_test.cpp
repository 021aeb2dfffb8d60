// SPDX-License-Identifier: GPL-3.0-or-later
// The ASPECT dialogue in the whole program (options 4, then 3): the value
// shown, the lines it takes, keeps or asks again, and a typed value that a
// resolution change replaces.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/graphics_settings.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using graphics_test::kToOptionsMenu;
using graphics_test::QueryLibraryMode;
using screen_test::DumpCursor;
using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;
using vpc::Adapter;

const std::string kOpenDialogue = "43";

TEST(EditAspect, ShowsTheValueOnTheGraphicOptionsScreenAndAsks) {
  const auto run = RunScripted(kToOptionsMenu + kOpenDialogue + "{snap}", RunVelmora);
  ASSERT_EQ(run.snapshots.size(), 1u);
  const std::string& dump = run.snapshots[0];
  // 640 x 480 has square pixels: ASPECT 1.
  EXPECT_EQ(DumpRow(dump, 5), RowOf({{33, "OPZIONI GRAFICHE"}}));
  EXPECT_EQ(DumpRow(dump, 20), RowOf({{1, "Valore attuale di \"ASPECT\" : 1"}}));
  EXPECT_EQ(DumpRow(dump, 21), RowOf({{1, "Nuovo valore? "}}));
  EXPECT_EQ(DumpCursor(dump), "cursor 15 21 visible");
}

TEST(EditAspect, ShowsATypedValueNextTime) {
  const auto run = RunScripted(
      kToOptionsMenu + kOpenDialogue + "0.875{Enter}" + kOpenDialogue + "{snap}", RunVelmora);
  ASSERT_EQ(run.snapshots.size(), 1u);
  EXPECT_EQ(DumpRow(run.snapshots[0], 20), RowOf({{1, "Valore attuale di \"ASPECT\" : 0.875"}}));
}

struct LineCase {
  const char* label;
  Adapter adapter;
  const char* line;
  bool accepted;  // false: asked again
  double aspect;  // after an accepted line (unused otherwise)
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.label << ": \"" << c.line << "\" ";
  if (c.accepted) {
    *os << "accepted as " << c.aspect;
  } else {
    *os << "asked again";
  }
}

// On VGA mode 2 (639 x 479) the plot rectangle is Round(478 / ASPECT) wide
// and must be 2 to 637 pixels; on CGA mode 1 (319 x 199), Round(198 / ASPECT)
// from 2 to 317.
const LineCase kLines[] = {
    {"OneTwo", Adapter::Vga, "1.2", true, 1.2},
    {"LeadingBlank", Adapter::Vga, " 2", true, 2},
    {"OnlyThirteenCharactersUsed", Adapter::Vga, "1.25000000000x", true, 1.25},
    {"Letters", Adapter::Vga, "abc", false, 0},
    {"Comma", Adapter::Vga, "1,5", false, 0},
    {"TrailingBlank", Adapter::Vga, "1.5 ", false, 0},
    {"Zero", Adapter::Vga, "0", false, 0},
    {"Negative", Adapter::Vga, "-1", false, 0},
    {"Tiny", Adapter::Vga, "1e-30", false, 0},
    {"WidestThatFits", Adapter::Vga, "0.75", true, 0.75},
    {"TooWideForTheScreen", Adapter::Vga, "0.7495", false, 0},
    {"NarrowestThatFits", Adapter::Vga, "318", true, 318},
    {"NarrowerThanTwoPixels", Adapter::Vga, "319", false, 0},
    {"HugeValue", Adapter::Vga, "1e38", false, 0},
    {"FitsVgaNotCga", Adapter::Cga, "200", false, 0},
    {"NarrowestOnCga", Adapter::Cga, "132", true, 132},
    {"TooWideOnCga", Adapter::Cga, "0.62", false, 0},
};

class AspectLine : public ::testing::TestWithParam<LineCase> {};

// A refused line is discarded: the prompt comes back on a cleared row 21 and
// the next line is read; 1.2 typed then is taken.
TEST_P(AspectLine, IsTakenOrAskedAgain) {
  const LineCase& c = GetParam();
  const std::string retry = c.accepted ? "" : "1.2{Enter}{snap}";
  const auto run = RunScripted(kToOptionsMenu + kOpenDialogue + c.line + "{Enter}{snap}" + retry,
                               RunVelmora, c.adapter);
  if (c.accepted) {
    ASSERT_EQ(run.snapshots.size(), 1u);
    EXPECT_EQ(DumpRow(run.snapshots[0], 3), RowOf({{37, "OPZIONI"}}));
    EXPECT_EQ(State().Graphics.ASPECT, Real(c.aspect));
  } else {
    ASSERT_EQ(run.snapshots.size(), 2u);
    EXPECT_EQ(DumpRow(run.snapshots[0], 21), RowOf({{1, "Nuovo valore? "}}));
    EXPECT_EQ(DumpCursor(run.snapshots[0]), "cursor 15 21 visible");
    EXPECT_EQ(DumpRow(run.snapshots[1], 3), RowOf({{37, "OPZIONI"}}));
    EXPECT_EQ(State().Graphics.ASPECT, Real(1.2));
  }
  EXPECT_EQ(DumpCursor(run.snapshots.back()).substr(DumpCursor(run.snapshots.back()).rfind(' ')),
            " hidden");
}

INSTANTIATE_TEST_SUITE_P(Lines, AspectLine, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(EditAspect, EmptyLineKeepsTheValue) {
  for (const Adapter adapter : {Adapter::Vga, Adapter::Ega}) {
    const auto kept =
        RunScripted(kToOptionsMenu + kOpenDialogue + "{Enter}{snap}", RunVelmora, adapter);
    ASSERT_EQ(kept.snapshots.size(), 1u);
    EXPECT_EQ(DumpRow(kept.snapshots[0], 3), RowOf({{37, "OPZIONI"}}));
    EXPECT_EQ(
        State().Graphics.ASPECT,
        QueryLibraryMode(adapter, State().Graphics.GraphDriver, State().Graphics.GraphMode).aspect);
  }
  RunScripted(kToOptionsMenu + kOpenDialogue + "2.5{Enter}" + kOpenDialogue + "{Enter}",
              RunVelmora);
  EXPECT_EQ(State().Graphics.ASPECT, Real(2.5));
}

// A typed ASPECT stays until a resolution is chosen; then the mode's own
// value replaces it, even when the same resolution is chosen again.
TEST(EditAspect, TypedValueReplacedByAResolutionChange) {
  RunScripted(kToOptionsMenu + kOpenDialogue + "1.2{Enter}" + "42 ", RunVelmora);
  EXPECT_EQ(State().Graphics.ASPECT, Real(1.2));
  RunScripted(kToOptionsMenu + kOpenDialogue + "1.2{Enter}" + "415", RunVelmora);
  EXPECT_EQ(State().Graphics.GraphMode, 2);
  EXPECT_EQ(State().Graphics.ASPECT, Real(1));
  RunScripted(kToOptionsMenu + kOpenDialogue + "1.2{Enter}" + "410", RunVelmora, Adapter::Ega);
  EXPECT_EQ(State().Graphics.GraphDriver, CGA);
  EXPECT_EQ(State().Graphics.ASPECT, Real(1.0));
}

}  // namespace

}  // namespace velmora::program
