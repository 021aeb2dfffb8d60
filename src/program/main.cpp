// SPDX-License-Identifier: GPL-3.0-or-later
// velmora: parses the options of the virtual PC and runs the program on it.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/command_line_grammar.h"
#include "platform/host_file.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "program/shell/shell.h"

namespace {

// Writes `text` to standard output; 0 when all of it got there, otherwise 2
// with the reason on standard error (a full device, a closed pipe).
int WriteOutput(const std::string& text) {
  std::string reason;
  if (vpc::WriteStandardOutput(text, reason)) return 0;
  std::fprintf(stderr, "velmora: cannot write to standard output: %s\n", reason.c_str());
  return 2;
}

int Run(int argc, char** argv) {
  const vpc::CommandLine command_line =
      vpc::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command_line.action) {
    case vpc::CommandLine::Action::kHelp:
      return WriteOutput(vpc::HelpText());
    case vpc::CommandLine::Action::kVersion:
      return WriteOutput(vpc::VersionText("velmora"));
    case vpc::CommandLine::Action::kError: {
      std::fprintf(stderr, "velmora: %s\n", command_line.error.c_str());
      if (command_line.show_usage) std::fputs(vpc::UsageLine(vpc::HelpText()).c_str(), stderr);
      return 2;
    }
    case vpc::CommandLine::Action::kRun:
      break;
  }
  return vpc::RunMachine(command_line.config, velmora::program::RunVelmora);
}

}  // namespace

int main(int argc, char** argv) {
  // RunMachine catches what the running program throws; this catches what
  // the command line throws, so that nothing ends in std::terminate.
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora: internal error: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "velmora: internal error\n");
  }
  return vpc::kInternalErrorExit;
}
