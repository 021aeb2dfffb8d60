// SPDX-License-Identifier: GPL-3.0-or-later
// Line input and clearing on the graphics screen, for the save dialogue.
// Leans on the graphics library and the console's raw key reader.
#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/pc_keys.h"
#include "program/output/save_picture.h"

namespace velmora::program {

namespace {

constexpr size_t kMaxAnswerChars = 80;

}  // namespace

void ReadGraphText(int16_t x, int16_t y, std::string& text) {
  text.clear();
  const uint16_t color = GetColor();
  const uint16_t background = GetBkColor();
  for (;;) {
    unsigned char c = ReadKey();
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c == kEnterChar || c == kEscChar) return;
    if (c == kBackspaceChar) {
      // Drawing the last character again in the background colour erases it.
      const char last = text.empty() ? '\0' : text.back();
      if (!text.empty()) text.pop_back();
      SetColor(background);
      OutTextXY(x + TextWidth(text), y, std::string(1, last));
      SetColor(color);
      continue;
    }
    OutTextXY(x + TextWidth(text), y, std::string(1, static_cast<char>(c)));
    if (text.size() < kMaxAnswerChars) text.push_back(static_cast<char>(c));
  }
}

void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  ViewPortType noted;
  GetViewSettings(noted);
  SetViewPort(x1, y1, x2, y2, true);
  ClearViewPort();
  SetViewPort(noted.x1, noted.y1, noted.x2, noted.y2, noted.Clip);
}

}  // namespace velmora::program
