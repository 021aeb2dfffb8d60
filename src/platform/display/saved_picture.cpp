// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a saved picture: the block header's size, the mode named by the
// file name or given, the check that the block is that mode's whole screen,
// then the packed rows unpacked into colour numbers, with the mode's
// palette.
#include "platform/display/saved_picture.h"

#include <array>
#include <filesystem>

#include "platform/graph/graph_modes.h"

namespace vpc {
namespace {

// DecodeSavedPicture drives the decoding: it reads the header, has ModeOfPicture settle on a mode,
// lets CheckBlock compare size and byte count, and only then calls Decode, which does no checks of
// its own and relies on that order. SavedPictureModes supplies the candidate modes and can also be
// called without any file bytes. A step that fails writes its reason to `error` and returns an
// empty result, which the callers pass on without changing the text.
constexpr size_t kHeaderBytes = 4;
constexpr int kHighestDriver = 10;

struct BlockHeader {
  int width_px = 0;
  int height_px = 0;
};

// Each dimension is stored as its size minus one, low byte first: 7F 02 is 0x027F = 639, so 640
// pixels. Needs at least four bytes, which DecodeSavedPicture checks beforehand.
BlockHeader HeaderOf(const std::vector<uint8_t>& bytes) {
  return {(bytes[0] | bytes[1] << 8) + 1, (bytes[2] | bytes[3] << 8) + 1};
}

// Rounds up, so a row starts on a byte boundary: 9 pixels of 1 bit take 2 bytes.
size_t RowBytes(int width_px, int bits_per_pixel) {
  return (static_cast<size_t>(width_px) * bits_per_pixel + 7) / 8;
}

std::string SizeText(int width_px, int height_px) {
  return std::to_string(width_px) + "x" + std::to_string(height_px);
}

// The mode whose whole screen the block is: the given one, or the one named
// by the last two characters of the file name whose screen has the block's size.
const GraphModeInfo* ModeOfPicture(const std::string& file_name,
                                   const std::optional<PictureMode>& given,
                                   const BlockHeader& header, std::string& error) {
  const std::vector<const GraphModeInfo*> modes = SavedPictureModes(file_name, given, error);
  if (modes.empty()) return nullptr;
  // A given mode is returned before its size is compared with the header; CheckBlock reports a
  // mismatch.
  if (given) return modes.front();
  for (const GraphModeInfo* mode : modes) {
    if (mode->width_px == header.width_px && mode->height_px == header.height_px) return mode;
  }
  error = "a " + SizeText(header.width_px, header.height_px) + " block is not a whole screen of " +
          modes.back()->name;
  return nullptr;
}

// Checks that the bytes are one block of the mode's whole screen.
[[nodiscard]] bool CheckBlock(const std::vector<uint8_t>& bytes, const BlockHeader& header,
                              const GraphModeInfo& mode, std::string& error) {
  if (header.width_px != mode.width_px || header.height_px != mode.height_px) {
    error = "the header gives " + SizeText(header.width_px, header.height_px) + " pixels, but " +
            mode.name + " is " + SizeText(mode.width_px, mode.height_px);
    return false;
  }
  const size_t expected = SavedPictureBytes(mode);
  // The count must match exactly, so surplus bytes are refused as well as missing ones. This keeps
  // the row reads in Decode within `bytes`.
  if (bytes.size() != expected) {
    error = "a " + SizeText(header.width_px, header.height_px) + " block of " +
            std::to_string(mode.bits_per_pixel) + "-bit pixels holds " + std::to_string(expected) +
            " bytes, the file has " + std::to_string(bytes.size());
    return false;
  }
  return true;
}

PaletteImage Decode(const std::vector<uint8_t>& bytes, const BlockHeader& header,
                    const GraphModeInfo& mode) {
  const std::array<Rgb, 256> palette = GraphModePalette(mode);
  const int bits = mode.bits_per_pixel;
  const size_t row_bytes = RowBytes(header.width_px, bits);
  PaletteImage image{header.width_px, header.height_px,
                     std::vector<uint8_t>(static_cast<size_t>(header.width_px) * header.height_px),
                     std::vector<Rgb>(palette.begin(), palette.begin() + (1 << bits))};
  for (int y = 0; y < header.height_px; ++y) {
    const uint8_t* row = bytes.data() + kHeaderBytes + row_bytes * y;
    for (int x = 0; x < header.width_px; ++x) {
      const int bit = x * bits;
      // The leftmost pixel sits in a byte's highest bits. With 2 bits per pixel, x = 5 gives bit
      // 10: byte 1, shift 8 - 2 - 2 = 4, mask 3. The depth has to divide 8, since a pixel is read
      // from one byte only.
      const int shift = 8 - bits - bit % 8;
      const int color = (row[bit / 8] >> shift) & ((1 << bits) - 1);
      image.At(x, y) = uint8_t(color);
    }
  }
  return image;
}

}  // namespace

std::vector<const GraphModeInfo*> SavedPictureModes(const std::string& file_name,
                                                    const std::optional<PictureMode>& given,
                                                    std::string& error) {
  if (given) {
    if (const GraphModeInfo* mode = FindGraphMode(given->driver, given->mode)) return {mode};
    error =
        "driver " + std::to_string(given->driver) + " has no mode " + std::to_string(given->mode);
    return {};
  }
  const std::string name = std::filesystem::path(file_name).filename().string();
  // Counts from the end, 1 being the last character. A name shorter than two characters yields
  // '\0', which fails the digit test below.
  const auto digit = [&](size_t from_end) {
    return name.size() >= 2 ? name[name.size() - from_end] : '\0';
  };
  if (digit(2) < '0' || digit(2) > '9' || digit(1) < '0' || digit(1) > '9') {
    error = "the name does not end in the driver and mode digits; give --driver D --mode M";
    return {};
  }
  std::vector<const GraphModeInfo*> modes;
  for (int driver = 1; driver <= kHighestDriver; ++driver) {
    // Comparing first digits lets '1' match both 1 and 10, so a name ending in 12 tries mode 2 of
    // each. A '0' matches no driver and leaves the list empty.
    if (std::to_string(driver).front() != digit(2)) continue;
    if (const GraphModeInfo* mode = FindGraphMode(driver, digit(1) - '0')) modes.push_back(mode);
  }
  if (modes.empty()) {
    error = std::string("the name's digits ") + digit(2) + digit(1) +
            " name no driver and mode; give --driver D --mode M";
  }
  return modes;
}

// For example, 320x200 at 2 bits per pixel is 4 + 80 * 200 = 16004 bytes.
size_t SavedPictureBytes(const GraphModeInfo& mode) {
  return kHeaderBytes + RowBytes(mode.width_px, mode.bits_per_pixel) * mode.height_px;
}

std::optional<PaletteImage> DecodeSavedPicture(const std::vector<uint8_t>& bytes,
                                               const std::string& file_name,
                                               const std::optional<PictureMode>& given,
                                               std::string& error) {
  if (bytes.size() <= kHeaderBytes) {
    error = std::to_string(bytes.size()) + " bytes, too short for an image block";
    return std::nullopt;
  }
  const BlockHeader header = HeaderOf(bytes);
  const GraphModeInfo* mode = ModeOfPicture(file_name, given, header, error);
  // The null test comes first because CheckBlock takes the mode by reference; in either case
  // `error` is already set.
  if (!mode || !CheckBlock(bytes, header, *mode, error)) return std::nullopt;
  return Decode(bytes, header, *mode);
}

}  // namespace vpc
