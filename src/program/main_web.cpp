// SPDX-License-Identifier: GPL-3.0-or-later
// velmora in a web page: the page's entry points into the program. The page
// (web/page.js) mounts the browser's storage on a folder of emscripten's file
// system and runs the program with that folder as drive C:; its list of files
// turns saved pictures into PNG downloads through the same decoder as
// velmora-view.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/render.h"
#include "platform/display/saved_picture.h"
#include "platform/machine.h"
#include "program/shell/shell.h"

extern "C" {

// The file mode mask a process on a POSIX host usually starts with.
constexpr mode_t kUsualUmask = 022;

// Runs the program on the virtual PC shown on the page's canvas, with
// `page_folder` as drive C: (its root and current directory). Returns the
// exit code when the program ends.
EMSCRIPTEN_KEEPALIVE int velmora_run(const char* page_folder) {
  // Emscripten starts its processes with the mask 0777, under which the DOS
  // services would create every file without any permission.
  umask(kUsualUmask);
  vpc::MachineConfig config;
  config.drives['C'] = page_folder;
  return vpc::RunMachine(config, velmora::program::RunVelmora);
}

// Decodes the picture file at `path` as velmora-view does. Returns its RGBA
// pixels (valid until the next call) and puts its width and height into
// size[0] and size[1]; null when the file cannot be read or is not a saved
// picture.
EMSCRIPTEN_KEEPALIVE const uint8_t* velmora_decode_picture(const char* path, int* size) {
  static std::vector<uint8_t> rgba;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  std::string error;
  const std::optional<vpc::PaletteImage> picture =
      vpc::DecodeSavedPicture(bytes, path, std::nullopt, error);
  if (!picture) return nullptr;
  rgba = vpc::RgbaPixels(vpc::RgbOf(*picture));
  size[0] = picture->width_px;
  size[1] = picture->height_px;
  return rgba.data();
}

}  // extern "C"
