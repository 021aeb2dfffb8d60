// SPDX-License-Identifier: GPL-3.0-or-later
// The printer in a web page: print screen encodes the picture as a PNG
// (print-NNNN.png, numbered from 0001 in the page's session) and hands it to
// the page, which offers it as a download; nothing is printed or kept in the
// page's files, and there is no print command to run. Leans on the PNG writer
// and on the page's hook Module.offerPrint(path, name), which takes the file.
#include <emscripten.h>

#include <cstdio>

#include "platform/bios/printer.h"
#include "platform/display/png_file.h"

// The JavaScript halves are laid out as JavaScript, which clang-format would not keep.
// clang-format off

// The number of this print-out in the page's session, from 1.
EM_JS(int, velmora_next_print_number, (), {
  Module.velmoraPrintCount = (Module.velmoraPrintCount || 0) + 1;
  return Module.velmoraPrintCount;
});

// Hands the PNG file at `path` to the page as the download `name`; 0 when
// the page takes no print-outs.
EM_JS(int, velmora_offer_print, (const char* path, const char* name), {
  if (!Module.offerPrint) return 0;
  Module.offerPrint(UTF8ToString(path), UTF8ToString(name));
  return 1;
});

// clang-format on

namespace vpc {
namespace {

// Where the PNG waits for the page to take it: the in-memory /tmp, not the
// page's files.
constexpr const char* kPrintFolder = "/tmp/";

}  // namespace

std::string PrintImage(const PaletteImage& picture, const std::string&) {
  char name[32];
  std::snprintf(name, sizeof name, "print-%04d.png", velmora_next_print_number());
  const std::string path = kPrintFolder + std::string(name);
  std::string error;
  if (!WritePalettePng(path, picture, error)) {
    std::fprintf(stderr, "velmora: print screen: %s\n", error.c_str());
    return {};
  }
  if (!velmora_offer_print(path.c_str(), name)) {
    std::fprintf(stderr, "velmora: print screen: the page takes no print-outs\n");
    std::remove(path.c_str());
    return {};
  }
  return path;
}

}  // namespace vpc
