// SPDX-License-Identifier: GPL-3.0-or-later
// The screen request of a velmora-plot command line: the region's numbers
// as velmora's entry fields store them, a centre and radius turned into the
// bounds the neighbourhood dialog sets, and the regions velmora's numbers
// cannot hold refused with a reason that points to --size.
#include "plotter/figure/screen_request.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "plotter/analysis/equation_parser.h"
#include "support/case_name.h"

namespace velmora::plotter {

namespace {

using velmora::plotter::ScreenRequestFor;

// Takes the arguments without a program name, the equation first. A parse failure is recorded with
// EXPECT_EQ, which does not stop the test, so the caller goes on with whatever command came back.
PlotCommand Command(const std::vector<std::string>& args) {
  const PlotCommand command = ParsePlotCommand(args);
  EXPECT_EQ(command.action, PlotCommand::Action::kRun) << command.error;
  return command;
}

// Parses outside the command line, since ScreenRequestFor takes the exact cubic as an argument of
// its own. Callers keep the result in a named local because the request may point to it.
ExactCubic Cubic(const std::string& equation) {
  ExactCubic cubic;
  EquationError error;
  EXPECT_TRUE(ParseEquation(equation, cubic, error)) << error.message;
  return cubic;
}

struct BoundsCase {
  std::string what;
  std::vector<std::string> args;
  // Filled by position, in the same order as the four numbers of --region.
  double x_min, x_max, y_min, y_max;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type; a failing case then shows its arguments as a quoted list.
void PrintTo(const BoundsCase& c, std::ostream* out) {
  *out << c.what << ": ";
  PrintQuotedList(c.args, out);
}

class ScreenBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(ScreenBounds, AreTheProgramsOwn) {
  const BoundsCase& k = GetParam();
  // Fixed for the whole suite, so each case has to give this same equation as its first argument.
  const ExactCubic cubic = Cubic("y = x^3");
  ScreenRequest request;
  std::string error;
  ASSERT_TRUE(ScreenRequestFor(Command(k.args), cubic, request, error)) << error;
  // Compared without a tolerance. For the centre 1,-2 and radius 0.5, x runs from 1 - 0.5 = 0.5 to
  // 1.5 and y from -2 - 0.5 = -2.5 to -1.5.
  EXPECT_EQ(request.x_min.ToDouble(), k.x_min);
  EXPECT_EQ(request.x_max.ToDouble(), k.x_max);
  EXPECT_EQ(request.y_min.ToDouble(), k.y_min);
  EXPECT_EQ(request.y_max.ToDouble(), k.y_max);
}

// The bounds are chosen exact in binary, so that the expected values are
// what the program's 40-bit numbers hold.
INSTANTIATE_TEST_SUITE_P(
    Regions, ScreenBounds,
    testing::Values(
        BoundsCase{"default_region", {"y = x^3"}, -5, 5, -5, 5},
        BoundsCase{"region", {"y = x^3", "--region", "-2.5,0.75,-1,4"}, -2.5, 0.75, -1, 4},
        BoundsCase{"centre_and_radius",
                   {"y = x^3", "--centre", "1,-2", "--radius", "0.5"},
                   0.5,
                   1.5,
                   -2.5,
                   -1.5},
        // Below the zero threshold a number is stored as 0.
        BoundsCase{
            "bound_below_the_threshold", {"y = x^3", "--region", "-1e-12,1,-1,1"}, 0, 1, -1, 1}),
    NameByWhat());

TEST(ScreenRequest, CarriesTheAdapterModeAndChoices) {
  const ExactCubic cubic = Cubic("y^2 = x^3 - x");
  ScreenRequest request;
  std::string error;
  ASSERT_TRUE(ScreenRequestFor(Command({"y^2 = x^3 - x", "--screen", "ega:1", "--no-axes"}), cubic,
                               request, error))
      << error;
  EXPECT_EQ(request.adapter, vpc::Adapter::Ega);
  EXPECT_EQ(request.resolution_entry, 1);
  EXPECT_FALSE(request.axes);
  // The address is compared, not the coefficients: the request refers to the caller's cubic, which
  // must therefore outlive it.
  EXPECT_EQ(request.exact_curve, &cubic);
}

TEST(ScreenRequest, PlainAsksForNoCheckAgainstTheExactCurve) {
  const ExactCubic cubic = Cubic("y^2 = x^3 - x");
  ScreenRequest request;
  std::string error;
  ASSERT_TRUE(ScreenRequestFor(Command({"y^2 = x^3 - x", "--plain"}), cubic, request, error))
      << error;
  EXPECT_EQ(request.exact_curve, nullptr);
}

struct RefusedCase {
  std::string what;
  std::vector<std::string> args;
  std::string error;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.what << ": ";
  PrintQuotedList(c.args, out);
}

class ScreenRequestRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ScreenRequestRefused, SaysWhyAndPointsToSize) {
  const RefusedCase& k = GetParam();
  // Built from the case's own equation, unlike in the bounds test, because a refusal can come from
  // the coefficients; args[0] must be the equation.
  const ExactCubic cubic = Cubic(k.args[0]);
  ScreenRequest request;
  std::string error;
  // Command expects the parse to succeed, so even 1/3 has to pass the parser and be refused only
  // here.
  EXPECT_FALSE(ScreenRequestFor(Command(k.args), cubic, request, error));
  EXPECT_EQ(error, k.error);
}

// Of -1e39 and 1e39, both out of range, the message names the lower bound. In the last case the y
// coefficient is 1e-50 of the x^3 one, far under the 1e-10 limit.
INSTANTIATE_TEST_SUITE_P(
    Regions, ScreenRequestRefused,
    testing::Values(
        RefusedCase{"fraction",
                    {"y = x", "--region", "-1,1/3,-1,1"},
                    "velmora's entry fields take decimal numbers, not 1/3; use --size"},
        RefusedCase{"beyond_the_reals",
                    {"y = x", "--region", "-1e39,1e39,-1,1"},
                    "the region number -1e39 lies beyond velmora's numbers (about 1.7e38); use "
                    "--size"},
        RefusedCase{"radius_below_the_threshold",
                    {"y = x", "--centre", "0,0", "--radius", "1e-11"},
                    "velmora stores a radius below 1e-10 as 0; use --size"},
        // 1 + 1e-13 rounds to 1 in 40 bits.
        RefusedCase{"narrower_than_the_reals",
                    {"y = x", "--region", "1,1.0000000000001,-1,1"},
                    "the region is too narrow for velmora's numbers; use --size"},
        RefusedCase{"coefficients_beyond_the_reals",
                    {"y = 1e50 x^3"},
                    "the y coefficient is too small beside the x^3 coefficient for velmora's "
                    "numbers (they span 1e-10 to 1.7e38); use --size"}),
    NameByWhat());

}  // namespace

}  // namespace velmora::plotter
