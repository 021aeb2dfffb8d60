// The keyboard buffer of the virtual PC: a queue of PC characters. A plain key
// is one character; an extended key is the character 0 followed by its scan
// code. The console reads it; key scripts and the window fill it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vpc {

class Keyboard {
 public:
  // Puts the characters of one key press (one, or 0 and a scan code).
  void Put(std::string_view key_chars);
  bool Empty() const { return queue_.empty(); }
  // Takes the next character; the keyboard must not be empty. Taking the 0 of
  // an extended key (a 0 is never a key of its own) marks its scan code as
  // pending until it is taken too.
  uint8_t Take();
  // Whether the last character taken was the 0 of an extended key whose scan
  // code is still waiting.
  bool ScanCodePending() const { return scan_code_pending_; }

 private:
  std::deque<uint8_t> queue_;
  bool scan_code_pending_ = false;
};

// The keyboard of the running machine, which owns it (machine.cpp); its
// power-on puts an empty keyboard there.
Keyboard& TheKeyboard();

// Scan codes of the letter keys A to Z (Alt with a letter delivers 0 and these).
constexpr std::array<uint8_t, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};

// The characters an extended key delivers.
inline std::string ExtendedKey(uint8_t scan_code) { return std::string{'\0', char(scan_code)}; }

}  // namespace vpc
