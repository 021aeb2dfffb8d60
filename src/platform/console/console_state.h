// SPDX-License-Identifier: GPL-3.0-or-later
// Inner state of the text console: the attribute that writing uses and the
// pending wrap after column 80. The text cells and the cursor themselves are
// video memory (video.h); the machine owns this record (machine.cpp) and its
// power-on puts a fresh one there.
#pragma once

#include <cstdint>

namespace vpc {

struct ConsoleState {
  // Light grey on black, as a PC starts.
  static constexpr uint8_t kPowerOnAttr = 0x07;

  // Background in the high nibble, foreground in the low nibble.
  uint8_t text_attr = kPowerOnAttr;
  // Set after a character was written in column 80: the cursor stays there and
  // the wrap (and the scroll on row 25) happens only when another character
  // follows, so a full row 25 does not scroll the screen.
  bool wrap_pending = false;
};

// The console state of the running machine.
ConsoleState& Console();

}  // namespace vpc
