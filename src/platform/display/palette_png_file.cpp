// SPDX-License-Identifier: GPL-3.0-or-later
// Palette PNGs (png_file.h) from an encoder of its own, which codes their
// runs (run_deflate.h), a large picture in bands on several threads
// (libpng's writer compresses every byte through zlib on one, and cannot
// write an exact palette of our own through its simplified API); zlib
// gives the CRCs. Without libpng, so that a program that writes only
// palette PNGs (velmora) does not load it. Files are written through
// WriteWholeFile.
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/display/png_file.h"
#include "platform/display/run_deflate.h"
#include "platform/display/whole_file.h"

namespace vpc {

namespace {

// The bits a pixel takes in the PNG: the fewest of 1, 2, 4 and 8 that
// number every colour of the palette. The figures (4 colours) and the
// 16-colour screens then take a quarter or a half of the bytes to compress.
int BitsPerPixel(size_t palette_size) {
  if (palette_size <= 2) return 1;
  if (palette_size <= 4) return 2;
  if (palette_size <= 16) return 4;
  return 8;
}

// One row of colour numbers packed `Bits` to a byte, the leftmost pixel in
// the highest bits, as PNG lays out rows of fewer than 8 bits; returns the
// highest colour number of the row, found in the same pass (a number too
// large for `Bits` spoils the packed byte, but the row is then refused).
// The number of bits is fixed at compile time, so that the loop over whole
// bytes unrolls and vectorises.
template <int Bits>
uint8_t PackRowIn(const uint8_t* indices, int width_px, uint8_t* packed) {
  constexpr int kPerByte = 8 / Bits;
  const int whole = width_px / kPerByte;
  uint8_t highest = 0;
  for (int i = 0; i < whole; ++i) {
    unsigned byte = 0;
    for (int j = 0; j < kPerByte; ++j) {
      const uint8_t index = indices[i * kPerByte + j];
      highest = std::max(highest, index);
      byte = (byte << Bits) | index;
    }
    packed[i] = uint8_t(byte);
  }
  const int rest = width_px - whole * kPerByte;
  if (rest == 0) return highest;
  unsigned byte = 0;
  for (int j = 0; j < rest; ++j) {
    const uint8_t index = indices[whole * kPerByte + j];
    highest = std::max(highest, index);
    byte = (byte << Bits) | index;
  }
  packed[whole] = uint8_t(byte << (Bits * (kPerByte - rest)));
  return highest;
}

uint8_t PackRow(const uint8_t* indices, int width_px, int bits, uint8_t* packed) {
  if (bits == 1) return PackRowIn<1>(indices, width_px, packed);
  if (bits == 2) return PackRowIn<2>(indices, width_px, packed);
  return PackRowIn<4>(indices, width_px, packed);
}

// The encoder of palette PNGs. libpng compresses a picture on one thread;
// a large one is cut here into bands of rows instead, each deflated on its
// own on a small pool of threads and ended on a byte boundary (as by a sync
// flush), so that the bands one after another are one deflate stream, and
// one zlib stream with the adler32 of the whole combined from the bands'.
// The file is the signature, IHDR, PLTE, one IDAT a band and IEND.

// A band holds about this many bytes of filtered rows: enough that the
// threads meet seldom, few enough that an 8192x8192 figure (16 MB at two
// bits a pixel) makes bands for every thread.
constexpr size_t kBandBytes = size_t{1} << 18;
constexpr int kMostEncoderThreads = 8;

// An IDAT chunk of a band holds at most this much; a longer one is split.
constexpr size_t kMostChunkBytes = size_t{1} << 30;

void PutBigEndian(uint32_t value, uint8_t* out) {
  out[0] = uint8_t(value >> 24);
  out[1] = uint8_t(value >> 16);
  out[2] = uint8_t(value >> 8);
  out[3] = uint8_t(value);
}

// One chunk: its length, its type, its data and the CRC of type and data.
[[nodiscard]] bool WriteChunk(std::FILE* file, const char* type, const uint8_t* data, size_t size) {
  uint8_t head[8];
  PutBigEndian(uint32_t(size), head);
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  if (size > 0) crc = crc32_z(crc, data, size);
  uint8_t tail[4];
  PutBigEndian(uint32_t(crc), tail);
  return std::fwrite(head, 1, sizeof head, file) == sizeof head &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(tail, 1, sizeof tail, file) == sizeof tail;
}

[[nodiscard]] bool WriteHeaderChunks(std::FILE* file, const PaletteRows& picture, int bits) {
  static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
  // Width, height, bit depth, colour type 3 (palette), compression 0,
  // filter 0, no interlace.
  uint8_t header[13] = {};
  PutBigEndian(uint32_t(picture.width_px), header);
  PutBigEndian(uint32_t(picture.height_px), header + 4);
  header[8] = uint8_t(bits);
  header[9] = 3;
  std::vector<uint8_t> colors;
  for (const Rgb& c : picture.palette) colors.insert(colors.end(), {c.r, c.g, c.b});
  return std::fwrite(kSignature, 1, sizeof kSignature, file) == sizeof kSignature &&
         WriteChunk(file, "IHDR", header, sizeof header) &&
         WriteChunk(file, "PLTE", colors.data(), colors.size());
}

// The bytes of one row in the file: its filter type and its packed pixels.
size_t FilteredRowBytes(int width_px, int bits) {
  return 1 + (size_t(width_px) * size_t(bits) + 7) / 8;
}

// The highest colour number of `count` of them, in one pass that the
// compiler can vectorise (a picture may hold 256 million of them).
uint8_t HighestIndex(const uint8_t* indices, size_t count) {
  uint8_t highest = 0;
  for (size_t i = 0; i < count; ++i) highest = std::max(highest, indices[i]);
  return highest;
}

// One band of rows, deflated.
struct DeflatedBand {
  std::vector<uint8_t> bytes;  // the first band's begin with the zlib header
  uLong adler = 1;             // of the filtered rows
  size_t filtered_bytes = 0;
  uint8_t highest = 0;  // the highest colour number, when the rows were unchecked
  bool ready = false;
  bool failed = false;  // out of memory
};

// Rows first_row to first_row + count - 1, filtered (type 0, none, as
// libpng writes palette pictures) and deflated; `room` and `packed` are the
// calling thread's buffers. The rows are asked for a few at a time, so
// that a source that makes them fills a room of about kRoomBytes, which
// stays in the cache: a band's worth (a megabyte a thread) made an
// 8192x8192 figure's run take three times the page faults (perf stat).
constexpr size_t kRoomBytes = size_t{1} << 16;

DeflatedBand DeflateBand(const PaletteRows& picture, int bits, bool checked, int first_row,
                         int count, bool last, std::vector<uint8_t>& room,
                         std::vector<uint8_t>& packed, RunDeflater& deflater) {
  DeflatedBand band;
  try {
    const size_t width = size_t(picture.width_px);
    const int rows_at_once = int(std::clamp(kRoomBytes / width, size_t{1}, size_t(count)));
    const size_t row_bytes = FilteredRowBytes(picture.width_px, bits);
    packed.resize(row_bytes);
    packed[0] = 0;
    // The zlib header: a 32 KB window (copies reach back one byte), the
    // fastest kind of compression.
    if (first_row == 0) band.bytes = {0x78, 0x01};
    for (int at = 0; at < count; at += rows_at_once) {
      const int rows = std::min(rows_at_once, count - at);
      const uint8_t* indices = picture.rows(first_row + at, rows, room);
      // Rows of fewer bits are checked as they are packed.
      if (!checked && bits == 8) {
        band.highest = std::max(band.highest, HighestIndex(indices, width * size_t(rows)));
      }
      for (int y = 0; y < rows; ++y) {
        const uint8_t* line = indices + size_t(y) * width;
        if (bits == 8) {
          // The filter byte, then the row where it is.
          deflater.Add(packed.data(), 1);
          deflater.Add(line, width);
        } else {
          const uint8_t highest = PackRow(line, picture.width_px, bits, packed.data() + 1);
          if (!checked) band.highest = std::max(band.highest, highest);
          deflater.Add(packed.data(), row_bytes);
        }
      }
    }
    band.adler = deflater.adler();
    band.filtered_bytes = deflater.size();
    deflater.Finish(last, band.bytes);
  } catch (const std::bad_alloc&) {
    band.failed = true;
    deflater = RunDeflater();
  }
  return band;
}

// The processors this process may run on (a run pinned to two cores gets
// two threads, not one a core of the machine); at least one.
int UsableCores() {
  cpu_set_t usable;
  if (sched_getaffinity(0, sizeof usable, &usable) == 0) return std::max(1, CPU_COUNT(&usable));
  return std::max(1, int(std::thread::hardware_concurrency()));
}

// The reason for a failed write to `file`: the system's when the stream
// failed, else `otherwise`.
std::string WriteFailure(std::FILE* file, const char* otherwise) {
  return std::ferror(file) && errno != 0 ? std::strerror(errno) : otherwise;
}

// The bands of the picture deflated on up to kMostEncoderThreads threads,
// which take them in turn, and written in order by this thread, which
// deflates bands too and writes each one as soon as it and those before it
// are ready; so the picture is never whole in memory. The rows of a picture
// `checked` already are not scanned for colour numbers again.
[[nodiscard]] bool EncodePalettePng(std::FILE* file, const std::string& name,
                                    const PaletteRows& picture, bool checked, std::string& error) {
  const int bits = BitsPerPixel(picture.palette.size());
  const size_t row_bytes = FilteredRowBytes(picture.width_px, bits);
  const int band_rows =
      int(std::clamp(kBandBytes / row_bytes, size_t{1}, size_t(picture.height_px)));
  const int bands = (picture.height_px + band_rows - 1) / band_rows;
  std::vector<DeflatedBand> slots(static_cast<size_t>(bands));
  std::mutex lock;
  std::condition_variable band_ready;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  const auto deflate_one = [&](std::vector<uint8_t>& room, std::vector<uint8_t>& packed,
                               RunDeflater& deflater) {
    const int band = next.fetch_add(1, std::memory_order_relaxed);
    if (band >= bands || stop.load(std::memory_order_relaxed)) return false;
    const int first = band * band_rows;
    DeflatedBand done =
        DeflateBand(picture, bits, checked, first, std::min(band_rows, picture.height_px - first),
                    band == bands - 1, room, packed, deflater);
    {
      const std::lock_guard<std::mutex> hold(lock);
      slots[size_t(band)] = std::move(done);
      slots[size_t(band)].ready = true;
    }
    band_ready.notify_all();
    return true;
  };

  errno = 0;
  if (!WriteHeaderChunks(file, picture, bits)) {
    error = name + ": " + WriteFailure(file, "cannot write");
    return false;
  }
  // Writes the bands that are ready, in order, waiting for them when `wait`;
  // false when one cannot be written.
  int written = 0;
  uLong adler = 1;
  const auto write_ready = [&](bool wait) {
    std::unique_lock<std::mutex> hold(lock);
    while (written < bands) {
      if (!slots[size_t(written)].ready) {
        if (!wait) return true;
        band_ready.wait(hold, [&] { return slots[size_t(written)].ready; });
      }
      DeflatedBand band = std::move(slots[size_t(written)]);
      hold.unlock();
      if (band.failed) {
        error = name + ": out of memory";
        return false;
      }
      if (band.highest >= picture.palette.size()) {
        error = name + ": colour number " + std::to_string(band.highest) + " is not in the palette";
        return false;
      }
      adler = adler32_combine(adler, band.adler, z_off_t(band.filtered_bytes));
      if (written == bands - 1) {
        band.bytes.resize(band.bytes.size() + 4);
        PutBigEndian(uint32_t(adler), band.bytes.data() + band.bytes.size() - 4);
      }
      for (size_t at = 0; at < band.bytes.size(); at += kMostChunkBytes) {
        const size_t size = std::min(kMostChunkBytes, band.bytes.size() - at);
        if (!WriteChunk(file, "IDAT", band.bytes.data() + at, size)) {
          error = name + ": " + WriteFailure(file, "cannot write");
          return false;
        }
      }
      hold.lock();
      ++written;
    }
    return true;
  };

  bool ok = true;
  {
    // Each helper ends once no band is left, or once the writing has
    // failed; the jthreads are joined before the slots go.
    const int threads = bands > 1 ? std::min({bands, kMostEncoderThreads, UsableCores()}) : 1;
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threads; ++i) {
      try {
        helpers.emplace_back([&] {
          std::vector<uint8_t> room, packed;
          RunDeflater deflater;
          while (deflate_one(room, packed, deflater)) {
          }
        });
      } catch (const std::system_error&) {
        break;
      }
    }
    std::vector<uint8_t> room, packed;
    RunDeflater deflater;
    while (ok && deflate_one(room, packed, deflater)) ok = write_ready(false);
    ok = ok && write_ready(true);
    if (!ok) stop = true;
  }
  if (!ok) return false;
  if (!WriteChunk(file, "IEND", nullptr, 0) || std::fflush(file) != 0 || std::ferror(file)) {
    error = name + ": " + WriteFailure(file, "cannot write");
    return false;
  }
  return true;
}

// The sizes and the palette, which every picture is checked for first.
[[nodiscard]] bool CheckShape(const std::string& name, int width_px, int height_px,
                              size_t palette_size, std::string& error) {
  if (width_px <= 0 || height_px <= 0) {
    error = name + ": no picture to write";
    return false;
  }
  if (palette_size == 0 || palette_size > 256) {
    error = name + ": a palette of " + std::to_string(palette_size) + " colours";
    return false;
  }
  return true;
}

bool CheckPalettePicture(const std::string& name, const PaletteImage& picture, std::string& error) {
  if (!CheckShape(name, picture.width_px, picture.height_px, picture.palette.size(), error)) {
    return false;
  }
  if (picture.indices.size() != size_t(picture.width_px) * size_t(picture.height_px)) {
    error = name + ": no picture to write";
    return false;
  }
  const uint8_t highest = HighestIndex(picture.indices.data(), picture.indices.size());
  if (highest >= picture.palette.size()) {
    error = name + ": colour number " + std::to_string(highest) + " is not in the palette";
    return false;
  }
  return true;
}

// The rows of a picture in memory: pointers into it.
PaletteRows RowsOf(const PaletteImage& picture) {
  return {picture.width_px, picture.height_px, picture.palette,
          [&picture](int first_row, int, std::vector<uint8_t>&) {
            return picture.indices.data() + size_t(first_row) * size_t(picture.width_px);
          }};
}

}  // namespace

bool WritePalettePng(std::FILE* file, const std::string& name, const PaletteImage& picture,
                     std::string& error) {
  return CheckPalettePicture(name, picture, error) &&
         EncodePalettePng(file, name, RowsOf(picture), true, error);
}

// The picture is checked before the file is made, so that a refused one
// leaves nothing behind, and only then.
bool WritePalettePng(const std::string& path, const PaletteImage& picture, std::string& error) {
  if (!CheckPalettePicture(path, picture, error)) return false;
  const PaletteRows rows = RowsOf(picture);
  return WriteWholeFile(
      path,
      [&](std::FILE* file, std::string& why) {
        return EncodePalettePng(file, path, rows, true, why);
      },
      error);
}

bool WritePalettePng(std::FILE* file, const std::string& name, const PaletteRows& picture,
                     std::string& error) {
  return CheckShape(name, picture.width_px, picture.height_px, picture.palette.size(), error) &&
         EncodePalettePng(file, name, picture, false, error);
}

bool WritePalettePng(const std::string& path, const PaletteRows& picture, std::string& error) {
  if (!CheckShape(path, picture.width_px, picture.height_px, picture.palette.size(), error)) {
    return false;
  }
  return WriteWholeFile(
      path,
      [&](std::FILE* file, std::string& why) {
        return EncodePalettePng(file, path, picture, false, why);
      },
      error);
}

}  // namespace vpc
