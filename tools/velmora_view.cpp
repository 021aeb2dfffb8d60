// velmora-view: turns a picture saved by velmora (one image block of the
// graphics library holding the whole screen) into a PNG, in the colours of
// the graphics mode it was saved in. Leans on the virtual PC's decoder of
// saved pictures, its bounded host file reader and its PNG writer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "platform/display/saved_picture.h"
#include "platform/graph/graph_modes.h"
#include "platform/host_file.h"

namespace {

// Reads one saved picture file, decodes it in a graphics mode and writes it out as a PNG. The
// command line is parsed and checked first, then the candidate modes are found from the given
// driver and mode or from the file name. Those modes set the limit for the read, and the bytes go
// through the decoder before the PNG writer is called. Messages go to standard error, and the
// helpers that print them hand back the exit code for View to return.
constexpr int kExitInvalid = 1;
constexpr int kExitUsage = 2;
// Used only in the message text; whether a driver exists is decided by the graph mode lookup.
constexpr int kHighestDriver = 10;

constexpr const char* kHelp =
    "Usage: velmora-view FILE [-o OUT.png] [--driver D --mode M]\n"
    "Writes the picture that velmora saved in FILE as a PNG of the same size.\n"
    "  -o OUT.png          where to write the PNG (default: FILE with .png appended)\n"
    "  --driver D --mode M the graphics driver and mode the picture was saved in;\n"
    "                      needed when FILE's name does not end in their two digits\n"
    "                      (PIPPO.b25 was saved by driver 2 in mode 5)\n"
    "  --help              show this help\n"
    "A picture file is one image block: width - 1 and height - 1 as 16-bit\n"
    "little-endian numbers, then the rows packed at the mode's bits per pixel,\n"
    "leftmost pixel in the most significant bits, each row padded to a byte.\n"
    "Exit code 0 when the PNG is written; 1 when FILE cannot be read, is not a\n"
    "picture of that mode or the PNG cannot be written (then nothing is\n"
    "written); 2 for a wrong command line: an unknown option, a driver or mode\n"
    "that does not exist, or a FILE whose name does not give them without\n"
    "--driver and --mode.\n";

// After ParseOptions succeeds, input and output are not empty, and driver and mode are either both
// set or both unset.
struct Options {
  std::string input;
  std::string output;
  std::optional<int> driver;
  std::optional<int> mode;
};

// A number of 0 to 99 in `text`.
std::optional<int> SmallNumber(const std::string& text) {
  // The length limit keeps std::stoi within range. "07" gives 7, while "-1" is refused because of
  // its sign.
  if (text.empty() || text.size() > 2) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(text);
}

// Parses the command line; false, with a message, when it is wrong.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Checked once here, so the branches below can step to the next argument without running past
    // the end.
    const bool takes_value = arg == "-o" || arg == "--driver" || arg == "--mode";
    if (takes_value && i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    // The value is taken as it stands, even when it begins with a dash: "-o --mode" names an
    // output file "--mode".
    if (arg == "-o") {
      options.output = argv[++i];
    } else if (arg == "--driver" || arg == "--mode") {
      const std::optional<int> number = SmallNumber(argv[++i]);
      if (!number) {
        error = arg + ": not a " + (arg == "--driver" ? "driver" : "mode") +
                " number (0 to 99): " + argv[i];
        return false;
      }
      (arg == "--driver" ? options.driver : options.mode) = number;
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone "-" ends up here too, so it can't stand for standard input.
      error = "unknown option " + arg;
      return false;
    } else if (options.input.empty()) {
      options.input = arg;
    } else {
      error = "more than one FILE: " + arg;
      return false;
    }
  }
  if (options.input.empty()) {
    error = "no FILE given";
    return false;
  }
  // Tested after the loop, so the two options may come in any order and with other arguments
  // between them.
  if (options.driver.has_value() != options.mode.has_value()) {
    error = "--driver and --mode go together";
    return false;
  }
  // A pair such as driver 2, mode 7 can be two good numbers and still name no mode. The range
  // lookup then tells a missing driver from a missing mode, and lo and hi are printed only when
  // the driver was found.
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
  // The suffix is appended, not swapped: PIC.b25 gives PIC.b25.png, which keeps the driver and
  // mode digits in the name.
  if (options.output.empty()) options.output = options.input + ".png";
  return true;
}

int Fail(const Options& options, const std::string& message) {
  std::fprintf(stderr, "velmora-view: %s: %s\n", options.input.c_str(), message.c_str());
  return kExitInvalid;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "velmora-view: %s\nTry 'velmora-view --help'.\n", message.c_str());
  return kExitUsage;
}

int View(int argc, char** argv) {
  // Help is looked for ahead of parsing, so it is shown even when the rest of the command line is
  // wrong.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--help") continue;
    std::string reason;
    if (vpc::WriteStandardOutput(kHelp, reason)) return 0;
    std::fprintf(stderr, "velmora-view: cannot write to standard output: %s\n", reason.c_str());
    return kExitUsage;
  }
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) return Usage(error);
  std::optional<vpc::PictureMode> given;
  if (options.driver) given = vpc::PictureMode{*options.driver, *options.mode};
  // Without a given pair the file name has to tell the mode; an empty list means it could not,
  // which counts as a wrong command line and is reported before the file is opened.
  const std::vector<const vpc::GraphModeInfo*> modes =
      vpc::SavedPictureModes(options.input, given, error);
  if (modes.empty()) return Usage(options.input + ": " + error);

  // No more than a whole screen of the largest of the modes is read.
  size_t max_bytes = 0;
  // The largest candidate sets the limit, so a picture in any of the modes can be read whole,
  // while an endless device such as /dev/zero is still cut short.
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
  // Decoding is finished before the output is touched, so a file that is not a valid picture
  // leaves no PNG behind.
  const std::optional<vpc::PaletteImage> image =
      vpc::DecodeSavedPicture(bytes, options.input, given, error);
  if (!image) return Fail(options, error);
  if (!vpc::WritePalettePng(options.output, *image, error)) {
    // Fail is not used here because it would put the input file's name in front of an error about
    // the output.
    std::fprintf(stderr, "velmora-view: %s\n", error.c_str());
    return kExitInvalid;
  }
  return 0;
}

}  // namespace

// Exceptions that escape View end here with exit code 70, which keeps them apart from the codes
// View itself returns.
int main(int argc, char** argv) {
  try {
    return View(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora-view: internal error: %s\n", error.what());
  }
  return 70;
}
