// SPDX-License-Identifier: GPL-3.0-or-later
// Modules of the program: shared objects installed with velmora that it
// opens with dlopen only when a run first needs what they hold (the SDL
// window), so that a run that does not need them loads
// none of their libraries. A module is found relative to the program's own
// file: beside it in a build, in the module directory of an installation or
// of the unpacked Debian package.
#pragma once

#include <string>

namespace vpc {

// Opens the module `file` of the program and returns the address of its
// entry point `entry` (an extern "C" name). Null, with a one-line reason in
// `error`, when the module cannot be found or loaded or has no such entry.
// The module stays open for the rest of the process.
void* OpenProgramModule(const std::string& file, const char* entry, std::string& error);

}  // namespace vpc
