// velmora: parses the options of the virtual PC and runs the program on it.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/options.h"
#include "shell/shell.h"
#include "velmora_version.h"

// Turns the parsed command line into the exit status. Help and version print to standard output
// and give 0, while a parse error goes to standard error and gives 2. Only kRun leaves the switch,
// and its status is whatever RunMachine returns.
int main(int argc, char** argv) {
  const vpc::CommandLine command_line =
      vpc::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command_line.action) {
    case vpc::CommandLine::Action::kHelp:
      std::fputs(vpc::HelpText().c_str(), stdout);
      return 0;
    case vpc::CommandLine::Action::kVersion:
      std::printf("velmora %s\n", VELMORA_VERSION);
      return 0;
    case vpc::CommandLine::Action::kError:
      std::fprintf(stderr, "velmora: %s\n", command_line.error.c_str());
      return 2;
    case vpc::CommandLine::Action::kRun:
      break;
  }
  return vpc::RunMachine(command_line.config, RunVelmora);
}
