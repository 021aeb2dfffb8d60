// SPDX-License-Identifier: GPL-3.0-or-later
// Display back-ends of the virtual PC: what shows the video state to the user
// and delivers the keys the user types. The machine drives a back-end through
// these operations only; every back-end implements all of them.
#pragma once

#include <memory>
#include <string>

#include "platform/keyboard/keyboard.h"

namespace vpc {

class Display {
 public:
  virtual ~Display() = default;

  // Called once by RunMachine after the power-on reset and the check of the
  // key script, before the program starts. Returns false with a one-line
  // reason in `error` when the display cannot be used; the program is then not
  // run and nothing else is called but the destructor. A back-end with nothing
  // to set up (headless) just returns true.
  [[nodiscard]] virtual bool Open(std::string& error) = 0;

  // Called when the program waits for a key, the keyboard is empty and the
  // key script has no key left. Must show the current Video() and keep it up
  // to date (exposure, resizing, the blinking cursor) until it has put at
  // least one whole key into `keyboard`; then returns true. Returns false when
  // no key will ever come (the window was closed, or there is no user): the
  // run then ends as the program's normal end does. Never skipped: a back-end
  // without a user (headless) returns false at once.
  virtual bool WaitForKeys(Keyboard& keyboard) = 0;

  // Called at every KeyPressed that finds the keyboard empty, that is, while
  // long work polls. May put typed keys into `keyboard` and show the current
  // Video(); may skip all of it when the last update was less than about a
  // sixtieth of a second ago, so polling stays cheap; a back-end that shows
  // nothing and has no user (headless) skips it always. Key script keys never
  // come through here. Returns false when the user asked to close the window
  // (the run ends like the normal end), otherwise true.
  virtual bool Poll(Keyboard& keyboard) = 0;

  // Called once when a run whose Open succeeded ends, however it ends (normal
  // end, Halt, run-time error, closed window, exhausted script), after the
  // final files are written. Releases the window; Video() is left as it is,
  // for tests to inspect. May do nothing (headless).
  virtual void Close() = 0;
};

// No window and no user: shows nothing and never delivers a key, so every
// key comes from the key script.
std::unique_ptr<Display> MakeHeadlessDisplay();

// The window the user sees: the SDL2 window (display_sdl.cpp), or in the web
// build the page's canvas (display_canvas.cpp); the build links one of them.
std::unique_ptr<Display> MakeWindowDisplay();

}  // namespace vpc
