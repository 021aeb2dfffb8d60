// Fuzz harness: the picture viewer's reader on any bytes. The first two
// bytes give the last two characters of the file name (the driver and mode
// digits), the rest is the file. A picture that is read has the size of a
// whole screen of one of the modes the name gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/display/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string name = std::string("PIC.b") + char(data[0]) + char(data[1]);
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string error;
  const auto modes = vpc::ModesNamedBy(name, error);
  const auto image = vpc::DecodePictureFile(bytes, modes, error);
  if (!image) return 0;
  bool whole_screen = false;
  for (const vpc::GraphModeInfo* mode : modes) {
    whole_screen |= image->width_px == mode->width_px && image->height_px == mode->height_px &&
                    bytes.size() == vpc::WholeScreenBlockBytes(*mode);
  }
  if (!whole_screen || image->pixels.size() != size_t(image->width_px) * image->height_px)
    std::abort();
  return 0;
}
