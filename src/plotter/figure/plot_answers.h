// SPDX-License-Identifier: GPL-3.0-or-later
// The answers of velmora-plot that need neither the curve nor the libraries
// that draw and study it: the --help text, the --version text, a failure's
// one line on standard error, and the command lines whose first argument
// alone decides what they ask for. The program answers these before it loads
// its figure module, so they cost no more than the C++ run-time's start-up.
// Leans on the shared command-line grammar and the host's standard output
// (src/platform) alone.
#pragma once

#include <string>
#include <vector>

namespace velmora::plotter {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The message of a command line without EQUATION.
inline constexpr const char* kNoEquationMessage = "no EQUATION given (see --help)";

// What a command line asks for when its first argument alone decides it,
// whatever follows: --help, -h or --version first (the first option the
// command gives is the one it is answered by), or no argument at all (no
// EQUATION). kFullCommand when the rest must be read.
enum class EarlyAnswer { kFullCommand, kHelp, kVersion, kNoEquation };
EarlyAnswer EarlyAnswerOf(const std::vector<std::string>& args);

// Writes the early answer (not kFullCommand) and returns the exit code.
int WriteEarlyAnswer(EarlyAnswer answer);

// "velmora-plot: MESSAGE" on standard error; returns `code`.
int Fail(int code, const std::string& message);

// Fail(kExitUsage, message), then the usage line when `show_usage` (the
// grammar itself is broken).
int FailUsage(const std::string& message, bool show_usage);

// Writes `text` to standard output: 0 when all of it got there, otherwise
// one line on standard error and exit code 1 (a full device, a closed pipe).
int WriteOutput(const std::string& text);

// The text of --help.
std::string PlotHelpText();

}  // namespace velmora::plotter
