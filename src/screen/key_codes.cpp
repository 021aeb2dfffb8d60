// The key reader: every key press becomes one small KeyCode. Ordinary
// characters and the scan codes of extended keys (0 followed by the scan
// code) are mapped separately; anything unknown is KeyOther.
#include "platform/console/crt.h"
#include "screen/screen_kit.h"

namespace {

// Code of an ordinary (one-character) key.
KeyCode CodeOfCharacter(unsigned char ch) {
  if (ch >= '0' && ch <= '9') return static_cast<KeyCode>(Key0 + (ch - '0'));
  if (ch >= 'A' && ch <= 'Z') return static_cast<KeyCode>(KeyA + (ch - 'A'));
  if (ch >= 'a' && ch <= 'z') return static_cast<KeyCode>(KeyA + (ch - 'a'));
  switch (ch) {
    case ' ':
      return KeySpace;
    case 13:
      return KeyEnter;
    case 27:
      return KeyEsc;
    case 8:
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
  constexpr unsigned char kF1 = 59, kF10 = 68, kAltF1 = 104, kAltF10 = 113;
  if (scan >= kF1 && scan <= kF10) return static_cast<KeyCode>(KeyF1 + (scan - kF1));
  if (scan >= kAltF1 && scan <= kAltF10) return static_cast<KeyCode>(KeyAltF1 + (scan - kAltF1));
  switch (scan) {
    case 72:
      return KeyUp;
    case 75:
      return KeyLeft;
    case 77:
      return KeyRight;
    case 80:
      return KeyDown;
    case 71:
      return KeyHome;
    case 73:
      return KeyPgUp;
    case 79:
      return KeyEnd;
    case 81:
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
