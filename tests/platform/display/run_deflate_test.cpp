// SPDX-License-Identifier: GPL-3.0-or-later
// The run coder against zlib's inflate, which decodes every stream it makes
// and checks the adler32: a table of runs about the lengths a copy can take,
// empty bands, every byte value, counts that make Huffman codes longer than
// deflate allows, and random runs in random bands given in random pieces
// (seeded; VELMORA_TEST_SCALE times as many).
#include "platform/display/run_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/exact_curve.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bands coded one after another as one zlib stream, as the PNG writer
// lays them out, each given to the coder in pieces of at most `piece`
// bytes; each band's adler32 is checked against zlib's.
Bytes ZlibStream(const std::vector<Bytes>& bands, size_t piece) {
  Bytes stream{0x78, 0x01};
  uLong adler = 1;
  vpc::RunDeflater coder;
  for (size_t i = 0; i < bands.size(); ++i) {
    const Bytes& band = bands[i];
    for (size_t at = 0; at < band.size(); at += piece) {
      coder.Add(band.data() + at, std::min(piece, band.size() - at));
    }
    EXPECT_EQ(coder.size(), band.size());
    const uLong band_adler = adler32_z(1, band.data(), band.size());
    EXPECT_EQ(coder.adler(), band_adler) << "band " << i;
    adler = adler32_combine(adler, band_adler, z_off_t(band.size()));
    coder.Finish(i + 1 == bands.size(), stream);
  }
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(uint8_t(adler >> shift));
  return stream;
}

// What zlib's inflate makes of the whole stream; empty when it refuses it,
// finds a wrong adler32, or the stream does not end where its bytes end.
std::optional<Bytes> Inflated(const Bytes& stream) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  Bytes out;
  Bytes room(1 << 16);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = uInt(stream.size());
  int result = Z_OK;
  while (result == Z_OK) {
    z.next_out = room.data();
    z.avail_out = uInt(room.size());
    result = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), room.data(), room.data() + (room.size() - z.avail_out));
  }
  const bool whole = result == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

Bytes Concatenated(const std::vector<Bytes>& bands) {
  Bytes all;
  for (const Bytes& band : bands) all.insert(all.end(), band.begin(), band.end());
  return all;
}

void ExpectRoundTrip(const std::vector<Bytes>& bands, size_t piece) {
  const std::optional<Bytes> decoded = Inflated(ZlibStream(bands, piece));
  ASSERT_TRUE(decoded.has_value()) << "zlib refused the stream";
  EXPECT_EQ(*decoded, Concatenated(bands));
}

// A run of `length` bytes 7 between other bytes, for lengths about those
// a copy of one byte back can and cannot take (3 to 258, and the tails of
// 1 or 2 bytes after a longest copy).
class RunLength : public testing::TestWithParam<size_t> {};

TEST_P(RunLength, DecodesToItsBytes) {
  Bytes band{1, 2};
  band.insert(band.end(), GetParam(), 7);
  band.push_back(3);
  ExpectRoundTrip({band}, band.size());
  ExpectRoundTrip({band}, 5);
  // The run alone, and the run as the whole band after another one.
  ExpectRoundTrip({Bytes(GetParam(), 7)}, 1000);
  ExpectRoundTrip({band, Bytes(GetParam(), 7)}, 3);
}

INSTANTIATE_TEST_SUITE_P(AboutTheCopyLengths, RunLength,
                         testing::Values(1, 2, 3, 4, 5, 10, 11, 257, 258, 259, 260, 261, 262, 263,
                                         516, 517, 518, 519, 520, 100000, 1 << 20));

TEST(RunDeflater, EmptyBandsAreEmptyBlocks) {
  ExpectRoundTrip({Bytes{}}, 1);
  ExpectRoundTrip({Bytes{}, Bytes{4, 4, 4, 4, 4}, Bytes{}}, 2);
  ExpectRoundTrip({Bytes{9}, Bytes{}, Bytes{}}, 1);
}

TEST(RunDeflater, EveryByteValueAsLiterals) {
  Bytes band;
  for (int round = 0; round < 3; ++round) {
    for (int value = 0; value < 256; ++value) band.push_back(uint8_t(value));
  }
  ExpectRoundTrip({band}, 7);
  ExpectRoundTrip({band, band}, 256);
}

// Literal counts that grow as the Fibonacci numbers make a Huffman tree as
// deep as there are symbols: beyond deflate's 15 bits unless the coder
// limits its codes.
TEST(RunDeflater, CountsThatMakeDeepCodesAreLimited) {
  Bytes band;
  uint64_t previous = 1, count = 1;
  for (int value = 0; value < 26; ++value) {
    for (uint64_t i = 0; i < count; ++i) band.push_back(uint8_t(value));
    const uint64_t next = previous + count;
    previous = count;
    count = next;
  }
  // The same counts as single bytes between bytes 200, so that no run forms.
  Bytes spread;
  for (const uint8_t value : band) {
    spread.push_back(value);
    spread.push_back(200);
  }
  ExpectRoundTrip({spread}, spread.size());
}

// Random pictures of runs: run lengths from 1 to a few thousand, bytes from
// a few values (as a picture's) or from all; cut into random bands and
// given in random pieces.
TEST(RunDeflater, RandomRunsInRandomBandsDecodeToTheirBytes) {
  std::mt19937_64 random(20261225);
  const int cases = exact_test::CaseCount(60);
  for (int c = 0; c < cases; ++c) {
    const int values = std::uniform_int_distribution<int>(1, 2)(random) == 1 ? 4 : 256;
    const int longest = std::uniform_int_distribution<int>(1, 3)(random) == 1 ? 4 : 3000;
    std::uniform_int_distribution<int> value(0, values - 1), length(1, longest);
    Bytes all;
    const size_t size = std::uniform_int_distribution<size_t>(0, 200000)(random);
    while (all.size() < size) all.insert(all.end(), size_t(length(random)), uint8_t(value(random)));
    std::vector<Bytes> bands;
    for (size_t at = 0; at < all.size() || bands.empty();) {
      const size_t band =
          std::min(all.size() - at, std::uniform_int_distribution<size_t>(0, 70000)(random));
      bands.emplace_back(all.begin() + ptrdiff_t(at), all.begin() + ptrdiff_t(at + band));
      at += band;
      if (all.empty()) break;
    }
    const size_t piece = std::uniform_int_distribution<size_t>(1, 5000)(random);
    SCOPED_TRACE("case " + std::to_string(c) + ": " + std::to_string(all.size()) + " bytes in " +
                 std::to_string(bands.size()) + " bands, pieces of " + std::to_string(piece));
    ExpectRoundTrip(bands, piece);
  }
}

}  // namespace
