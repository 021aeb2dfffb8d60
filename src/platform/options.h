// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of velmora: options that configure the virtual PC (the
// program itself takes no arguments), read by the grammar the three programs
// share.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"

namespace vpc {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  MachineConfig config;
  // kError: the one-line message for standard error.
  std::string error;
  // kError: the usage line follows the message (an unknown option, a value
  // missing, an argument that is not an option).
  bool show_usage = false;
};

// Parses the arguments after the program name by the shared grammar
// (command_line_grammar.h): --keys abc or --keys=abc, -h, "--" ends the
// options.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help; its first line is the usage line.
std::string HelpText();

}  // namespace vpc
