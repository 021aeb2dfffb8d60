// SPDX-License-Identifier: GPL-3.0-or-later
// The text dump: 25 rows of exactly 80 characters in UTF-8 and the cursor
// line, or the one line of a graphics mode.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/console/crt.h"
#include "platform/display/screen_files.h"
#include "platform/video/cp437.h"
#include "platform/video/video.h"
#include "support/headless_run.h"

namespace {

using testing_vpc::RunHeadless;

// A newline at the end adds no empty line: "a\nb\n" gives two lines. This lets the tests take
// back() as the cursor line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts characters, not bytes: è takes two bytes but counts once. Decoding stops at the first
// malformed sequence with pos still before the end, and npos then fails any comparison with a real
// length.
size_t Utf8Length(const std::string& text) {
  size_t count = 0, pos = 0;
  while (pos < text.size() && vpc::DecodeUtf8(text, pos)) ++count;
  return pos == text.size() ? count : std::string::npos;
}

TEST(TextDumpTest, RowsOfEightyCharactersAndTheCursorLine) {
  // The screen and cursor outlive the run, so the dump is taken after it has returned 0.
  ASSERT_EQ(RunHeadless("",
                        [] {
                          GotoXY(1, 1);
                          Write("\xC9\xCD\xBB perch\x8A");  // ╔═╗ perchè
                          GotoXY(79, 25);
                          Write(std::string(1, '\x01'));
                          GotoXY(1, 2);
                          // Built by count, because a literal "\0" would convert to an empty
                          // string and write nothing.
                          Write(std::string(1, '\0'));
                          GotoXY(7, 3);
                        }),
            0);
  const std::string dump = vpc::TextDump();
  ASSERT_EQ(dump.back(), '\n');
  const std::vector<std::string> lines = Lines(dump);
  // 25 rows and the cursor line; checked before the lines are indexed.
  ASSERT_EQ(lines.size(), 26u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(Utf8Length(lines[row]), 80u) << "row " << row + 1;
  // The written text is 10 characters long, so 70 blanks fill the row to 80.
  EXPECT_EQ(lines[0], "╔═╗ perchè" + std::string(70, ' '));
  EXPECT_EQ(lines[1], std::string(80, ' '));  // the byte 0 shows as a blank
  // Column 79 holds the character, with 78 blanks before it and one after.
  EXPECT_EQ(lines[24], std::string(78, ' ') + "☺ ");
  // The position is that of the last GotoXY, column before row, both counted from 1.
  EXPECT_EQ(lines[25], "cursor 7 3 visible");
}

TEST(TextDumpTest, HiddenCursorIsSaid) {
  ASSERT_EQ(RunHeadless("",
                        [] {
                          Registers regs;
                          // Function 1 of interrupt 10h, in the high byte of AX, sets the cursor's
                          // shape from CX; bit 5 of the high byte of CX hides it.
                          regs.AX = 0x0100;
                          regs.CX = 0x2000;
                          Intr(0x10, regs);
                          GotoXY(40, 25);
                        }),
            0);
  EXPECT_EQ(Lines(vpc::TextDump()).back(), "cursor 40 25 hidden");
}

TEST(TextDumpTest, GraphicsModeGivesOneLine) {
  ASSERT_EQ(RunHeadless("",
                        [] {
                          vpc::VideoState& video = vpc::Video();
                          video.graphics_mode = true;
                          video.width_px = 640;
                          video.height_px = 350;
                          // One byte per pixel, kept in step with the width and height set above.
                          video.pixels.assign(640 * 350, 0);
                          video.driver = 9;
                          video.mode = 1;
                        }),
            0);
  // Comparing the whole dump also shows that no text rows or cursor line follow.
  EXPECT_EQ(vpc::TextDump(), "graphics 640x350 driver 9 mode 1\n");
}

TEST(Cp437Test, EveryCharacterMapsToUnicodeAndBack) {
  // Code 0 is left out: it is dumped as a blank, like the space, so it has no character of its own
  // to come back from.
  for (int code = 1; code < 256; ++code) {
    const char32_t cp = vpc::kCp437ToUnicode[code];
    // Holds for every code only if no two of them share a Unicode character.
    ASSERT_EQ(vpc::UnicodeToCp437(cp), uint8_t(code)) << "code " << code;
    std::string utf8;
    vpc::AppendUtf8(cp, utf8);
    size_t pos = 0;
    EXPECT_EQ(vpc::DecodeUtf8(utf8, pos), cp) << "code " << code;
    EXPECT_EQ(pos, utf8.size()) << "code " << code;
  }
}

TEST(Cp437Test, KnownCharacters) {
  // FFh is the no-break space, distinct from the ordinary space of 20h, which lets both map back.
  const std::pair<int, const char*> known[] = {
      {0x41, "A"}, {0x8A, "è"}, {0x82, "é"},      {0x85, "à"}, {0x95, "ò"}, {0x97, "ù"},
      {0x8D, "ì"}, {0xC9, "╔"}, {0xCD, "═"},      {0xBB, "╗"}, {0xBA, "║"}, {0xC8, "╚"},
      {0xBC, "╝"}, {0xDA, "┌"}, {0xB3, "│"},      {0xDB, "█"}, {0xE3, "π"}, {0xF8, "°"},
      {0x7F, "⌂"}, {0x01, "☺"}, {0xFF, "\u00A0"},
  };
  for (auto [code, utf8] : known)
    EXPECT_EQ(vpc::Cp437ToUtf8(std::string(1, char(code))), utf8) << code;
}

TEST(Cp437Test, CharactersWithoutACodePage437FormAndMalformedTextAreRefused) {
  EXPECT_EQ(vpc::UnicodeToCp437(U'\u20AC'), std::nullopt);   // €
  EXPECT_EQ(vpc::UnicodeToCp437(U'\n'), std::nullopt);       // 10 shows as ◙
  EXPECT_EQ(vpc::UnicodeToCp437(U'\u00E0'), uint8_t(0x85));  // à
  // Decoding starts at C3h, the first byte of a two-byte sequence whose second byte is absent. The
  // position must not move on a refusal: Utf8Length relies on that to tell malformed text from the
  // end.
  size_t pos = 1;
  EXPECT_EQ(vpc::DecodeUtf8("a\xC3", pos), std::nullopt);
  EXPECT_EQ(pos, 1u);
}

}  // namespace
