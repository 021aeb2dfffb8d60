// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures drawn through the whole program by a key script, compared with
// the exact curve (support/reference_curve.h): regions whose two ranges
// differ by orders of magnitude, where a root's pixel must be measured along
// its own axis, and a curve whose one component in the plot is an oval
// smaller than a pixel, which the completed picture must show.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "platform/machine.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/case_name.h"
#include "support/plot_machine.h"
#include "support/reference_curve.h"

namespace velmora::program {

namespace {

using plot_test::PixelSet;

struct PictureCase {
  const char* what;
  // From the title screen to the confirmed region, and then the plot
  // screen's keys; the script ends while the plot screen waits for a key.
  std::string to_plot;
  std::string plot_keys;
  // Lines per pixel of the exact reference: finer for a component that
  // falls between the lines.
  int reference_lines_per_pixel;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.what; }

struct Picture {
  PixelSet drawn;
  PixelSet exact;
};

// The viewport pixels of the plot screen at the end of the key script.
PixelSet PixelsAfter(const std::string& keys) {
  vpc::MachineConfig config;
  config.headless = true;
  config.key_script = keys;
  EXPECT_EQ(vpc::RunMachine(config, RunVelmora), 0);
  // The machine keeps the last screen.
  return plot_test::ViewportPixels();
}

// The curve's pixels: the picture less the axes and scale marks, which the
// same region shows when Esc stops the column sweep before its first column.
Picture DrawByKeys(const PictureCase& c) {
  const PixelSet frame = PixelsAfter(c.to_plot + "{during:Esc}");
  Picture p;
  for (const auto& pixel : PixelsAfter(c.to_plot + c.plot_keys)) {
    if (!frame.count(pixel)) p.drawn.insert(pixel);
  }
  // The program's globals keep the equation and the plot's geometry.
  p.exact = plot_test::ExactCurvePixels(State().Equation, plot_test::GeometryNow(),
                                        c.reference_lines_per_pixel);
  return p;
}

class CompletedPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(CompletedPicture, ShowsTheExactCurveAndNothingElse) {
  const PictureCase& c = GetParam();
  const Picture p = DrawByKeys(c);
  ASSERT_FALSE(p.exact.empty());
  const plot_test::Agreement a = plot_test::CompareWithin(p.drawn, p.exact, 1);
  std::cout << "[ agreement ] " << c.what << ": recall " << a.recall << ", precision "
            << a.precision << " (" << a.reference_pixels << " curve pixels, " << a.drawn_pixels
            << " drawn)\n";
  EXPECT_EQ(a.recall, 1.0);
  EXPECT_EQ(a.precision, 1.0);
}

// The start-up cubic, both coefficient fields kept, then the ranges dialog.
const std::string kDefaultCubicRanges = "{Enter}{Enter}{Enter}S3";

INSTANTIATE_TEST_SUITE_P(
    Pictures, CompletedPicture,
    testing::Values(
        // x range 0.01 wide, y range 1e-4 tall: a y pixel is 1/75 of an x
        // pixel. Without key 4 the column sweep alone, then both sweeps.
        PictureCase{
            "UnequalRangesColumnSweep",
            kDefaultCubicRanges + "-0.9956{Enter}-0.9856{Enter}1.16205{Enter}1.16215{Enter}S", "",
            2},
        PictureCase{
            "UnequalRangesBothSweeps",
            kDefaultCubicRanges + "-0.9956{Enter}-0.9856{Enter}1.16205{Enter}1.16215{Enter}S", "4",
            2},
        // An x range 1e6 wide and a y range 1e-6 tall across the curve.
        PictureCase{
            "RangesOneMillionToOneMillionth",
            kDefaultCubicRanges + "-500000{Enter}500000{Enter}1.1621{Enter}1.162101{Enter}S", "4",
            2},
        // The start-up cubic with y^3 coefficient -0.25 and constant
        // 2.24242027738085 has an oval of about 1/6 by 1/3 pixel at the
        // centre of this neighbourhood, between the lines of both sweeps.
        PictureCase{"OvalSmallerThanAPixel",
                    "{Enter}-0.25{Enter}2.24242027738085{Enter}S2"
                    "0.55855596426705358{Enter}-0.40823953421830453{Enter}0.001{Enter}S",
                    "4", 16}),
    NameByWhat());

}  // namespace

}  // namespace velmora::program
