// SPDX-License-Identifier: GPL-3.0-or-later
// Text console of the virtual PC: the 80x25 text screen (columns and rows
// counted from 1) and the keyboard as a stream of PC characters.
// Strings are code page 437 bytes.
#pragma once

#include <string>
#include <string_view>

// Clears the screen in the current background colour; cursor to (1, 1).
void ClrScr();
// Clears from the cursor to the end of its row; the cursor does not move.
void ClrEol();
// Moves the cursor to column x, row y.
void GotoXY(int x, int y);
int WhereX();
int WhereY();
// Current text colour (0-15) and background (0-7) for what is written next.
void TextColor(int color);
void TextBackground(int color);
// Writes at the cursor, wrapping at column 80 and scrolling the screen up one
// row when the text passes the end of row 25.
void Write(std::string_view text);
// Write, then move to column 1 of the next row (scrolling on row 25).
void WriteLn(std::string_view text = {});

// Reads one character, waiting for it. An extended key delivers 0 and, at
// the next ReadKey, its scan code.
unsigned char ReadKey();
// Whether a character is waiting (never waits).
bool KeyPressed();

// Line input with echo: printable characters are echoed and collected (at
// most 126); Backspace removes the last one; Esc removes all typed so far;
// cursor and function keys are ignored with both their characters; Enter
// ends the line and moves to column 1 of the next row (scrolling on row 25).
// A scan code left pending by an earlier ReadKey of an extended key is
// discarded first. Returns the collected characters.
std::string ReadLn();
