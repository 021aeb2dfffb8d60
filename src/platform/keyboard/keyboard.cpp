// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard buffer: a plain queue of PC characters.
#include "platform/keyboard/keyboard.h"

#include <cassert>

namespace vpc {

void Keyboard::Put(std::string_view key_chars) {
  for (char ch : key_chars) queue_.push_back(static_cast<uint8_t>(ch));
}

uint8_t Keyboard::Take() {
  assert(!queue_.empty());
  const uint8_t ch = queue_.front();
  queue_.pop_front();
  scan_code_pending_ = !scan_code_pending_ && ch == 0;
  return ch;
}

}  // namespace vpc
