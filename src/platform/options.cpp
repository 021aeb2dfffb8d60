// SPDX-License-Identifier: GPL-3.0-or-later
// Command line parsing for velmora: the options, read by the grammar the
// three programs share, into a machine configuration, --keys-file read at
// once (through the bounded host file reader), and the --help text.
#include "platform/options.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/adapter_names.h"
#include "platform/command_line_grammar.h"
#include "platform/host_file.h"

namespace vpc {
namespace {

// The longest key script file read; a longer one is refused rather than
// read without end (a device such as /dev/zero).
constexpr size_t kMaxScriptFileBytes = size_t(16) << 20;

// The values are positions in kOptions, because Run casts the parsed option's index straight to
// OptionId: kAdapterOption is 8 and kOptions[8] is "adapter". A new option needs its entry at the
// same place in both lists, and a case in Run's switch. The enum is unscoped so that an index
// compares with it without a cast.
enum OptionId : size_t {
  kHelpOption,
  kVersionOption,
  kHeadlessOption,
  kKeysOption,
  kKeysFileOption,
  kTextDumpOption,
  kScreenshotOption,
  kPrintCommandOption,
  kAdapterOption,
  kDriveOption,
};

// In the order of OptionId.
constexpr OptionDefinition kOptions[] = {
    {"help", 'h', false},    {"version", 0, false},      {"headless", 0, false},
    {"keys", 0, true},       {"keys-file", 0, true},     {"text-dump", 0, true},
    {"screenshot", 0, true}, {"print-command", 0, true}, {"adapter", 0, true},
    {"drive", 0, true},
};

// Builds one CommandLine in result_, whose action doubles as the parser's state: kRun means
// nothing has gone wrong or cut the run short so far, and any other value ends the work. Run moves
// result_ out, so a Parser serves for one call.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  CommandLine Run() {
    const ParsedArguments parsed = ParseArguments(args_, kOptions);
    // A flag of its own, since an empty key_script cannot tell "not given" from an empty script:
    // --keys= followed by --keys-file is still refused as a second script.
    bool keys_given = false;
    MachineConfig& config = result_.config;
    for (const GivenOption& option : parsed.options) {
      // The first option that settles the outcome wins: with --help before a bad --adapter, the
      // adapter is not looked at and the help is shown. The same test stops the loop after a
      // failed option.
      if (result_.action != CommandLine::Action::kRun) break;
      const std::string& arg = option.name;
      const std::string& text = option.value;
      switch (OptionId(option.index)) {
        case kHelpOption:
          result_.action = CommandLine::Action::kHelp;
          break;
        case kVersionOption:
          result_.action = CommandLine::Action::kVersion;
          break;
        case kHeadlessOption:
          config.headless = true;
          break;
        case kKeysOption:
        case kKeysFileOption:
          if (keys_given) {
            Fail("give the key script once, with --keys or --keys-file");
          } else if (option.index == kKeysOption) {
            config.key_script = text;
          } else {
            ReadKeysFile(text);
          }
          keys_given = true;
          break;
        case kTextDumpOption:
        case kScreenshotOption:
          // An empty path in the configuration means "not written", so an empty value would
          // silently drop the file that was asked for. After a failure the assignment below still
          // runs, but the action is then kError and the loop ends. A repeated option replaces the
          // earlier path.
          if (text.empty()) Fail(arg + " needs a non-empty value (or - for standard output)");
          (option.index == kTextDumpOption ? config.text_dump_path : config.screenshot_path) = text;
          break;
        case kPrintCommandOption:
          SetPrintCommand(text);
          break;
        case kAdapterOption:
          SetAdapter(text);
          break;
        case kDriveOption:
          AddDrive(text);
          break;
      }
    }
    // Comes before the grammar's own fault is looked at, so a help or version request, or an error
    // in an option's value, takes precedence over a fault or a stray operand. The move is spelled
    // out because result_ is a member, which a plain return would copy.
    if (result_.action != CommandLine::Action::kRun) return std::move(result_);
    if (parsed.fault != ParsedArguments::Fault::kNone) {
      FailWithUsage(parsed.error + " (see --help)");
    } else if (!parsed.operands.empty()) {
      FailWithUsage("velmora takes no arguments, only options: " + parsed.operands.front() +
                    " (see --help)");
    } else if (config.text_dump_path == "-" && config.screenshot_path == "-") {
      // Checked only after the loop, when both paths have their final values, since the two
      // options can come in either order and can be repeated.
      Fail("--text-dump - and --screenshot - would both write to standard output");
    }
    return std::move(result_);
  }

 private:
  void ReadKeysFile(const std::string& path) {
    // The script's bytes are taken as they are; its syntax is not checked here, so a malformed
    // script still parses as a command line and is reported by RunMachine.
    HostFileRead read = ReadHostFileAtMost(path, kMaxScriptFileBytes);
    if (read.result == HostFileRead::Result::kRead) {
      result_.config.key_script = std::move(read.bytes);
      return;
    }
    // The "16 MiB" in the message is written out by hand and has to follow kMaxScriptFileBytes (16
    // << 20 bytes) if that changes.
    Fail("--keys-file: cannot read " + path + ": " +
         (read.result == HostFileRead::Result::kTooLong ? "longer than 16 MiB" : read.reason));
  }

  // The command is split now, so that a wrong one is refused before the
  // program starts; the printer splits it again when it runs it.
  void SetPrintCommand(const std::string& command) {
    // Only the success of the split matters here: the words are dropped and the configuration
    // keeps the command as it was typed.
    std::vector<std::string> words;
    std::string error;
    if (!SplitCommandWords(command, words, error)) return Fail("--print-command: " + error);
    result_.config.print_command = command;
  }

  void SetAdapter(const std::string& name) {
    // The adapter changes only when the name is known; without the option it stays at
    // MachineConfig's default, Vga. A repeated --adapter replaces the earlier one.
    if (const std::optional<Adapter> adapter = AdapterNamed(name)) {
      result_.config.adapter = *adapter;
      return;
    }
    Fail("--adapter: unknown adapter " + name + " (" + AdapterNameList() + ")");
  }

  void AddDrive(const std::string& mapping) {
    // The length test comes first, so that indexes 0 and 1 exist when they are read; it also
    // refuses "D=", which names no directory. The cast is needed because isalpha is undefined for
    // a negative char.
    if (mapping.size() < 3 || mapping[1] != '=' ||
        !std::isalpha(static_cast<unsigned char>(mapping[0]))) {
      Fail("--drive: expected X=DIR, not " + mapping);
      return;
    }
    // Upper case is the form the drives map is keyed by, so "d=/srv" is stored under 'D' and a
    // later "D=/tmp" counts as the same drive.
    const char letter = char(std::toupper(static_cast<unsigned char>(mapping[0])));
    const std::string dir = mapping.substr(2);
    // Passing an error_code makes is_directory return false instead of throwing, so a path that is
    // missing or cannot be examined gets the same message as one that is a plain file.
    std::error_code error;
    if (letter == 'C') {
      Fail("--drive: C: is the host's own file system and cannot be mapped");
    } else if (result_.config.drives.count(letter)) {
      Fail(std::string("--drive: ") + letter + ": is mapped twice");
    } else if (!std::filesystem::is_directory(dir, error)) {
      Fail("--drive: " + dir + " is not a directory");
    } else {
      result_.config.drives[letter] = dir;
    }
  }

  // Keeps the first error: once the action is kError, later messages are dropped. It returns
  // normally, so a caller that must not go on has to return by itself.
  void Fail(std::string message) {
    if (result_.action == CommandLine::Action::kError) return;
    result_.action = CommandLine::Action::kError;
    result_.error = std::move(message);
  }

  void FailWithUsage(std::string message) {
    Fail(std::move(message));
    result_.show_usage = true;
  }

  // A reference, not a copy: the vector must outlive the parser, as it does for the temporary in
  // ParseCommandLine.
  const std::vector<std::string>& args_;
  CommandLine result_;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Run(); }

// The adapter names and the default are literal text here, while the error of SetAdapter takes its
// list from AdapterNameList, so a new adapter has to be added to this text too.
std::string HelpText() {
  return "Usage: velmora [OPTION]...\n"
         "Plane cubic curves on a virtual PC. The options configure the virtual PC:\n"
         "  --headless           no window; keys come from the key script\n"
         "  --keys SCRIPT        type the keys of SCRIPT, e.g. 'abc{Enter}{F1}{Esc}'\n"
         "  --keys-file FILE     type the keys of the script in FILE\n"
         "  --text-dump FILE     write the text screen to FILE at the end (- for\n"
         "                       standard output)\n"
         "  --screenshot FILE    write the screen as a PNG to FILE at the end (- for\n"
         "                       standard output)\n"
         "  --print-command CMD  print screen runs the command line CMD, split into\n"
         "                       words as a shell would but run without one, with\n"
         "                       the PNG's path added: --print-command 'lp -d office'\n"
         "                       (default: write print-NNNN.png here)\n"
         "  --adapter NAME       display adapter: cga mcga ega ega64 egamono herc\n"
         "                       att400 vga pc3270 ibm8514 (default vga)\n"
         "  --drive X=DIR        DOS drive X: is the host directory DIR (repeatable)\n"
         "  -h, --help           show this help\n"
         "  --version            show the version\n"
         "A value may also follow its option after '=' (--adapter=cga); -- ends the\n"
         "options. The end of the run (also when the key script runs out) writes\n"
         "the files of --text-dump and --screenshot. Key script syntax: characters\n"
         "stand for themselves; {Enter} {Esc} {Backspace} {Tab} {Up} {Down} {Left}\n"
         "{Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10}; a key with\n"
         "Shift+, Ctrl+ or Alt+ before it types what that combination delivers on\n"
         "a PC: {Shift+F1} {Ctrl+F1} {Alt+F1} {Alt+A}..{Alt+Z} {Ctrl+A}..{Ctrl+Z}\n"
         "{Alt+1}..{Alt+0} {Alt+-} {Alt+=} {Ctrl+Enter} {Alt+Enter} {Alt+Esc}\n"
         "{Shift+Tab} {Ctrl+Left} ...; {{ is a brace; {text:FILE} and {shot:FILE}\n"
         "write a dump or screenshot when the program next waits for a key;\n"
         "{during:KEY} types KEY as soon as the key before it has been read.\n"
         "Exit code 0 when the program ends; 2 for a wrong command line (see\n"
         "velmora(1) for the others).\n";
}

}  // namespace vpc
