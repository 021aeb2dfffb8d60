// The command line of velmora: options that configure the virtual PC (the
// program itself takes no arguments).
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
};

// Parses the arguments after the program name. Options take their value as
// the next argument or after '=' (--keys=abc).
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

}  // namespace vpc
