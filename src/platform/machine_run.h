// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the running machine: how the console gets its keys, and how a
// program is stopped. Platform-internal; the system never sees these.
#pragma once

namespace vpc {

// Thrown by Halt and caught by RunMachine alone, which returns exit_code.
struct MachineStop {
  int exit_code = 0;
};

// The program waits for a key and the keyboard is empty: plays the key script
// up to its next key, or, once the script is used up, asks the display. If no
// key will come, ends the run (exit code 0). Returns with a key waiting.
void WaitForKeys();

// The program asks whether a key is waiting and none is: lets the display
// deliver what the user typed (scripted keys are not put in here).
void PollKeys();

// The program has taken a character: a {during:} key of the script that is
// next in line goes into the keyboard once the keyboard is empty.
void AfterKeyTaken();

}  // namespace vpc
