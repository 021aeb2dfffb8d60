// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz harness: the picture viewer's reader on any bytes. The first two
// bytes give the last two characters of the file name (the driver and mode
// digits), the rest is the file. A picture that is read has the size of a
// whole screen of one of the modes the name gives, and every colour number
// of it is in its palette.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/saved_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string name = std::string("PIC.b") + char(data[0]) + char(data[1]);
  const std::vector<uint8_t> bytes(data + 2, data + size);
  std::string error;
  const auto image = vpc::DecodeSavedPicture(bytes, name, std::nullopt, error);
  if (!image) return 0;
  bool whole_screen = false;
  for (const vpc::GraphModeInfo* mode : vpc::SavedPictureModes(name, std::nullopt, error)) {
    whole_screen |= image->width_px == mode->width_px && image->height_px == mode->height_px &&
                    bytes.size() == vpc::SavedPictureBytes(*mode);
  }
  if (!whole_screen || image->indices.size() != size_t(image->width_px) * image->height_px)
    std::abort();
  for (const uint8_t index : image->indices) {
    if (index >= image->palette.size()) std::abort();
  }
  return 0;
}
