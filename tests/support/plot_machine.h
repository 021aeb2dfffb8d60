// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the plotting screens: running a piece of program on the
// headless machine in a graphics mode, reading the plot viewport back from
// the framebuffer, comparing it with expected pixels that may be uncertain by
// one position where a value lies on a rounding boundary, and comparing
// screen areas with reference drawings. On a mismatch both pictures are
// written as PNG files and named in the failure message.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/render.h"
#include "platform/machine.h"

namespace plot_test {

struct GraphicsMode {
  vpc::Adapter adapter;
  int16_t mode;
};

// The adapter and mode as a name ("VgaMode2"), for test names and for
// failure lines in place of the record's bytes (gtest finds PrintTo next to
// the type).
inline std::string ModeName(const GraphicsMode& mode) {
  static const char* const kAdapterNames[] = {"Cga",  "Mcga",   "Ega", "Ega64",  "EgaMono",
                                              "Herc", "Att400", "Vga", "Pc3270", "Ibm8514"};
  return kAdapterNames[static_cast<int>(mode.adapter)] + std::string("Mode") +
         std::to_string(mode.mode);
}
inline void PrintTo(const GraphicsMode& mode, std::ostream* out) { *out << ModeName(mode); }

constexpr GraphicsMode kVga640x480{vpc::Adapter::Vga, 2};

// On the running machine: the graphics start-up of the program (numeric
// constants, linked drivers and font, adapter detection), then `mode`, then
// the start-up defaults (the default cubic, region -5..5 on both axes).
void StartGraphics(int16_t mode);

// Runs `program` headless with the key script after StartGraphics; returns
// the exit code. The last screen stays in vpc::Video().
int RunInGraphics(const GraphicsMode& mode, const std::string& keys,
                  const std::function<void()>& program);

// Colour number of screen pixel (x, y) of the screen now shown.
uint8_t ScreenPixel(int x, int y);

// (column, row) pairs relative to the plot viewport's top left corner.
using PixelSet = std::set<std::pair<int, int>>;

// The pixels of the plot viewport (PlotWindow) whose colour is not 0.
PixelSet ViewportPixels();

// The integers a value u in pixel units may round to when it is known only
// within +-margin: those within 0.5 + margin of u. For a small margin that is
// Round(u), or both neighbours when u lies within the margin of a half.
std::vector<int64_t> RoundingCandidates(long double u, long double margin);

// Expected viewport pixels: those that must be set and those that may be.
struct ExpectedPixels {
  PixelSet required;
  PixelSet optional;
  // A point whose column and row may each be one of several candidates: it
  // is required when both are certain, optional otherwise. Candidates outside
  // the viewport are left out (clipped).
  void Add(const std::vector<int64_t>& columns, const std::vector<int64_t>& rows);
};

// required <= actual <= required + optional. On a mismatch writes
// `name`-actual.png (the whole screen) and `name`-expected.png (required
// white, optional grey) and names the first stray and missing pixels.
testing::AssertionResult MatchesExpected(const PixelSet& actual, const ExpectedPixels& expected,
                                         const std::string& name);

// The screen now shown, as RGB.
vpc::RgbImage ScreenImage();

// A reference picture: a fresh machine in `mode` with the plot text style
// and DrawColor current, on which `draw` draws.
vpc::RgbImage ReferenceImage(const GraphicsMode& mode, const std::function<void()>& draw);

// Whether the rectangle (x1, y1)-(x2, y2) of the two pictures is the same,
// pixel by pixel; on a mismatch writes both pictures as `name`-actual.png and
// `name`-expected.png.
testing::AssertionResult SameArea(const vpc::RgbImage& actual, const vpc::RgbImage& expected,
                                  int x1, int y1, int x2, int y2, const std::string& name);

// Whether every pixel of the rectangle is black.
bool AreaIsBlank(const vpc::RgbImage& image, int x1, int y1, int x2, int y2);

}  // namespace plot_test
