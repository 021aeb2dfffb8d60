// SPDX-License-Identifier: GPL-3.0-or-later
// A deflate coder (RFC 1951) for pictures made of long runs of one byte:
// every run is coded as its first byte and copies of the byte before, in
// one block of Huffman codes made for the block's own symbols. It finds the
// runs a machine word at a time and keeps the adler32 of what it was given
// from the runs alone, so that a band of a picture costs little more than
// one read of its bytes. Leans on nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vpc {

class RunDeflater {
 public:
  // Takes `size` more bytes of the band.
  void Add(const uint8_t* data, size_t size);
  // Appends the band's deflate block to `out`: ended on a byte boundary by
  // an empty stored block (what zlib's sync flush writes), so that the next
  // band's block may follow it in the same stream, or, for the `last` band,
  // the final block of the stream. The coder then starts a new band.
  void Finish(bool last, std::vector<uint8_t>& out);
  // The adler32 of the bytes the band was given, and how many they were.
  uint32_t adler() const;
  size_t size() const { return size_; }

 private:
  void EndRun();
  void Literal(uint8_t byte);
  void Copy(int length);

  // The run being read: its byte and how long it is so far.
  int run_byte_ = -1;
  size_t run_length_ = 0;
  // The band's symbols: a byte (below 256) or 253 plus the length of a copy
  // of distance 1 (3 to 258).
  std::vector<uint16_t> symbols_;
  size_t size_ = 0;
  uint32_t adler_a_ = 1, adler_b_ = 0;
};

}  // namespace vpc
