// SPDX-License-Identifier: GPL-3.0-or-later
// PNG chunks: a 4-byte big-endian length, the 4-letter type, the data, and
// the CRC-32 of type and data (zlib's crc32).
#include "plotter/figure/png_metadata.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>

namespace velmora::plotter {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kSignatureBytes = 8;
// The signature and the whole header chunk (13 bytes of data).
constexpr size_t kHeaderEnd = kSignatureBytes + 4 + 4 + 13 + 4;

void AppendWord(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

std::string Chunk(const char* type, const std::string& data) {
  std::string chunk;
  AppendWord(chunk, uint32_t(data.size()));
  const std::string body = type + data;
  chunk += body;
  AppendWord(chunk,
             uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  return chunk;
}

}  // namespace

bool AddPngMetadata(std::string& png, const std::vector<std::pair<std::string, std::string>>& texts,
                    double dpi) {
  if (png.size() < kHeaderEnd ||
      png.compare(0, kSignatureBytes, kSignature, kSignatureBytes) != 0 ||
      png.compare(kSignatureBytes + 4, 4, "IHDR") != 0) {
    return false;
  }
  std::string chunks;
  for (const auto& [keyword, text] : texts) {
    // Keyword, no compression, no language tag, no translated keyword.
    chunks += Chunk("iTXt", keyword + std::string(1, '\0') + std::string(2, '\0') +
                                std::string(2, '\0') + text);
  }
  if (dpi > 0) {
    std::string density;
    const uint32_t per_metre = uint32_t(std::lround(dpi / 0.0254));
    AppendWord(density, per_metre);
    AppendWord(density, per_metre);
    density += char(1);  // the unit is the metre
    chunks += Chunk("pHYs", density);
  }
  png.insert(kHeaderEnd, chunks);
  return true;
}

}  // namespace velmora::plotter
