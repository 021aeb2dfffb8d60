// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot's vector module: the traced figures as SVG, PDF and PNG
// (figure/vector_figure.h), with Cairo, which lays out their text and draws
// them, and the libraries Cairo brings (fontconfig, FreeType, pixman,
// libpng, X11's). The figure module (plot_module.h) opens it with dlopen
// (platform/program_module.h) only for a command line that asks for a
// traced figure, so that the pixel figures, velmora's screen, the report
// and the description load none of these libraries.
#pragma once

#include <string>
#include <vector>

#include "plotter/figure/vector_figure.h"

// The module's one entry point, looked up by this name: DrawVectorFigure
// on the request, with its notes. Both modules are built together from the
// same headers, so the objects pass between them as they are.
extern "C" bool velmora_plot_draw_vector_figure(
    const velmora::plotter::VectorFigureRequest& request, std::string& bytes, std::string& error,
    std::vector<std::string>& notes);

namespace velmora::plotter {

constexpr const char* kVectorModuleFile = "velmora-plot-vector.so";
constexpr const char* kVectorModuleEntry = "velmora_plot_draw_vector_figure";

}  // namespace velmora::plotter
