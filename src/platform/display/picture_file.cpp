// Reading a saved picture: the mode from the file name, the block's header
// and size checked against a whole screen of that mode, and its packed pixels
// unpacked into the mode's colours.
#include "platform/display/picture_file.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace vpc {
namespace {

// A caller first turns a file name into candidate modes with ModesNamedBy, then hands those and
// the file's bytes to DecodePictureFile, which settles on one by the size in the block's header.
// Decode runs only once the byte count equals WholeScreenBlockBytes exactly, so it indexes the
// bytes with no checks of its own. A refusal comes back as an empty result with the reason in
// `error`, and nothing is kept between calls.
constexpr size_t kHeaderBytes = 4;
constexpr int kHighestDriver = 10;

struct BlockHeader {
  int width_px = 0;
  int height_px = 0;
};

// Two little-endian 16-bit numbers, each one less than the size it stands for: bytes 3F 01 C7 00
// give 0x013F + 1 = 320 by 0x00C7 + 1 = 200. Needs at least four bytes. The cast to uint8_t keeps
// bytes from 0x80 up from turning negative where char is signed.
BlockHeader HeaderOf(const std::string& bytes) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  return {(byte(0) | byte(1) << 8) + 1, (byte(2) | byte(3) << 8) + 1};
}

// Each row starts on a fresh byte, so a partly used last byte counts whole: 321 pixels of 2 bits
// are 642 bits, which take 81 bytes.
size_t RowBytes(int width_px, int bits_per_pixel) {
  return (static_cast<size_t>(width_px) * bits_per_pixel + 7) / 8;
}

std::string SizeText(int width_px, int height_px) {
  return std::to_string(width_px) + "x" + std::to_string(height_px);
}

RgbImage Decode(const std::string& bytes, const GraphModeInfo& mode) {
  const std::array<Rgb, 256> palette = GraphModePalette(mode);
  const int bits = mode.bits_per_pixel;
  const size_t row_bytes = RowBytes(mode.width_px, bits);
  RgbImage image{mode.width_px, mode.height_px,
                 std::vector<Rgb>(static_cast<size_t>(mode.width_px) * mode.height_px)};
  for (int y = 0; y < mode.height_px; ++y) {
    const char* row = bytes.data() + kHeaderBytes + row_bytes * y;
    for (int x = 0; x < mode.width_px; ++x) {
      const int bit = x * bits;
      // The leftmost pixel sits in the highest bits. At 2 bits a pixel, x = 5 starts at bit 10, so
      // it is in byte 1, shifted down by 8 - 2 - 2 = 4.
      const int shift = 8 - bits - bit % 8;
      const int color = (static_cast<uint8_t>(row[bit / 8]) >> shift) & ((1 << bits) - 1);
      image.At(x, y) = palette[color];
    }
  }
  return image;
}

}  // namespace

size_t WholeScreenBlockBytes(const GraphModeInfo& mode) {
  return kHeaderBytes + RowBytes(mode.width_px, mode.bits_per_pixel) * mode.height_px;
}

std::vector<const GraphModeInfo*> ModesNamedBy(const std::string& file_name, std::string& error) {
  const std::string name = std::filesystem::path(file_name).filename().string();
  // Counts from the end, 1 being the last character; a name too short gives '\0', which fails the
  // digit test below.
  const auto digit = [&](size_t from_end) {
    return name.size() >= 2 ? name[name.size() - from_end] : '\0';
  };
  if (digit(2) < '0' || digit(2) > '9' || digit(1) < '0' || digit(1) > '9') {
    error = "the name does not end in the driver and mode digits; give --driver D --mode M";
    return {};
  }
  std::vector<const GraphModeInfo*> modes;
  for (int driver = 1; driver <= kHighestDriver; ++driver) {
    // Comparing first digits lets '1' match drivers 1 and 10, in that order, while '0' matches
    // none and ends in the error below.
    if (std::to_string(driver).front() != digit(2)) continue;
    if (const GraphModeInfo* mode = FindGraphMode(driver, digit(1) - '0')) modes.push_back(mode);
  }
  if (modes.empty()) {
    error = std::string("the name's digits ") + digit(2) + digit(1) +
            " name no driver and mode; give --driver D --mode M";
  }
  return modes;
}

std::optional<RgbImage> DecodePictureFile(const std::string& bytes,
                                          const std::vector<const GraphModeInfo*>& modes,
                                          std::string& error) {
  // Must come before HeaderOf, which reads four bytes unchecked.
  if (bytes.size() <= kHeaderBytes) {
    error = std::to_string(bytes.size()) + " bytes, too short for an image block";
    return std::nullopt;
  }
  if (modes.empty()) {
    error = "no mode to read it in";
    return std::nullopt;
  }
  const BlockHeader header = HeaderOf(bytes);
  const GraphModeInfo* mode = nullptr;
  for (const GraphModeInfo* candidate : modes) {
    if (candidate->width_px == header.width_px && candidate->height_px == header.height_px) {
      mode = candidate;
      break;
    }
  }
  if (!mode) {
    const GraphModeInfo& last = *modes.back();
    error = modes.size() == 1
                ? "the header gives " + SizeText(header.width_px, header.height_px) +
                      " pixels, but " + last.name + " is " + SizeText(last.width_px, last.height_px)
                : "a " + SizeText(header.width_px, header.height_px) +
                      " block is not a whole screen of " + last.name;
    return std::nullopt;
  }
  const size_t expected = WholeScreenBlockBytes(*mode);
  if (bytes.size() != expected) {
    error = "a " + SizeText(header.width_px, header.height_px) + " block of " +
            std::to_string(mode->bits_per_pixel) + "-bit pixels holds " + std::to_string(expected) +
            " bytes, the file has " + std::to_string(bytes.size());
    return std::nullopt;
  }
  return Decode(bytes, *mode);
}

}  // namespace vpc
