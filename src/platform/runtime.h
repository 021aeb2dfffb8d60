// SPDX-License-Identifier: GPL-3.0-or-later
// The run-time library's two ways of ending the running program at once, for
// the system's code: Halt with an exit code, and the run-time error stop. The
// machine (machine.cpp) catches both and returns their exit code from
// RunMachine.
#pragma once

// Ends the running program at once with the given exit code (the runtime's Halt).
[[noreturn]] void Halt(int exit_code);

// The run-time error stop: writes "Runtime error N at LOCATION" and ends the
// program with exit code N.
[[noreturn]] void RunError(int error_number, const char* location);
