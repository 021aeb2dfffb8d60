// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line grammar that velmora, velmora-view and velmora-plot share:
// GNU-style options (--name VALUE, --name=VALUE, -o VALUE, -oVALUE, combined
// short flags, "--" ending the options, operands anywhere), the --version
// text, and the splitting of a command given as one option value into words.
// Plain procedures over strings; it leans on nothing but the standard library.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vpc {

// One option a program knows: its long name without "--" and its short
// letter (0 when it has none), and whether it takes a value.
struct OptionDefinition {
  std::string_view long_name;
  char short_name = 0;
  bool takes_value = false;
};

// One option as the command line gave it.
struct GivenOption {
  // The index of its OptionDefinition.
  size_t index = 0;
  // The option as written, "-o" or "--size", for messages.
  std::string name;
  std::string value;
};

struct ParsedArguments {
  enum class Fault { kNone, kUnknownOption, kMissingValue, kUnwantedValue };
  Fault fault = Fault::kNone;
  // With a fault: one line saying what is wrong ("unknown option --dpi").
  std::string error;
  // The options in the order given, up to the fault.
  std::vector<GivenOption> options;
  // The other arguments in order: those that do not begin with '-', a lone
  // "-", and everything after "--".
  std::vector<std::string> operands;
};

// Reads `args` (the arguments after the program name) by the grammar above.
// Long names are matched whole (no abbreviations). An option that takes a
// value takes the next argument even when it begins with '-' (-o -).
[[nodiscard]] ParsedArguments ParseArguments(const std::vector<std::string>& args,
                                             std::span<const OptionDefinition> definitions);

// The first line of a --help text, with its newline: the usage line that
// follows the message of a wrong command line.
std::string UsageLine(std::string_view help);

// Closes standard output at the end of a run that wrote to it; false, with
// the reason, when the close fails (the last of the data did not get there).
[[nodiscard]] bool CloseStandardOutput(std::string& reason);

// The text of --version: "PROGRAM (velmora) VERSION", then the copyright and
// licence lines.
std::string VersionText(std::string_view program);

// Splits `command` into words as a POSIX shell splits a simple command, and
// does nothing else: blanks separate words; '...' keeps everything inside;
// "..." keeps everything but \ before $ ` " \ or a newline; a backslash
// outside quotes keeps the next character. $, `, *, |, ; and the rest are
// plain characters: nothing is expanded, run or redirected. False, with the
// reason in `error`, for an unclosed quote, a backslash at the end or no word
// at all.
[[nodiscard]] bool SplitCommandWords(std::string_view command, std::vector<std::string>& words,
                                     std::string& error);

}  // namespace vpc
