// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-view: turns a picture saved by velmora (one image block of the
// graphics library holding the whole screen) into a PNG, in the colours of
// the graphics mode it was saved in. Leans on the virtual PC's decoder of
// saved pictures, its bounded host file reader, its PNG writer and the
// command-line grammar of the three programs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line_grammar.h"
#include "platform/display/png_file.h"
#include "platform/display/saved_picture.h"
#include "platform/graph/graph_modes.h"
#include "platform/host_file.h"

namespace velmora::viewer {
namespace {

// View hands back 0 on success, 1 when reading, decoding or writing fails, and 2 for a wrong
// command line; main adds 70 for an escaped exception. The help text quotes 0, 1 and 2, so a
// changed value must be changed there too.
constexpr int kExitInvalid = 1;
constexpr int kExitUsage = 2;
// Used only in the text of the error message. Whether a driver exists is decided by
// vpc::GraphModeRange, so this number has to be kept in step with it by hand.
constexpr int kHighestDriver = 10;

// Serves twice: whole as the answer to --help, and as the source from which vpc::UsageLine makes
// the line printed after a broken command line.
constexpr const char* kHelp =
    "Usage: velmora-view [OPTION]... FILE\n"
    "Writes the picture that velmora saved in FILE as a PNG of the same size.\n"
    "  -o OUT.png           where to write the PNG; -o - writes it to standard\n"
    "                       output (default: FILE with .png appended)\n"
    "  --driver D --mode M  the graphics driver and mode the picture was saved\n"
    "                       in; needed when FILE's name does not end in their\n"
    "                       two digits (PIPPO.b25 was saved by driver 2 in mode 5)\n"
    "  -h, --help           show this help\n"
    "  --version            show the version\n"
    "A value may also follow its option after '=' (--driver=2) or, for -o,\n"
    "directly (-oOUT.png); -- ends the options.\n"
    "A picture file is one image block: width - 1 and height - 1 as 16-bit\n"
    "little-endian numbers, then the rows packed at the mode's bits per pixel,\n"
    "leftmost pixel in the most significant bits, each row padded to a byte.\n"
    "Exit code 0 when the PNG is written; 1 when FILE cannot be read, is not a\n"
    "picture of that mode or the PNG (or --help, --version) cannot be written\n"
    "(then no PNG is written); 2 for a wrong command line: an unknown option,\n"
    "a driver or mode that does not exist, or a FILE whose name does not give\n"
    "them without --driver and --mode.\n";

// The enumerators are compared with option.index, the place of an option in kOptions, so a new
// option needs an entry at the same place in both.
enum OptionId : size_t { kHelpOption, kVersionOption, kOutputOption, kDriverOption, kModeOption };

// In the order of OptionId.
constexpr vpc::OptionDefinition kOptions[] = {{"help", 'h', false},
                                              {"version", 0, false},
                                              {"", 'o', true},
                                              {"driver", 0, true},
                                              {"mode", 0, true}};

// After ParseOptions returns true, either answer is filled and the rest may be incomplete, or
// input and output are both non-empty and driver and mode are both set or both absent. View relies
// on this when it reads *options.mode after testing only driver.
struct Options {
  // The text of --help or --version when one of them is asked for.
  std::string answer;
  std::string input;
  std::string output;
  std::optional<int> driver;
  std::optional<int> mode;
};

// A number of 0 to 99 in `text`.
std::optional<int> SmallNumber(const std::string& text) {
  // The length limit keeps std::stoi below from overflowing, and the test for empty text keeps it
  // from throwing. It also refuses "007", although its value is small.
  if (text.empty() || text.size() > 2) return std::nullopt;
  for (char c : text) {
    // Signs and blanks have to be refused here, since std::stoi would accept "+5" or " 5".
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(text);
}

// Parses the command line; false, with a message, when it is wrong
// (`usage` when the grammar itself is broken: the usage line follows).
[[nodiscard]] bool ParseOptions(int argc, char** argv, Options& options, std::string& error,
                                bool& usage) {
  const vpc::ParsedArguments parsed =
      vpc::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), kOptions);
  // The options found are handled before parsed.fault is looked at, so a --help or --version among
  // them is answered even when the grammar is broken elsewhere. A bad number standing before it
  // still wins, because the loop stops at the first of either.
  for (const vpc::GivenOption& option : parsed.options) {
    if (option.index == kHelpOption || option.index == kVersionOption) {
      options.answer = option.index == kHelpOption ? kHelp : vpc::VersionText("velmora-view");
      return true;
    }
    if (option.index == kOutputOption) {
      // An empty name cannot be let through: further down, an empty output means that -o was not
      // given and the default name is used.
      if (option.value.empty()) {
        error = "-o needs a file name, or - for standard output";
        return false;
      }
      options.output = option.value;
      continue;
    }
    // The other three options have been dealt with above, so this one is --driver or --mode. Only
    // the form is checked here; whether the pair exists is checked after the loop, when both are
    // known. A repeated option overwrites the earlier value.
    const std::optional<int> number = SmallNumber(option.value);
    if (!number) {
      error = option.name + ": not a " + (option.index == kDriverOption ? "driver" : "mode") +
              " number (0 to 99): " + option.value;
      return false;
    }
    (option.index == kDriverOption ? options.driver : options.mode) = number;
  }
  // Raised for the next three checks only, so that their messages are followed by the usage line;
  // it is lowered again before the driver and mode are judged.
  usage = true;
  if (parsed.fault != vpc::ParsedArguments::Fault::kNone) {
    error = parsed.error;
    return false;
  }
  if (parsed.operands.size() > 1) {
    error = "more than one FILE: " + parsed.operands[1];
    return false;
  }
  if (!parsed.operands.empty()) options.input = parsed.operands.front();
  // Also catches an operand that is present but empty, as from a quoted "" in the shell.
  if (options.input.empty()) {
    error = "no FILE given";
    return false;
  }
  usage = false;
  if (options.driver.has_value() != options.mode.has_value()) {
    error = "--driver and --mode go together";
    return false;
  }
  // FindGraphMode tells only that the pair is unknown; GraphModeRange then tells which half is
  // wrong. It is called in the condition, so lo and hi are filled before the --mode message reads
  // them.
  if (options.driver && !vpc::FindGraphMode(*options.driver, *options.mode)) {
    int16_t lo = 0, hi = 0;
    error = !vpc::GraphModeRange(*options.driver, lo, hi)
                ? "--driver: there is no driver " + std::to_string(*options.driver) + " (1 to " +
                      std::to_string(kHighestDriver) + ")"
                : "--mode: driver " + std::to_string(*options.driver) + " has no mode " +
                      std::to_string(*options.mode) + " (" + std::to_string(lo) + " to " +
                      std::to_string(hi) + ")";
    return false;
  }
  if (options.output.empty()) options.output = options.input + ".png";
  return true;
}

// Returns the exit code so that callers can report and leave in one statement. The message names
// the input file, so failures of the output are printed by View itself.
int Fail(const Options& options, const std::string& message) {
  std::fprintf(stderr, "velmora-view: %s: %s\n", options.input.c_str(), message.c_str());
  return kExitInvalid;
}

// A wrong command line: the message, then the usage line when the grammar
// itself is broken, and "see --help".
int Usage(const std::string& message, bool usage_line) {
  std::fprintf(stderr, "velmora-view: %s (see --help)\n", message.c_str());
  if (usage_line) std::fputs(vpc::UsageLine(kHelp).c_str(), stderr);
  return kExitUsage;
}

int View(int argc, char** argv) {
  Options options;
  std::string error;
  bool usage_line = false;
  if (!ParseOptions(argc, argv, options, error, usage_line)) return Usage(error, usage_line);
  if (!options.answer.empty()) {
    std::string reason;
    if (vpc::WriteStandardOutput(options.answer, reason)) return 0;
    std::fprintf(stderr, "velmora-view: cannot write to standard output: %s\n", reason.c_str());
    return kExitInvalid;
  }
  // Left empty when no driver was given; the modes must then come from the file's name. The same
  // value goes to SavedPictureModes and DecodeSavedPicture, so both judge the file on equal terms.
  std::optional<vpc::PictureMode> given;
  if (options.driver) given = vpc::PictureMode{*options.driver, *options.mode};
  const std::vector<const vpc::GraphModeInfo*> modes =
      vpc::SavedPictureModes(options.input, given, error);
  if (modes.empty()) return Usage(options.input + ": " + error, false);

  // No more than a whole screen of the largest of the modes is read.
  size_t max_bytes = 0;
  for (const vpc::GraphModeInfo* mode : modes)
    max_bytes = std::max(max_bytes, vpc::SavedPictureBytes(*mode));
  const vpc::HostFileRead read = vpc::ReadHostFileAtMost(options.input, max_bytes);
  if (read.result == vpc::HostFileRead::Result::kTooLong) {
    return Fail(options, "more than the " + std::to_string(max_bytes) +
                             " bytes of a whole screen of " + modes.back()->name);
  }
  if (read.result == vpc::HostFileRead::Result::kFailed) {
    return Fail(options, "cannot be read: " + read.reason);
  }
  const std::vector<uint8_t> bytes(read.bytes.begin(), read.bytes.end());
  const std::optional<vpc::PaletteImage> image =
      vpc::DecodeSavedPicture(bytes, options.input, given, error);
  if (!image) return Fail(options, error);
  // "-" stands for standard output only when it is the whole name; a file of that name can be
  // reached as ./- instead.
  const bool written = options.output == "-"
                           ? vpc::WritePalettePng(stdout, "standard output", *image, error)
                           : vpc::WritePalettePng(options.output, *image, error);
  if (!written) {
    std::fprintf(stderr, "velmora-view: %s\n", error.c_str());
    return kExitInvalid;
  }
  // Buffered output may fail only when it is flushed, for example on a full disk, so success is
  // not reported before the stream has been closed.
  if (options.output == "-" && !vpc::CloseStandardOutput(error)) {
    std::fprintf(stderr, "velmora-view: standard output: %s\n", error.c_str());
    return kExitInvalid;
  }
  return 0;
}

}  // namespace
}  // namespace velmora::viewer

int main(int argc, char** argv) {
  try {
    return velmora::viewer::View(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora-view: internal error: %s\n", error.what());
  }
  return 70;
}
