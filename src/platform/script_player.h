// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a parsed key script into the keyboard: keys only when the program
// waits and the keyboard is empty, {during:} keys as soon as the key before
// them has been read, dumps and screenshots before the key that follows them.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keyscript.h"

namespace vpc {

class ScriptPlayer {
 public:
  void Load(std::vector<ScriptStep> steps);

  // The program waits for a key and the keyboard is empty: performs the
  // dumps and screenshots next in line, then puts the next key. False when
  // the script has no key left.
  bool PlayUntilKey(Keyboard& keyboard);

  // Puts the next key if it is a {during:} key and the keyboard is empty.
  void PutDuringKey(Keyboard& keyboard);

  // Steps not played yet (keys the program never asked for, and the dumps
  // before them).
  size_t StepsLeft() const { return steps_.size() - next_; }

  // Whether a file of a {text:} or {shot:} step could not be written (each
  // failure is reported on standard error when it happens).
  bool OutputFailed() const { return output_failed_; }

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  bool output_failed_ = false;
};

}  // namespace vpc
