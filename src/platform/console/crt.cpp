// SPDX-License-Identifier: GPL-3.0-or-later
// Text console: writes the 80x25 cells of the video state at the cursor in the
// current attribute, and reads the keyboard through the machine's key input.
#include "platform/console/crt.h"

#include "platform/console/console_state.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pc_keys.h"
#include "platform/machine_run.h"
#include "platform/video/video.h"

namespace {

using vpc::Console;
using vpc::kTextColumns;
using vpc::kTextRows;

constexpr size_t kMaxLineChars = 126;

void Changed() { ++vpc::Video().generation; }

void BlankRow(int row) {
  const uint8_t attr = Console().text_attr;
  auto& video = vpc::Video();
  for (int col = 1; col <= kTextColumns; ++col) video.Cell(col, row) = {' ', attr};
}

void ScrollUp() {
  auto& cells = vpc::Video().cells;
  std::copy(cells.begin() + kTextColumns, cells.end(), cells.begin());
  BlankRow(kTextRows);
}

// Column 1 of the next row, scrolling when the cursor is on the last row.
void NewLine() {
  auto& video = vpc::Video();
  Console().wrap_pending = false;
  video.cursor_col = 1;
  if (video.cursor_row == kTextRows) {
    ScrollUp();
  } else {
    ++video.cursor_row;
  }
}

// Puts one character at the cursor and advances it; after column 80 the
// next character goes to column 1 of the next row.
void PutChar(uint8_t ch) {
  auto& video = vpc::Video();
  if (Console().wrap_pending) NewLine();
  video.Cell(video.cursor_col, video.cursor_row) = {ch, Console().text_attr};
  if (video.cursor_col == kTextColumns) {
    Console().wrap_pending = true;
  } else {
    ++video.cursor_col;
  }
}

// Erases the character before the cursor (on the row above when the cursor
// is in column 1) and moves the cursor onto it.
void EraseBack() {
  auto& video = vpc::Video();
  if (Console().wrap_pending) {
    Console().wrap_pending = false;
  } else if (video.cursor_col > 1) {
    --video.cursor_col;
  } else if (video.cursor_row > 1) {
    video.cursor_col = kTextColumns;
    --video.cursor_row;
  } else {
    return;
  }
  video.Cell(video.cursor_col, video.cursor_row) = {' ', Console().text_attr};
}

}  // namespace

void ClrScr() {
  for (int row = 1; row <= kTextRows; ++row) BlankRow(row);
  Console().wrap_pending = false;
  vpc::Video().cursor_col = 1;
  vpc::Video().cursor_row = 1;
  Changed();
}

void ClrEol() {
  auto& video = vpc::Video();
  for (int col = video.cursor_col; col <= kTextColumns; ++col)
    video.Cell(col, video.cursor_row) = {' ', Console().text_attr};
  Changed();
}

void GotoXY(int x, int y) {
  if (x < 1 || x > kTextColumns || y < 1 || y > kTextRows) return;
  Console().wrap_pending = false;
  vpc::Video().cursor_col = x;
  vpc::Video().cursor_row = y;
  Changed();
}

int WhereX() { return vpc::Video().cursor_col; }
int WhereY() { return vpc::Video().cursor_row; }

void TextColor(int color) {
  uint8_t& attr = Console().text_attr;
  attr = uint8_t((attr & 0xF0) | (color & 0x0F));
}

void TextBackground(int color) {
  uint8_t& attr = Console().text_attr;
  attr = uint8_t((attr & 0x0F) | ((color & 0x07) << 4));
}

void Write(std::string_view text) {
  for (char ch : text) PutChar(static_cast<uint8_t>(ch));
  Changed();
}

void WriteLn(std::string_view text) {
  for (char ch : text) PutChar(static_cast<uint8_t>(ch));
  NewLine();
  Changed();
}

unsigned char ReadKey() {
  auto& keyboard = vpc::TheKeyboard();
  if (keyboard.Empty()) vpc::WaitForKeys();
  const uint8_t ch = keyboard.Take();
  vpc::AfterKeyTaken();
  return ch;
}

bool KeyPressed() {
  auto& keyboard = vpc::TheKeyboard();
  if (keyboard.Empty()) vpc::PollKeys();
  return !keyboard.Empty();
}

std::string ReadLn() {
  if (vpc::TheKeyboard().ScanCodePending()) ReadKey();
  std::string line;
  for (;;) {
    const uint8_t ch = ReadKey();
    if (ch == 0) {
      ReadKey();  // the scan code of a cursor or function key
    } else if (ch == kEnterChar) {
      break;
    } else if (ch == kBackspaceChar || ch == kEscChar) {
      const size_t keep = ch == kEscChar ? 0 : (line.empty() ? 0 : line.size() - 1);
      while (line.size() > keep) {
        line.pop_back();
        EraseBack();
      }
      Changed();
    } else if (ch >= ' ' && ch != 0x7F && line.size() < kMaxLineChars) {
      line += char(ch);
      PutChar(ch);
      Changed();
    }
  }
  NewLine();
  Changed();
  return line;
}
