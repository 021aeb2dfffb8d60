// SPDX-License-Identifier: GPL-3.0-or-later
// The text-screen primitives: centring, cursor visibility, print screen,
// pauses and the start-up colours. Leans on the console (crt.h) and on the
// BIOS video and print-screen interrupts (bios.h).
#include "program/screen/screen_kit.h"

#include "platform/bios/bios.h"
#include "platform/console/crt.h"

namespace velmora::program {

namespace {

constexpr std::size_t kMaxTextLength = 80;
constexpr uint8_t kMessageRow = 25;
constexpr uint16_t kShowCursorShape = 0x0607;  // underline: scan lines 6 to 7
constexpr uint16_t kHideCursorShape = 0x2000;  // bit 5 of the start line set

std::string CutToScreenWidth(const std::string& text) { return text.substr(0, kMaxTextLength); }

}  // namespace

uint8_t CenterColumn(const std::string& text) {
  const auto length = static_cast<int>(CutToScreenWidth(text).size());
  return static_cast<uint8_t>((82 - length) / 2);
}

void WriteCentered(uint8_t row, const std::string& text) {
  const std::string line = CutToScreenWidth(text);
  GotoXY(CenterColumn(line), row);
  Write(line);
  // Ending the line on row 25 would scroll the whole screen up.
  if (row < kMessageRow) WriteLn();
}

void SetCursorVisible(bool visible) {
  Registers regs;
  regs.AX = 0x0100;  // AH = 01h: set cursor shape
  regs.CX = visible ? kShowCursorShape : kHideCursorShape;
  Intr(0x10, regs);
}

void PrintScreen() {
  Registers regs;
  Intr(0x05, regs);
}

void WaitKey() { ReadKey(); }

void PressAnyKeyAt(uint8_t row) {
  static const std::string kPrompt = "PER CONTINUARE, PREMI UN TASTO";
  GotoXY(CenterColumn(kPrompt), row);
  Write(kPrompt);
  WaitKey();
}

void InitScreenKit() {
  TextColor(15);
  TextBackground(0);
}

}  // namespace velmora::program
