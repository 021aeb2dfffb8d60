// velmora-view: turns a picture saved by velmora (one image block of the
// graphics library holding the whole screen) into a PNG, in the colours of
// the graphics mode it was saved in. Leans on the virtual PC's decoder of
// saved pictures and its PNG writer.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "platform/display/saved_picture.h"

namespace {

constexpr int kExitInvalid = 1;
constexpr int kExitUsage = 2;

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
    "Exit code 0 when the PNG is written; 1 when FILE is not a picture of that\n"
    "mode or the PNG cannot be written (then nothing is written); 2 for a wrong\n"
    "command line.\n";

struct Options {
  std::string input;
  std::string output;
  std::optional<int> driver;
  std::optional<int> mode;
};

// A number of 0 to 99 in `text`.
std::optional<int> SmallNumber(const std::string& text) {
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
    const bool takes_value = arg == "-o" || arg == "--driver" || arg == "--mode";
    if (takes_value && i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    if (arg == "-o") {
      options.output = argv[++i];
    } else if (arg == "--driver" || arg == "--mode") {
      const std::optional<int> number = SmallNumber(argv[++i]);
      if (!number) {
        error = arg + ": not a number: " + argv[i];
        return false;
      }
      (arg == "--driver" ? options.driver : options.mode) = number;
    } else if (!arg.empty() && arg[0] == '-') {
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
  if (options.driver.has_value() != options.mode.has_value()) {
    error = "--driver and --mode go together";
    return false;
  }
  if (options.output.empty()) options.output = options.input + ".png";
  return true;
}

int Fail(const Options& options, const std::string& message) {
  std::fprintf(stderr, "velmora-view: %s: %s\n", options.input.c_str(), message.c_str());
  return kExitInvalid;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "velmora-view: %s\nTry 'velmora-view --help'.\n", error.c_str());
    return kExitUsage;
  }

  std::ifstream in(options.input, std::ios::binary);
  if (!in) return Fail(options, "cannot be read");
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (in.bad()) return Fail(options, "cannot be read");
  std::optional<vpc::PictureMode> given;
  if (options.driver) given = vpc::PictureMode{*options.driver, *options.mode};
  const std::optional<vpc::PaletteImage> picture =
      vpc::DecodeSavedPicture(bytes, options.input, given, error);
  if (!picture) return Fail(options, error);
  if (!vpc::WritePalettePng(options.output, *picture, error)) {
    std::fprintf(stderr, "velmora-view: %s\n", error.c_str());
    return kExitInvalid;
  }
  return 0;
}
