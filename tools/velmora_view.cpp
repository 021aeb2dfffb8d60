// velmora-view: turns a picture saved by velmora (one image block of the
// graphics library holding the whole screen) into a PNG, in the colours of
// the graphics mode it was saved in. Leans on the mode table of the graphics
// library and the PNG writer of the virtual PC.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "platform/display/render.h"
#include "platform/graph/graph_modes.h"

namespace {

constexpr int kExitInvalid = 1;
constexpr int kExitUsage = 2;
constexpr size_t kHeaderBytes = 4;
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

struct BlockHeader {
  int width_px = 0;
  int height_px = 0;
};

BlockHeader HeaderOf(const std::vector<uint8_t>& bytes) {
  return {(bytes[0] | bytes[1] << 8) + 1, (bytes[2] | bytes[3] << 8) + 1};
}

size_t RowBytes(int width_px, int bits_per_pixel) {
  return (static_cast<size_t>(width_px) * bits_per_pixel + 7) / 8;
}

// The mode whose whole screen the block is. With --driver and --mode, that
// mode; otherwise the one named by the last two characters of the file name
// (driver digit, mode digit) whose screen has the block's size: the driver
// digit 1 stands for driver 1 or driver 10.
const vpc::GraphModeInfo* ModeOfPicture(const Options& options, const BlockHeader& header,
                                        std::string& error) {
  if (options.driver) {
    const vpc::GraphModeInfo* mode = vpc::FindGraphMode(*options.driver, *options.mode);
    if (!mode) {
      error = "driver " + std::to_string(*options.driver) + " has no mode " +
              std::to_string(*options.mode);
    }
    return mode;
  }
  const std::string name = std::filesystem::path(options.input).filename().string();
  const auto digit = [&](size_t from_end) {
    return name.size() >= 2 ? name[name.size() - from_end] : '\0';
  };
  if (digit(2) < '0' || digit(2) > '9' || digit(1) < '0' || digit(1) > '9') {
    error = "the name does not end in the driver and mode digits; give --driver D --mode M";
    return nullptr;
  }
  const vpc::GraphModeInfo* named = nullptr;
  for (int driver = 1; driver <= kHighestDriver; ++driver) {
    if (std::to_string(driver).front() != digit(2)) continue;
    const vpc::GraphModeInfo* mode = vpc::FindGraphMode(driver, digit(1) - '0');
    if (!mode) continue;
    named = mode;
    if (mode->width_px == header.width_px && mode->height_px == header.height_px) return mode;
  }
  error = named ? "a " + std::to_string(header.width_px) + "x" + std::to_string(header.height_px) +
                      " block is not a whole screen of " + named->name
                : std::string("the name's digits ") + digit(2) + digit(1) +
                      " name no driver and mode; give --driver D --mode M";
  return nullptr;
}

// Checks that the bytes are one block of the mode's whole screen.
bool CheckBlock(const std::vector<uint8_t>& bytes, const BlockHeader& header,
                const vpc::GraphModeInfo& mode, std::string& error) {
  if (header.width_px != mode.width_px || header.height_px != mode.height_px) {
    error = "the header gives " + std::to_string(header.width_px) + "x" +
            std::to_string(header.height_px) + " pixels, but " + mode.name + " is " +
            std::to_string(mode.width_px) + "x" + std::to_string(mode.height_px);
    return false;
  }
  const size_t expected =
      kHeaderBytes + RowBytes(header.width_px, mode.bits_per_pixel) * header.height_px;
  if (bytes.size() != expected) {
    error = "a " + std::to_string(header.width_px) + "x" + std::to_string(header.height_px) +
            " block of " + std::to_string(mode.bits_per_pixel) + "-bit pixels holds " +
            std::to_string(expected) + " bytes, the file has " + std::to_string(bytes.size());
    return false;
  }
  return true;
}

vpc::RgbImage Decode(const std::vector<uint8_t>& bytes, const BlockHeader& header,
                     const vpc::GraphModeInfo& mode) {
  const std::array<vpc::Rgb, 256> palette = vpc::GraphModePalette(mode);
  const int bits = mode.bits_per_pixel;
  const size_t row_bytes = RowBytes(header.width_px, bits);
  vpc::RgbImage image{
      header.width_px, header.height_px,
      std::vector<vpc::Rgb>(static_cast<size_t>(header.width_px) * header.height_px)};
  for (int y = 0; y < header.height_px; ++y) {
    const uint8_t* row = bytes.data() + kHeaderBytes + row_bytes * y;
    for (int x = 0; x < header.width_px; ++x) {
      const int bit = x * bits;
      const int shift = 8 - bits - bit % 8;
      const int color = (row[bit / 8] >> shift) & ((1 << bits) - 1);
      image.At(x, y) = palette[color];
    }
  }
  return image;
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
  if (bytes.size() <= kHeaderBytes) {
    return Fail(options, std::to_string(bytes.size()) + " bytes, too short for an image block");
  }
  const BlockHeader header = HeaderOf(bytes);
  const vpc::GraphModeInfo* mode = ModeOfPicture(options, header, error);
  if (!mode || !CheckBlock(bytes, header, *mode, error)) return Fail(options, error);
  if (!vpc::WritePng(options.output, Decode(bytes, header, *mode), error)) {
    std::fprintf(stderr, "velmora-view: %s\n", error.c_str());
    return kExitInvalid;
  }
  return 0;
}
