// SPDX-License-Identifier: GPL-3.0-or-later
// The run coder of run_deflate.h. A run of n equal bytes is its byte as a
// literal and then copies of distance 1 of up to 258 bytes each: the only
// matches zlib's run-length strategy looks for, so a picture codes to about
// the size zlib gave it, but without zlib's work for every byte (the window,
// its hash tables and the byte-by-byte compare). The block's Huffman codes
// are made from its symbols' counts, limited to 15 bits (7 for the code of
// the code lengths) by halving the counts until they fit.
#include "platform/display/run_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>

namespace vpc {
namespace {

constexpr uint32_t kAdlerModulus = 65521;
constexpr int kEndOfBlock = 256;
constexpr int kLiteralLengthSymbols = 286;
constexpr int kCodeLengthSymbols = 19;
constexpr int kLongestCopy = 258;
constexpr int kShortestCopy = 3;
// A copy is kept in the symbol list as this plus its length.
constexpr int kCopyBase = 253;

// The symbol and the extra bits that code a copy's length.
struct LengthCode {
  uint16_t symbol = 0;
  uint8_t extra_bits = 0;
  uint16_t extra = 0;
};

constexpr std::array<LengthCode, kLongestCopy + 1> MakeLengthCodes() {
  constexpr uint16_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr uint8_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  std::array<LengthCode, kLongestCopy + 1> codes{};
  for (int length = kShortestCopy; length <= kLongestCopy; ++length) {
    // 258 has a symbol of its own (285), though 284's extra bits reach it.
    int i = 28;
    while (base[i] > length) --i;
    codes[size_t(length)] = {uint16_t(257 + i), extra[i], uint16_t(length - base[i])};
  }
  return codes;
}
constexpr std::array<LengthCode, kLongestCopy + 1> kLengthCodes = MakeLengthCodes();

// The order in which a block's header gives the code lengths' code.
constexpr int kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

// The leading bytes of data[0..size) that are `byte`, read a word at a time.
size_t SameBytes(const uint8_t* data, size_t size, uint8_t byte) {
  size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t pattern = 0x0101010101010101ULL * byte;
    for (; at + 8 <= size; at += 8) {
      uint64_t word;
      std::memcpy(&word, data + at, 8);
      if (const uint64_t differ = word ^ pattern; differ != 0) {
        return at + size_t(std::countr_zero(differ) / 8);
      }
    }
  }
  while (at < size && data[at] == byte) ++at;
  return at;
}

// Code lengths of a Huffman code for the counts, none longer than `limit`;
// a symbol of count 0 gets none. At least two counts are not 0.
template <size_t N>
std::array<uint8_t, N> HuffmanLengths(std::array<uint32_t, N> counts, int limit) {
  std::array<uint8_t, N> lengths{};
  for (;;) {
    using Node = std::pair<uint64_t, int>;  // weight, node
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    for (size_t i = 0; i < N; ++i) {
      if (counts[i] != 0) queue.emplace(counts[i], int(i));
    }
    // Leaves are 0 to N-1, the joined nodes after them; each node's parent
    // comes after it.
    std::vector<int> parent(2 * N, -1);
    int next = int(N);
    while (queue.size() > 1) {
      const Node first = queue.top();
      queue.pop();
      const Node second = queue.top();
      queue.pop();
      parent[size_t(first.second)] = parent[size_t(second.second)] = next;
      queue.emplace(first.first + second.first, next++);
    }
    std::vector<int> depth(size_t(next), 0);
    for (int node = next - 1; node >= 0; --node) {
      if (parent[size_t(node)] >= 0) depth[size_t(node)] = depth[size_t(parent[size_t(node)])] + 1;
    }
    int longest = 0;
    for (size_t i = 0; i < N; ++i) {
      lengths[i] = counts[i] != 0 ? uint8_t(depth[i]) : 0;
      longest = std::max(longest, int(lengths[i]));
    }
    if (longest <= limit) return lengths;
    for (uint32_t& count : counts) count = count != 0 ? (count + 1) / 2 : 0;
  }
}

// The canonical codes of the lengths (RFC 1951, 3.2.2), bit-reversed, as
// deflate writes a code from its first bit on.
template <size_t N>
std::array<uint16_t, N> CanonicalCodes(const std::array<uint8_t, N>& lengths) {
  int count[16] = {};
  for (const uint8_t length : lengths) ++count[length];
  count[0] = 0;
  int next[16] = {};
  int code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  std::array<uint16_t, N> codes{};
  for (size_t i = 0; i < N; ++i) {
    const int length = lengths[i];
    if (length == 0) continue;
    const int value = next[length]++;
    int reversed = 0;
    for (int bit = 0; bit < length; ++bit) reversed |= ((value >> bit) & 1) << (length - 1 - bit);
    codes[i] = uint16_t(reversed);
  }
  return codes;
}

// Ensures that at least two symbols have a count (a Huffman code of one
// symbol has no code of its own).
template <size_t N>
void KeepTwoSymbols(std::array<uint32_t, N>& counts) {
  if (std::count_if(counts.begin(), counts.end(), [](uint32_t c) { return c != 0; }) >= 2) return;
  if (counts[0] == 0) {
    counts[0] = 1;
  } else {
    counts[1] = 1;
  }
}

// Bits into bytes, from the lowest bit of each byte up.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Put(uint32_t bits, int count) {
    buffer_ |= uint64_t(bits) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(uint8_t(buffer_));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  void AlignToByte() {
    if (filled_ > 0) Put(0, 8 - filled_);
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t buffer_ = 0;
  int filled_ = 0;
};

// A code length of the block's header, coded with the code of code lengths:
// a symbol and its extra bits.
struct CodeLengthStep {
  uint8_t symbol, extra_bits, extra;
};

// The code lengths run-length coded: 16 repeats the one before 3 to 6
// times, 17 and 18 give 3 to 10 and 11 to 138 zeros.
std::vector<CodeLengthStep> CodeLengthSteps(const std::vector<uint8_t>& lengths) {
  std::vector<CodeLengthStep> steps;
  for (size_t at = 0; at < lengths.size();) {
    const uint8_t length = lengths[at];
    size_t run = 1;
    while (at + run < lengths.size() && lengths[at + run] == length) ++run;
    at += run;
    if (length == 0) {
      while (run >= 11) {
        const size_t n = std::min<size_t>(run, 138);
        steps.push_back({18, 7, uint8_t(n - 11)});
        run -= n;
      }
      if (run >= 3) {
        steps.push_back({17, 3, uint8_t(run - 3)});
        run = 0;
      }
    } else {
      steps.push_back({length, 0, 0});
      --run;
      while (run >= 3) {
        const size_t n = std::min<size_t>(run, 6);
        steps.push_back({16, 2, uint8_t(n - 3)});
        run -= n;
      }
    }
    for (; run > 0; --run) steps.push_back({length, 0, 0});
  }
  return steps;
}

}  // namespace

void RunDeflater::Add(const uint8_t* data, size_t size) {
  size_ += size;
  for (size_t at = 0; at < size;) {
    if (run_byte_ != data[at]) {
      EndRun();
      run_byte_ = data[at];
    }
    const size_t same = SameBytes(data + at, size - at, uint8_t(run_byte_));
    run_length_ += same;
    at += same;
  }
}

void RunDeflater::EndRun() {
  if (run_length_ == 0) return;
  // The adler32 sums over the run at once: A grows by n times the byte, B
  // by n times A before the run and the byte times 1 + 2 + ... + n.
  const uint64_t n = run_length_, byte = uint64_t(run_byte_);
  const uint64_t a = adler_a_;
  adler_b_ = uint32_t((adler_b_ + (n % kAdlerModulus) * a % kAdlerModulus +
                       byte * (n * (n + 1) / 2 % kAdlerModulus)) %
                      kAdlerModulus);
  adler_a_ = uint32_t((a + (n % kAdlerModulus) * byte) % kAdlerModulus);

  Literal(uint8_t(run_byte_));
  size_t left = run_length_ - 1;
  while (left >= size_t(kShortestCopy)) {
    size_t copy = std::min<size_t>(left, kLongestCopy);
    // No tail of one or two bytes, which a copy cannot take.
    if (left - copy > 0 && left - copy < size_t(kShortestCopy)) copy = left - kShortestCopy;
    Copy(int(copy));
    left -= copy;
  }
  for (; left > 0; --left) Literal(uint8_t(run_byte_));
  run_length_ = 0;
}

void RunDeflater::Literal(uint8_t byte) { symbols_.push_back(byte); }

void RunDeflater::Copy(int length) { symbols_.push_back(uint16_t(kCopyBase + length)); }

uint32_t RunDeflater::adler() const {
  // The run being read counts too: its sums, without ending it.
  RunDeflater copy;
  copy.adler_a_ = adler_a_;
  copy.adler_b_ = adler_b_;
  copy.run_byte_ = run_byte_;
  copy.run_length_ = run_length_;
  copy.EndRun();
  return (copy.adler_b_ << 16) | copy.adler_a_;
}

void RunDeflater::Finish(bool last, std::vector<uint8_t>& out) {
  EndRun();
  std::array<uint32_t, kLiteralLengthSymbols> counts{};
  for (const uint16_t symbol : symbols_) {
    ++counts[symbol < 256 ? symbol : kLengthCodes[symbol - kCopyBase].symbol];
  }
  counts[kEndOfBlock] = 1;
  KeepTwoSymbols(counts);
  const auto lengths = HuffmanLengths(counts, 15);
  const auto codes = CanonicalCodes(lengths);

  // The header's code lengths: the 286 literal and length symbols', then
  // one distance code (distance 1, the only one used) of one bit.
  std::vector<uint8_t> all_lengths(lengths.begin(), lengths.end());
  all_lengths.push_back(1);
  const std::vector<CodeLengthStep> steps = CodeLengthSteps(all_lengths);
  std::array<uint32_t, kCodeLengthSymbols> step_counts{};
  for (const CodeLengthStep& step : steps) ++step_counts[step.symbol];
  KeepTwoSymbols(step_counts);
  const auto step_lengths = HuffmanLengths(step_counts, 7);
  const auto step_codes = CanonicalCodes(step_lengths);
  int header_lengths = kCodeLengthSymbols;
  while (header_lengths > 4 && step_lengths[size_t(kCodeLengthOrder[header_lengths - 1])] == 0) {
    --header_lengths;
  }

  BitWriter bits(out);
  bits.Put(last ? 1 : 0, 1);
  bits.Put(2, 2);  // Huffman codes of the block's own
  bits.Put(kLiteralLengthSymbols - 257, 5);
  bits.Put(0, 5);  // one distance code
  bits.Put(uint32_t(header_lengths - 4), 4);
  for (int i = 0; i < header_lengths; ++i) bits.Put(step_lengths[size_t(kCodeLengthOrder[i])], 3);
  for (const CodeLengthStep& step : steps) {
    bits.Put(step_codes[step.symbol], step_lengths[step.symbol]);
    if (step.extra_bits > 0) bits.Put(step.extra, step.extra_bits);
  }
  for (const uint16_t symbol : symbols_) {
    if (symbol < 256) {
      bits.Put(codes[symbol], lengths[symbol]);
      continue;
    }
    const LengthCode& code = kLengthCodes[symbol - kCopyBase];
    bits.Put(codes[code.symbol], lengths[code.symbol]);
    if (code.extra_bits > 0) bits.Put(code.extra, code.extra_bits);
    bits.Put(0, 1);  // distance 1
  }
  bits.Put(codes[kEndOfBlock], lengths[kEndOfBlock]);
  if (!last) {
    // An empty stored block: three bits, the rest of the byte, its length
    // 0 and the length's complement.
    bits.Put(0, 3);
    bits.AlignToByte();
    out.insert(out.end(), {0x00, 0x00, 0xFF, 0xFF});
  }
  bits.AlignToByte();

  symbols_.clear();
  run_byte_ = -1;
  run_length_ = 0;
  size_ = 0;
  adler_a_ = 1;
  adler_b_ = 0;
}

}  // namespace vpc
