// SPDX-License-Identifier: GPL-3.0-or-later
// The program's spine: start-up order, title sequence, main loop, options
// menu, overflow notice and the end.
#pragma once

namespace velmora::program {

// The whole program, from start-up to the end (exit code 0).
void RunVelmora();
// Starts the graphics system (in mode 1 on a CGA) and goes back to text mode,
// shows the credits page, loads the defaults, then waits for one key press.
void TitleSequence();
// One pass of the main loop: coefficient entry, options menu, and the
// overflow notice when the plot frame met an overflow.
void StudyCubic();
// The options menu until another cubic, the end or an overflow is asked for.
void OptionsMenu();
// Clears the screen and draws the options menu.
void DrawOptionsMenu();
// The overflow message in text mode, one key press, OverflowFlag cleared.
void OverflowNotice();

}  // namespace velmora::program
