// Command line parsing for velmora: the options into a machine
// configuration, --keys-file read at once (through the bounded host file
// reader), and the --help text.
#include "platform/options.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/host_file.h"

namespace vpc {
namespace {

constexpr std::pair<std::string_view, Adapter> kAdapterNames[] = {
    {"cga", Adapter::Cga},         {"mcga", Adapter::Mcga},       {"ega", Adapter::Ega},
    {"ega64", Adapter::Ega64},     {"egamono", Adapter::EgaMono}, {"herc", Adapter::Herc},
    {"att400", Adapter::Att400},   {"vga", Adapter::Vga},         {"pc3270", Adapter::Pc3270},
    {"ibm8514", Adapter::Ibm8514},
};

// The longest key script file read; a longer one is refused rather than
// read without end (a device such as /dev/zero).
constexpr size_t kMaxScriptFileBytes = size_t(16) << 20;

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  CommandLine Run() {
    bool keys_given = false;
    while (next_ < args_.size() && result_.action == CommandLine::Action::kRun) {
      std::string arg = args_[next_++];
      std::optional<std::string> inline_value;
      if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
        inline_value = arg.substr(eq + 1);
        arg.resize(eq);
      }
      auto value = [&]() -> std::optional<std::string> {
        if (inline_value) return inline_value;
        if (next_ < args_.size()) return args_[next_++];
        Fail(arg + " needs a value");
        return std::nullopt;
      };
      auto no_value = [&] {
        if (inline_value) Fail(arg + " takes no value");
        return !inline_value;
      };
      MachineConfig& config = result_.config;
      if (arg == "--help") {
        if (no_value()) result_.action = CommandLine::Action::kHelp;
      } else if (arg == "--version") {
        if (no_value()) result_.action = CommandLine::Action::kVersion;
      } else if (arg == "--headless") {
        if (no_value()) config.headless = true;
      } else if (arg == "--keys" || arg == "--keys-file") {
        auto text = value();
        if (!text) break;
        if (keys_given) {
          Fail("give the key script once, with --keys or --keys-file");
        } else if (arg == "--keys") {
          config.key_script = *text;
        } else if (HostFileRead read = ReadHostFileAtMost(*text, kMaxScriptFileBytes);
                   read.result == HostFileRead::Result::kRead) {
          config.key_script = std::move(read.bytes);
        } else {
          Fail(
              "--keys-file: cannot read " + *text + ": " +
              (read.result == HostFileRead::Result::kTooLong ? "longer than 16 MiB" : read.reason));
        }
        keys_given = true;
      } else if (arg == "--text-dump" || arg == "--screenshot" || arg == "--print-command") {
        auto text = value();
        if (!text) break;
        if (text->empty()) Fail(arg + " needs a non-empty value");
        (arg == "--text-dump"    ? config.text_dump_path
         : arg == "--screenshot" ? config.screenshot_path
                                 : config.print_command) = *text;
      } else if (arg == "--adapter") {
        if (auto name = value()) SetAdapter(*name);
      } else if (arg == "--drive") {
        if (auto mapping = value()) AddDrive(*mapping);
      } else if (arg.starts_with("-")) {
        Fail("unknown option " + arg + " (see --help)");
      } else {
        Fail("velmora takes no arguments, only options: " + arg + " (see --help)");
      }
    }
    return std::move(result_);
  }

 private:
  void SetAdapter(const std::string& name) {
    for (auto [adapter_name, adapter] : kAdapterNames) {
      if (name == adapter_name) {
        result_.config.adapter = adapter;
        return;
      }
    }
    Fail("--adapter: unknown adapter " + name +
         " (cga mcga ega ega64 egamono herc att400 vga pc3270 ibm8514)");
  }

  void AddDrive(const std::string& mapping) {
    if (mapping.size() < 3 || mapping[1] != '=' ||
        !std::isalpha(static_cast<unsigned char>(mapping[0]))) {
      Fail("--drive: expected X=DIR, not " + mapping);
      return;
    }
    const char letter = char(std::toupper(static_cast<unsigned char>(mapping[0])));
    const std::string dir = mapping.substr(2);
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

  void Fail(std::string message) {
    if (result_.action == CommandLine::Action::kError) return;
    result_.action = CommandLine::Action::kError;
    result_.error = std::move(message);
  }

  const std::vector<std::string>& args_;
  size_t next_ = 0;
  CommandLine result_;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) { return Parser(args).Run(); }

std::string HelpText() {
  return "Usage: velmora [OPTION]...\n"
         "Plane cubic curves on a virtual PC. The options configure the virtual PC:\n"
         "  --headless            no window; keys come from the key script\n"
         "  --keys SCRIPT         type the keys of SCRIPT, e.g. 'abc{Enter}{F1}{Esc}'\n"
         "  --keys-file FILE      type the keys of the script in FILE\n"
         "  --text-dump FILE      write the text screen to FILE at the end\n"
         "  --screenshot FILE     write the screen as a PNG to FILE at the end\n"
         "  --print-command CMD   print screen runs CMD with the PNG's path\n"
         "                        (default: write print-NNNN.png here)\n"
         "  --adapter NAME        display adapter: cga mcga ega ega64 egamono herc\n"
         "                        att400 vga pc3270 ibm8514 (default vga)\n"
         "  --drive X=DIR         DOS drive X: is the host directory DIR (repeatable)\n"
         "  --help                show this help\n"
         "  --version             show the version\n"
         "The end of the run (also when the key script runs out) writes the files\n"
         "of --text-dump and --screenshot. Key script syntax: characters stand for\n"
         "themselves; {Enter} {Esc} {Backspace} {Tab} {Up} {Down} {Left} {Right}\n"
         "{Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10}; a key with Shift+,\n"
         "Ctrl+ or Alt+ before it types what that combination delivers on a PC:\n"
         "{Shift+F1} {Ctrl+F1} {Alt+F1} {Alt+A}..{Alt+Z} {Ctrl+A}..{Ctrl+Z}\n"
         "{Alt+1}..{Alt+0} {Alt+-} {Alt+=} {Ctrl+Enter} {Alt+Enter} {Alt+Esc}\n"
         "{Shift+Tab} {Ctrl+Left} ...; {{ is a brace; {text:FILE} and {shot:FILE}\n"
         "write a dump or screenshot when the program next waits for a key;\n"
         "{during:KEY} types KEY as soon as the key before it has been read.\n";
}

}  // namespace vpc
