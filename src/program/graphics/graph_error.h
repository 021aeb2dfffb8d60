// SPDX-License-Identifier: GPL-3.0-or-later
// Ending the program when the graphics library cannot be started.
#pragma once

namespace velmora::program {

// Reads GraphResult; when it reports an error, writes one line naming it on
// the cleared text screen and ends the program with exit code
// kGraphErrorExitCode. Returns only when there was no error.
void StopOnGraphError();

constexpr int kGraphErrorExitCode = 1;

}  // namespace velmora::program
