// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines that velmora-plot answers before it loads its figure
// module: the early answer is the one the whole command line reader gives,
// for a table of command lines and for random ones that begin with an
// answered argument and go on with any mix of options, values, operands
// and mistakes.
#include "plotter/figure/plot_answers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "plotter/figure/plot_command.h"
#include "support/exact_curve.h"

namespace velmora::plotter {
namespace {

using velmora::plotter::EarlyAnswer;
using velmora::plotter::EarlyAnswerOf;

// What the whole reader makes of `args`, as an early answer: kFullCommand
// for anything but help, version and the refusal of no EQUATION.
EarlyAnswer FullReaderAnswer(const std::vector<std::string>& args) {
  const PlotCommand command = ParsePlotCommand(args);
  switch (command.action) {
    case PlotCommand::Action::kHelp:
      return EarlyAnswer::kHelp;
    case PlotCommand::Action::kVersion:
      return EarlyAnswer::kVersion;
    case PlotCommand::Action::kError:
      if (command.error == velmora::plotter::kNoEquationMessage && command.show_usage) {
        return EarlyAnswer::kNoEquation;
      }
      break;
    case PlotCommand::Action::kRun:
      break;
  }
  return EarlyAnswer::kFullCommand;
}

struct EarlyCase {
  std::vector<std::string> args;
  EarlyAnswer early;
};

void PrintTo(const EarlyCase& c, std::ostream* out) {
  *out << "arguments";
  for (const std::string& arg : c.args) *out << " [" << arg << "]";
  *out << " answered " << static_cast<int>(c.early);
}

class EarlyAnswers : public testing::TestWithParam<EarlyCase> {};

TEST_P(EarlyAnswers, AreTheWholeReadersAnswers) {
  const EarlyCase& c = GetParam();
  EXPECT_EQ(EarlyAnswerOf(c.args), c.early);
  if (c.early != EarlyAnswer::kFullCommand) {
    EXPECT_EQ(FullReaderAnswer(c.args), c.early);
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, EarlyAnswers,
    testing::Values(EarlyCase{{}, EarlyAnswer::kNoEquation},
                    EarlyCase{{"--help"}, EarlyAnswer::kHelp},
                    EarlyCase{{"-h"}, EarlyAnswer::kHelp},
                    EarlyCase{{"--help", "--size", "0x0", "--no-such"}, EarlyAnswer::kHelp},
                    EarlyCase{{"-h", "--region", "1,0,0,1", "y = x"}, EarlyAnswer::kHelp},
                    EarlyCase{{"--version"}, EarlyAnswer::kVersion},
                    EarlyCase{{"--version", "--help"}, EarlyAnswer::kVersion},
                    EarlyCase{{"--version", "y = (x"}, EarlyAnswer::kVersion},
                    // The first argument alone does not decide these: read whole.
                    EarlyCase{{"y = x", "--help"}, EarlyAnswer::kFullCommand},
                    EarlyCase{{"--", "--help"}, EarlyAnswer::kFullCommand},
                    EarlyCase{{"--help=1"}, EarlyAnswer::kFullCommand},
                    EarlyCase{{"--region", "1,0,0,1", "--help"}, EarlyAnswer::kFullCommand},
                    EarlyCase{{"-hx"}, EarlyAnswer::kFullCommand},
                    EarlyCase{{"--helpx"}, EarlyAnswer::kFullCommand},
                    EarlyCase{{"--versions"}, EarlyAnswer::kFullCommand},
                    EarlyCase{{""}, EarlyAnswer::kFullCommand},
                    EarlyCase{{"-"}, EarlyAnswer::kFullCommand}));

// Random command lines that begin with --help, -h or --version: whatever
// follows, the whole reader answers them as the first argument does.
TEST(EarlyAnswerProperty, WhateverFollowsTheFirstArgument) {
  const std::vector<std::string> firsts = {"--help", "-h", "--version"};
  const std::vector<std::string> words = {
      "--help",     "-h",        "--version", "--size",  "640x480",  "0x0",     "--region",
      "1,0,0,1",    "-5,5,-5,5", "--centre",  "1/0,2",   "--radius", "-1",      "--screen",
      "nosuch:9",   "-o",        "-",         "out.svg", "--pixels", "--plain", "--report",
      "--describe", "--no-such", "--dpi",     "1e999",   "--",       "y = x",   "y = (x",
      "",           "-x",        "--marks",   "flexes",  "--help=1", "-hx",     "--line-width"};
  std::mt19937 random(20261225);
  const int cases = exact_test::CaseCount(400);
  for (int i = 0; i < cases; ++i) {
    std::vector<std::string> args = {firsts[random() % firsts.size()]};
    const size_t more = random() % 8;
    for (size_t k = 0; k < more; ++k) args.push_back(words[random() % words.size()]);
    const EarlyAnswer early = EarlyAnswerOf(args);
    ASSERT_NE(early, EarlyAnswer::kFullCommand) << testing::PrintToString(EarlyCase{args, early});
    ASSERT_EQ(FullReaderAnswer(args), early) << testing::PrintToString(EarlyCase{args, early});
  }
}

}  // namespace
}  // namespace velmora::plotter
