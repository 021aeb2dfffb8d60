// SPDX-License-Identifier: GPL-3.0-or-later
// The shared command-line grammar, the --version text and the splitting of
// a command into words (command_line_grammar.h).
#include "platform/command_line_grammar.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "velmora_version.h"

namespace vpc {
namespace {

// Reads the arguments in one pass: Run takes them one by one through next_ and files each as an
// operand or hands it to ReadLong or ReadShorts. Those may use up the following argument through
// Take, which moves next_ on so that Run does not read a value as an option. Fail sets the fault
// that ends Run's loop, and what was gathered before it stays in result_. Run moves result_ out,
// so a reader serves for one run. SplitCommandWords, further down, is a separate scanner that
// shares no state with this class.
class ArgumentReader {
 public:
  ArgumentReader(const std::vector<std::string>& args,
                 std::span<const OptionDefinition> definitions)
      : args_(args), definitions_(definitions) {}

  ParsedArguments Run() {
    bool options_ended = false;
    while (next_ < args_.size() && result_.fault == ParsedArguments::Fault::kNone) {
      const std::string& arg = args_[next_++];
      if (options_ended || arg == "-" || !arg.starts_with("-")) {
        result_.operands.push_back(arg);
      } else if (arg == "--") {
        options_ended = true;
      } else if (arg.starts_with("--")) {
        ReadLong(arg);
      } else {
        ReadShorts(arg);
      }
    }
    return std::move(result_);
  }

 private:
  void ReadLong(const std::string& arg) {
    // "--size=10" gives the name "--size" and the value "10"; without '=' the substr runs to the
    // end of the argument. Only the first '=' splits, so a value may contain more of them.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const std::string_view bare = std::string_view(name).substr(2);
    for (size_t i = 0; i < definitions_.size(); ++i) {
      // The empty check keeps an option that has only a short letter from matching "--=x", whose
      // bare name is empty.
      if (definitions_[i].long_name.empty() || definitions_[i].long_name != bare) continue;
      if (equals != std::string::npos) {
        if (!definitions_[i].takes_value) {
          return Fail(ParsedArguments::Fault::kUnwantedValue, name + " takes no value");
        }
        return Add(i, name, arg.substr(equals + 1));
      }
      return Take(i, name);
    }
    Fail(ParsedArguments::Fault::kUnknownOption, "unknown option " + name);
  }

  // "-abc": flags a and b, then c; a letter that takes a value takes the
  // rest of the argument, or the next argument when nothing is left.
  void ReadShorts(const std::string& arg) {
    for (size_t at = 1; at < arg.size(); ++at) {
      const std::string name = std::string("-") + arg[at];
      size_t i = 0;
      while (i < definitions_.size() && definitions_[i].short_name != arg[at]) ++i;
      if (i == definitions_.size())
        return Fail(ParsedArguments::Fault::kUnknownOption, "unknown option " + name);
      if (!definitions_[i].takes_value) {
        Add(i, name, "");
      } else if (at + 1 < arg.size()) {
        // The rest is taken as it stands: "-o=5" gives the value "=5", since '=' is special only
        // after a long name.
        return Add(i, name, arg.substr(at + 1));
      } else {
        return Take(i, name);
      }
    }
  }

  // The option `i` with the value of the next argument, if it needs one.
  void Take(size_t i, const std::string& name) {
    if (!definitions_[i].takes_value) return Add(i, name, "");
    if (next_ >= args_.size()) {
      return Fail(ParsedArguments::Fault::kMissingValue, name + " needs a value");
    }
    Add(i, name, args_[next_++]);
  }

  void Add(size_t i, const std::string& name, std::string value) {
    result_.options.push_back({i, name, std::move(value)});
  }

  void Fail(ParsedArguments::Fault fault, std::string message) {
    result_.fault = fault;
    result_.error = std::move(message);
  }

  // Held by reference, so the caller's vector must outlive the reader.
  const std::vector<std::string>& args_;
  std::span<const OptionDefinition> definitions_;
  size_t next_ = 0;
  ParsedArguments result_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args,
                               std::span<const OptionDefinition> definitions) {
  return ArgumentReader(args, definitions).Run();
}

std::string UsageLine(std::string_view help) {
  return std::string(help.substr(0, help.find('\n'))) + "\n";
}

bool CloseStandardOutput(std::string& reason) {
  // Cleared first so that an errno left by an earlier call is not given as the reason for this
  // failure.
  errno = 0;
  if (std::fclose(stdout) == 0) return true;
  reason = errno != 0 ? std::strerror(errno) : "write error";
  return false;
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " (velmora) " + VELMORA_VERSION +
         "\n"
         "Copyright (C) 2026 The VELMORA developers\n"
         "License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>\n"
         "You may share and change this program under that licence.\n"
         "It comes with no warranty, to the extent the law allows.\n";
}

// On failure words may already hold the words cut before the fault, so the result must be checked
// before they are used.
bool SplitCommandWords(std::string_view command, std::vector<std::string>& words,
                       std::string& error) {
  words.clear();
  std::string word;
  // A word exists once any of its characters or quotes has been read, so
  // that '' is an empty word.
  bool in_word = false;
  size_t at = 0;
  auto end_word = [&] {
    if (in_word) words.push_back(std::move(word));
    // A moved-from string has unspecified contents, so it is cleared before the next word starts.
    word.clear();
    in_word = false;
  };
  while (at < command.size()) {
    const char c = command[at++];
    if (IsBlank(c)) {
      end_word();
    } else if (c == '\'') {
      const size_t close = command.find('\'', at);
      if (close == std::string_view::npos) {
        error = "an unclosed ' in: " + std::string(command);
        return false;
      }
      // Appends without ending the word, so quoted and plain pieces join: a'b c'd is the single
      // word "ab cd".
      word.append(command.substr(at, close - at));
      at = close + 1;
      in_word = true;
    } else if (c == '"') {
      in_word = true;
      for (;;) {
        if (at >= command.size()) {
          error = "an unclosed \" in: " + std::string(command);
          return false;
        }
        const char d = command[at++];
        if (d == '"') break;
        if (d == '\\' && at < command.size() &&
            std::string_view("$`\"\\\n").find(command[at]) != std::string_view::npos) {
          // A backslash before a newline joins the lines, as in the shell.
          if (command[at] != '\n') word += command[at];
          ++at;
        } else {
          // A backslash before any other character stays: "a\b" in double quotes keeps all three
          // characters.
          word += d;
        }
      }
    } else if (c == '\\') {
      if (at >= command.size()) {
        error = "a \\ at the end of: " + std::string(command);
        return false;
      }
      const char escaped = command[at++];
      // An escaped newline vanishes without starting a word, so one standing between blanks adds
      // no empty word.
      if (escaped != '\n') {
        word += escaped;
        in_word = true;
      }
    } else {
      word += c;
      in_word = true;
    }
  }
  // The last word has no blank after it to end it.
  end_word();
  if (words.empty()) {
    error = "no program named in: " + std::string(command);
    return false;
  }
  return true;
}

}  // namespace vpc
