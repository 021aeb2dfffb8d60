// SPDX-License-Identifier: GPL-3.0-or-later
// Text-screen primitives shared by every screen: centring, cursor
// visibility, print screen, key codes, pauses and the credits box.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::program {

// The small code into which ReadKeyCode turns every key press.
using KeyCode = uint8_t;
constexpr KeyCode Key0 = 0, Key1 = 1, Key2 = 2, Key3 = 3, Key4 = 4, Key5 = 5, Key6 = 6, Key7 = 7,
                  Key8 = 8, Key9 = 9;
constexpr KeyCode KeyA = 10, KeyB = 11, KeyC = 12, KeyD = 13, KeyE = 14, KeyF = 15, KeyG = 16,
                  KeyH = 17, KeyI = 18, KeyJ = 19, KeyK = 20, KeyL = 21, KeyM = 22, KeyN = 23,
                  KeyO = 24, KeyP = 25, KeyQ = 26, KeyR = 27, KeyS = 28, KeyT = 29, KeyU = 30,
                  KeyV = 31, KeyW = 32, KeyX = 33, KeyY = 34, KeyZ = 35;
constexpr KeyCode KeySpace = 36, KeyEnter = 37, KeyEsc = 38, KeyBackspace = 39;
constexpr KeyCode KeyUp = 40, KeyLeft = 41, KeyRight = 42, KeyDown = 43;
constexpr KeyCode KeyHome = 44, KeyPgUp = 45, KeyEnd = 46, KeyPgDn = 47;
constexpr KeyCode KeyF1 = 48, KeyF2 = 49, KeyF3 = 50, KeyF4 = 51, KeyF5 = 52, KeyF6 = 53,
                  KeyF7 = 54, KeyF8 = 55, KeyF9 = 56, KeyF10 = 57;
constexpr KeyCode KeyPlus = 58, KeyMinus = 59;
constexpr KeyCode KeyAltF1 = 60, KeyAltF2 = 61, KeyAltF3 = 62, KeyAltF4 = 63, KeyAltF5 = 64,
                  KeyAltF6 = 65, KeyAltF7 = 66, KeyAltF8 = 67, KeyAltF9 = 68, KeyAltF10 = 69;
constexpr KeyCode KeyOther = 70;

// Column at which the text (cut to 80 characters) starts when centred.
uint8_t CenterColumn(const std::string& text);
// Writes the text centred on the row; ends the line when row < 25.
void WriteCentered(uint8_t row, const std::string& text);
void SetCursorVisible(bool visible);
// Hands what the display shows to the print-screen service.
void PrintScreen();
// Waits for one key press and returns its code; both characters of an
// extended key are consumed.
KeyCode ReadKeyCode();
// Waits for one character; the second character of an extended key stays pending.
void WaitKey();
// "PER CONTINUARE, PREMI UN TASTO" centred on the row, then WaitKey.
void PressAnyKeyAt(uint8_t row);
// Clears the screen and draws the framed credits page.
void CreditsBox(const std::string& title, const std::string& version, const std::string& year);
// Start-up colours: white on black.
void InitScreenKit();

}  // namespace velmora::program
