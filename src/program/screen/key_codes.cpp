// SPDX-License-Identifier: GPL-3.0-or-later
// The key reader: every key press becomes one small KeyCode. Ordinary
// characters and the scan codes of extended keys (0 followed by the scan
// code) are mapped separately; anything unknown is KeyOther.
#include "platform/console/crt.h"
#include "platform/keyboard/pc_keys.h"
#include "program/screen/screen_kit.h"

namespace velmora::program {

namespace {

// Code of an ordinary (one-character) key.
KeyCode CodeOfCharacter(unsigned char ch) {
  if (ch >= '0' && ch <= '9') return static_cast<KeyCode>(Key0 + (ch - '0'));
  if (ch >= 'A' && ch <= 'Z') return static_cast<KeyCode>(KeyA + (ch - 'A'));
  if (ch >= 'a' && ch <= 'z') return static_cast<KeyCode>(KeyA + (ch - 'a'));
  switch (ch) {
    case ' ':
      return KeySpace;
    case kEnterChar:
      return KeyEnter;
    case kEscChar:
      return KeyEsc;
    case kBackspaceChar:
      return KeyBackspace;
    case '+':
      return KeyPlus;
    case '-':
      return KeyMinus;
    default:
      return KeyOther;
  }
}

// Code of an extended key from its scan code.
KeyCode CodeOfScanCode(unsigned char scan) {
  if (scan >= kScanF1 && scan < kScanF1 + kFunctionKeyCount)
    return static_cast<KeyCode>(KeyF1 + (scan - kScanF1));
  if (scan >= kScanAltF1 && scan < kScanAltF1 + kFunctionKeyCount)
    return static_cast<KeyCode>(KeyAltF1 + (scan - kScanAltF1));
  switch (scan) {
    case kScanUp:
      return KeyUp;
    case kScanLeft:
      return KeyLeft;
    case kScanRight:
      return KeyRight;
    case kScanDown:
      return KeyDown;
    case kScanHome:
      return KeyHome;
    case kScanPgUp:
      return KeyPgUp;
    case kScanEnd:
      return KeyEnd;
    case kScanPgDn:
      return KeyPgDn;
    default:
      return KeyOther;
  }
}

}  // namespace

KeyCode ReadKeyCode() {
  const unsigned char ch = ReadKey();
  // An extended key: its scan code follows and is always consumed here.
  if (ch == 0) return CodeOfScanCode(ReadKey());
  return CodeOfCharacter(ch);
}

}  // namespace velmora::program
