// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot's figure module: everything that reads a whole command line,
// studies the curve and draws and writes its pictures, with the libraries
// this needs (FLINT, Arb, GMP, MPFR); the traced figures, with Cairo, are
// drawn by the vector module (vector_module.h). velmora-plot opens it
// with dlopen (platform/program_module.h) only when a command line asks for
// more than its help, its version or the usage of no argument, so that those
// load none of these libraries.
#pragma once

// The module's one entry point, looked up by this name: runs velmora-plot
// on the program's arguments and returns its exit code.
extern "C" int velmora_plot_run(int argc, char** argv);

namespace velmora::plotter {

constexpr const char* kPlotModuleFile = "velmora-plot-figures.so";
constexpr const char* kPlotModuleEntry = "velmora_plot_run";

}  // namespace velmora::plotter
