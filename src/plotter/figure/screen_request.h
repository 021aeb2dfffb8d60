// SPDX-License-Identifier: GPL-3.0-or-later
// What velmora-plot's screen picture (--screen) asks of the interactive
// program: the command's adapter, mode and choices, and the equation and
// region as velmora's own entry fields would store them.
#pragma once

#include <string>

#include "plotter/analysis/exact_cubic.h"
#include "plotter/figure/plot_command.h"
#include "plotter/figure/screen_picture.h"

namespace velmora::plotter {

// The screen request of `command` for `cubic`: the choices, the adapter
// and its resolution entry, the equation scaled into velmora's range, and
// the region's numbers read as velmora reads typed numbers (a centre and a
// radius become the bounds the neighbourhood dialog sets). With the facts
// asked for, the request names `cubic` as the exact curve to check, so
// `cubic` must outlive the request. False, with a one-line reason that
// points to --size, when velmora's numbers cannot hold the equation or the
// region; `request` is then not to be used.
[[nodiscard]] bool ScreenRequestFor(const PlotCommand& command, const ExactCubic& cubic,
                                    ScreenRequest& request, std::string& error);

}  // namespace velmora::plotter
