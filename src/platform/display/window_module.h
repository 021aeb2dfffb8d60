// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL window as a module of the program (display_sdl.cpp and the SDL key
// map; see program_module.h), which it opens only when it shows a window, so
// that a run without one loads neither SDL2 nor the libraries SDL2 needs.
// The module takes the rest of the virtual PC (the video state, rendering,
// the key table) from the program that opens it.
#pragma once

#include "platform/display/display.h"

// The module's one entry point, looked up by this name: a new SDL window
// display, not open yet.
extern "C" vpc::Display* velmora_new_window_display();

namespace vpc {

constexpr const char* kWindowModuleFile = "velmora-window.so";
constexpr const char* kWindowModuleEntry = "velmora_new_window_display";

}  // namespace vpc
