// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot --screen: for the cubics the interactive program can reach
// (the start-up cubic with any y^3 coefficient and constant term), the
// picture with --plain is the program's own screenshot after "4=COMPLETA",
// pixel for pixel, except the side menu, which is left blank; without
// --plain it only adds pixels inside the plot, among them the isolated
// point that falls between two columns.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "numeric/complex.h"
#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "program/graphics/graph_config.h"
#include "program/graphics/graphic_options.h"
#include "program/plot/plot_frame.h"
#include "program/screen/screen_kit.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/plot_machine.h"
#include "support/subprocess.h"

namespace velmora::plotter {

using namespace velmora::program;

namespace {

using testing_vpc::RunProcess;

// The start-up cubic with y^3 coefficient b and constant term l, as
// velmora-plot reads it.
std::string DefaultCubicWith(const std::string& b, const std::string& l) {
  return "x^3 + 3xy^2 - 2x^2y + (" + b + ")y^3 + 4x^2 + 2xy - 6x + y + (" + l + ")";
}

struct ScreenCase {
  const char* what;
  const char* adapter;  // velmora's --adapter name
  int entry;            // resolution menu entry, -1 for the start-up mode
  const char* y3;
  const char* constant;
  // --region XMIN,XMAX,YMIN,YMAX, or --centre X,Y and --radius R when
  // radius is set; empty for the default neighbourhood.
  std::vector<const char*> region;
  bool axes = true;
  bool rows = true;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.what << ": --adapter " << c.adapter << " entry " << c.entry << " Y3 " << c.y3
       << " Const " << c.constant << " region ";
  PrintQuotedList(c.region, out);
  *out << (c.axes ? " axes" : " no axes") << (c.rows ? " rows" : " no rows");
}

// The keys with which a user draws the case in velmora and takes a
// screenshot once the picture is complete.
std::string ProgramKeys(const ScreenCase& c, const std::string& shot) {
  std::string keys = "{Enter}";
  keys += std::string(c.y3) + "{Enter}" + c.constant + "{Enter}S";
  if (c.entry >= 0) keys += "41" + std::to_string(c.entry);
  if (!c.axes) keys += "42{Enter}";
  if (c.region.size() == 4) {
    keys += "3";
    for (const char* v : c.region) keys += std::string(v) + "{Enter}";
  } else {
    keys += "2";
    for (const char* v : c.region) keys += std::string(v) + "{Enter}";
    for (size_t i = c.region.size(); i < 3; ++i) keys += "{Enter}";
  }
  keys += "S";
  if (c.rows) keys += "4";
  return keys + "{shot:" + shot + "}1{Esc}";
}

std::vector<std::string> PlotArguments(const ScreenCase& c, const std::string& out) {
  std::vector<std::string> args = {DefaultCubicWith(c.y3, c.constant), "--plain", "-o", out};
  std::string screen = c.adapter;
  if (c.entry >= 0) screen += ":" + std::to_string(c.entry);
  args.insert(args.end(), {"--screen", screen});
  if (c.region.size() == 4) {
    args.insert(args.end(), {"--region", std::string(c.region[0]) + "," + c.region[1] + "," +
                                             c.region[2] + "," + c.region[3]});
  } else if (c.region.size() == 3) {
    args.insert(args.end(), {"--centre", std::string(c.region[0]) + "," + c.region[1], "--radius",
                             c.region[2]});
  }
  if (!c.axes) args.push_back("--no-axes");
  if (!c.rows) args.push_back("--columns-only");
  return args;
}

// The side menu's area of the case's screen: the label column from 9 TH to
// 15 TH, found by laying out the plot frame in that mode.
struct MenuArea {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

MenuArea MenuAreaOf(const ScreenCase& c) {
  vpc::MachineConfig config;
  config.headless = true;
  // The adapter as velmora's own --adapter option names it.
  const vpc::CommandLine line = vpc::ParseCommandLine({"--adapter", c.adapter});
  EXPECT_EQ(line.action, vpc::CommandLine::Action::kRun) << line.error;
  config.adapter = line.config.adapter;
  config.key_script = "{Enter}" + (c.entry >= 0 ? std::to_string(c.entry) : std::string());
  MenuArea area;
  vpc::RunMachine(config, [&] {
    InitScreenKit();
    InitNumericConstants();
    RegisterLinkedDrivers();
    RegisterLinkedFont();
    TitleSequence();
    if (c.entry >= 0 && State().Graphics.DetectedDriver != HercMono) ResolutionMenu();
    SetUpPlotFrame();
    const int th = PlotTextHeight();
    area = {0, 9 * th, State().PlotWindow.PlotLeft - 2, 15 * th};
  });
  return area;
}

vpc::RgbImage Read(const std::string& path) {
  std::string error;
  const auto image = vpc::ReadPng(path, error);
  EXPECT_TRUE(image) << error;
  return image ? *image : vpc::RgbImage{};
}

class PlainScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(PlainScreen, IsTheProgramsScreenshotWithoutTheSideMenu) {
  const ScreenCase& c = GetParam();
  testing_vpc::TempWorkDir work;
  const std::string shot = work.path() + "/velmora.png", plot = work.path() + "/plot.png";

  const auto program = RunProcess(
      VELMORA_BINARY, {"--headless", "--adapter", c.adapter, "--keys", ProgramKeys(c, shot)});
  ASSERT_EQ(program.exit_code, 0) << program.err;
  const auto plotted = RunProcess(VELMORA_PLOT_BINARY, PlotArguments(c, plot));
  ASSERT_EQ(plotted.exit_code, 0) << plotted.err;

  const vpc::RgbImage expected = Read(shot), actual = Read(plot);
  ASSERT_EQ(actual.width_px, expected.width_px);
  ASSERT_EQ(actual.height_px, expected.height_px);
  const MenuArea menu = MenuAreaOf(c);
  // The program shows its side menu there; velmora-plot leaves it blank.
  EXPECT_FALSE(plot_test::AreaIsBlank(expected, menu.x1, menu.y1, menu.x2, menu.y2));
  EXPECT_TRUE(plot_test::AreaIsBlank(actual, menu.x1, menu.y1, menu.x2, menu.y2));
  vpc::RgbImage masked = expected;
  for (int y = menu.y1; y <= menu.y2; ++y) {
    for (int x = menu.x1; x <= menu.x2; ++x) masked.At(x, y) = actual.At(x, y);
  }
  EXPECT_TRUE(plot_test::SameArea(actual, masked, 0, 0, actual.width_px - 1, actual.height_px - 1,
                                  CaseName(c.what)));
}

INSTANTIATE_TEST_SUITE_P(
    ReachableCubics, PlainScreen,
    testing::Values(
        ScreenCase{"vga_start_up_cubic", "vga", -1, "-1", "0.1076", {}},
        ScreenCase{"vga_no_y3_ranges", "vga", -1, "0", "1", {"-3", "3", "-3", "3"}},
        ScreenCase{"vga_neighbourhood", "vga", -1, "2.5", "-3", {"1", "0.5", "2"}},
        ScreenCase{"vga_cga_emulation", "vga", 0, "-1", "0.1076", {}},
        ScreenCase{"vga_mcga_emulation", "vga", 2, "1", "0", {"-2", "2", "-1", "3"}},
        ScreenCase{"vga_640x350", "vga", 4, "-1", "0.25", {}},
        ScreenCase{"vga_without_axes", "vga", -1, "-1", "0.1076", {}, false},
        ScreenCase{"vga_columns_only", "vga", -1, "3", "1e-3", {"-4", "6", "-5", "5"}, true, false},
        ScreenCase{"ega", "ega", -1, "-2", "7", {"-10", "10", "-10", "10"}},
        ScreenCase{"egamono", "egamono", -1, "-1", "0.1076", {}},
        ScreenCase{"cga", "cga", -1, "-1", "0.1076", {}},
        ScreenCase{"cga_640x200", "cga", 4, "0.5", "-0.5", {}},
        ScreenCase{"mcga", "mcga", -1, "-1", "0.1076", {"-1", "1", "-1", "1"}},
        ScreenCase{"hercules", "herc", -1, "-1", "0.1076", {}},
        ScreenCase{"att400", "att400", -1, "-1", "2", {}},
        ScreenCase{"pc3270", "pc3270", -1, "-1", "0.1076", {}},
        ScreenCase{"ibm8514", "ibm8514", -1, "-1", "0.1076", {}}),
    NameByWhat());

struct FactsCase {
  const char* what;
  std::vector<std::string> args;
  // A viewport pixel that the sweeps miss and the facts draw.
  int column, row;
};

void PrintTo(const FactsCase& c, std::ostream* out) {
  *out << c.what << ": arguments ";
  PrintQuotedList(c.args, out);
  *out << " pixel (" << c.column << ", " << c.row << ")";
}

class ScreenFacts : public testing::TestWithParam<FactsCase> {};

TEST_P(ScreenFacts, AddOnlyPixelsInsideThePlotAmongThemWhatTheSweepsMiss) {
  const FactsCase& c = GetParam();
  testing_vpc::TempWorkDir work;
  const std::string plain = work.path() + "/plain.png", full = work.path() + "/full.png";
  std::vector<std::string> plain_args = c.args, full_args = c.args;
  plain_args.insert(plain_args.end(), {"--plain", "-o", plain});
  full_args.insert(full_args.end(), {"-o", full});
  ASSERT_EQ(RunProcess(VELMORA_PLOT_BINARY, plain_args).exit_code, 0);
  ASSERT_EQ(RunProcess(VELMORA_PLOT_BINARY, full_args).exit_code, 0);
  const vpc::RgbImage a = Read(plain), b = Read(full);
  ASSERT_EQ(a.width_px, 640);
  ASSERT_EQ(b.width_px, 640);
  // On the 640x480 VGA screen the plot viewport is x 161..638, y 1..478;
  // the curve and the facts are drawn in colour 15, white.
  const vpc::Rgb white{255, 255, 255};
  for (int y = 0; y < a.height_px; ++y) {
    for (int x = 0; x < a.width_px; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      ASSERT_TRUE(x >= 161 && x <= 638 && y >= 1 && y <= 478) << "(" << x << ", " << y << ")";
      ASSERT_EQ(a.At(x, y), vpc::Rgb{}) << "a pixel of the plain picture changed";
      ASSERT_EQ(b.At(x, y), white);
    }
  }
  EXPECT_EQ(a.At(161 + c.column, 1 + c.row), vpc::Rgb{});
  EXPECT_EQ(b.At(161 + c.column, 1 + c.row), white);
}

INSTANTIATE_TEST_SUITE_P(
    MissedBySweeps, ScreenFacts,
    testing::Values(
        // x = 0 lies at column 238.5 of the 478 columns of [-3, 3]: ColumnOf(0)
        // = Round(238.5) = 239, RowOf(0) = 478 - Round(238.5) = 239. The
        // column sweep alone (a complete row sweep shows the point itself).
        FactsCase{"isolated_point_between_columns",
                  {"y^2 = x^2(x - 1)", "--region", "-3,3,-3,3", "--no-axes", "--columns-only"},
                  239,
                  239},
        // The oval over x in [-11, -10.9706] lies between the columns at
        // -11.006 and -10.881 of [-30, 30]; its left end (-11, 0) is at
        // ColumnOf(-11) = Round(151.05) = 151, RowOf(0) = 239.
        FactsCase{"sliver_oval_between_columns",
                  {"y^2 = x^3 - x^2 - 384x - 2772", "--region", "-30,30,-30,30", "--no-axes",
                   "--columns-only"},
                  151,
                  239}),
    NameByWhat());

// An equation whose coefficients lie below velmora's zero threshold, or
// beside it, draws the same screen as a multiple of it that velmora stores
// as typed: the curve itself, not the curve of its rounded-away terms.
struct MultipleCase {
  const char* what;
  const char* equation;
  const char* multiple;  // the same curve, every coefficient in velmora's range
  std::vector<std::string> region;
};

void PrintTo(const MultipleCase& c, std::ostream* out) {
  *out << c.what << ": " << c.equation << " beside " << c.multiple;
}

class ScreenMultiple : public testing::TestWithParam<MultipleCase> {};

TEST_P(ScreenMultiple, DrawsTheSameScreen) {
  const MultipleCase& c = GetParam();
  testing_vpc::TempWorkDir work;
  const auto draw = [&](const char* equation, const std::string& name) {
    std::vector<std::string> args = {equation,  "--screen", "vga",
                                     "--plain", "-o",       work.path() + "/" + name};
    args.insert(args.end(), c.region.begin(), c.region.end());
    const auto run = RunProcess(VELMORA_PLOT_BINARY, args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return Read(work.path() + "/" + name);
  };
  const vpc::RgbImage small = draw(c.equation, "small.png");
  const vpc::RgbImage multiple = draw(c.multiple, "multiple.png");
  ASSERT_EQ(small.width_px, multiple.width_px);
  ASSERT_EQ(small.height_px, multiple.height_px);
  int differing = 0;
  for (int y = 0; y < small.height_px; ++y) {
    for (int x = 0; x < small.width_px; ++x) differing += !(small.At(x, y) == multiple.At(x, y));
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Equations, ScreenMultiple,
                         testing::Values(MultipleCase{"term_below_threshold",
                                                      "1e-6*y^2 = x^3 - 1e-12*x",
                                                      "y^2 = 1e6 x^3 - 1e-6 x",
                                                      {"--region", "-3e-6,3e-6,-3e-6,3e-6"}},
                                         MultipleCase{"all_below_threshold",
                                                      "(x^3 - y^2 + x - 1)*1e-11 = 0",
                                                      "x^3 - y^2 + x - 1 = 0",
                                                      {}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

}  // namespace velmora::plotter
