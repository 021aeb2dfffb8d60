// SPDX-License-Identifier: GPL-3.0-or-later
// The PC's key codes, written once: the characters that the plain keys
// deliver and the scan codes that follow the character 0 for the extended
// keys. The key-script parser, the window's key map, the console's line input
// and the system's key readers all name keys through this table.
#pragma once

#include <array>
#include <cstdint>

// Characters of the plain keys that have no printable character. Control
// characters that coincide with them (Ctrl+H, Ctrl+I, Ctrl+M, Ctrl+[) are
// the same keys to a program.
enum PcKeyChar : uint8_t {
  kBackspaceChar = 8,
  kTabChar = 9,
  kEnterChar = 13,
  kEscChar = 27,
};

// Scan codes of the extended keys: the keyboard delivers 0, then one of these.
// Each row of function keys runs from F1 to F10 in order (kScanF1 + 9 is F10).
enum PcScanCode : uint8_t {
  kScanF1 = 59,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanShiftF1 = 84,
  kScanCtrlF1 = 94,
  kScanAltF1 = 104,
};

// How many function keys a row holds.
constexpr int kFunctionKeyCount = 10;

// Scan codes of the letter keys A to Z (Alt with a letter delivers 0 and these).
constexpr std::array<uint8_t, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};
