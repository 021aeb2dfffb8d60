// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard buffer of the virtual PC: a queue of PC characters. A plain key
// is one character; an extended key is the character 0 followed by its scan
// code. The console reads it; key scripts and the window fill it. The key
// codes themselves are in pc_keys.h.
#pragma once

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

// The characters an extended key delivers.
inline std::string ExtendedKey(uint8_t scan_code) { return std::string{'\0', char(scan_code)}; }

}  // namespace vpc
