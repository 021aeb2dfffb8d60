// SPDX-License-Identifier: GPL-3.0-or-later
// ChooseScaleStep: the step of 1, 2 or 5 times a power of ten and the count
// of steps for a range.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "program/plot/axes.h"
#include "support/case_name.h"

namespace velmora::program {

namespace {

struct StepCase {
  double range;
  double step;
  int n;
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << "range " << c.range << " step " << c.step << " count " << c.n;
}

// "Range0_5" for the range 0.5, "Range5e_10" for 5e10.
std::string RangeName(const testing::TestParamInfo<StepCase>& info) {
  std::ostringstream text;
  text << "Range" << info.param.range;
  return CaseName(text.str());
}

class ScaleStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(ScaleStepTest, GivesStepAndCount) {
  const StepCase& c = GetParam();
  Real step;
  int16_t n = -1;
  ChooseScaleStep(Real(c.range), step, n);
  EXPECT_NEAR(step.ToDouble(), c.step, c.step * 1e-10) << "range " << c.range;
  EXPECT_EQ(n, c.n) << "range " << c.range;
}

INSTANTIATE_TEST_SUITE_P(RoundSteps, ScaleStepTest,
                         testing::Values(StepCase{10, 1, 10}, StepCase{2, 0.2, 10},
                                         StepCase{3, 0.5, 6}, StepCase{7, 1, 7},
                                         StepCase{20, 2, 10}, StepCase{40, 5, 8},
                                         StepCase{1, 0.1, 10}, StepCase{0.5, 0.05, 10},
                                         StepCase{0.12, 0.05, 2},
                                         // The two ranges of the overflow limit.
                                         StepCase{5e10, 5e9, 10}, StepCase{1e10, 1e9, 10},
                                         // Far ends of the Real range.
                                         StepCase{7e30, 1e30, 7}, StepCase{3e-30, 5e-31, 6}),
                         RangeName);

// Over a wide sweep of ranges the step is always 1, 2 or 5 times a power of
// ten and the range holds between 2 and 15 steps.
TEST(ScaleStepSweep, StepIsOneTwoOrFiveTimesAPowerOfTen) {
  for (double range = 1e-8; range < 1e12; range *= 1.37) {
    Real step;
    int16_t n = 0;
    ChooseScaleStep(Real(range), step, n);
    const double s = step.ToDouble();
    const double mantissa = s / std::pow(10.0, std::floor(std::log10(s) + 1e-9));
    const bool round = std::fabs(mantissa - 1) < 1e-8 || std::fabs(mantissa - 2) < 1e-8 ||
                       std::fabs(mantissa - 5) < 1e-8;
    EXPECT_TRUE(round) << "range " << range << " step " << s;
    EXPECT_LE(std::fabs(n - range / s), 0.5 + 1e-9) << "range " << range;
    EXPECT_GE(n, 2) << "range " << range;
    EXPECT_LE(n, 15) << "range " << range;
  }
}

}  // namespace

}  // namespace velmora::program
