// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot's vector module (vector_module.h): its entry point, the
// traced figure of src/plotter/figure drawn through Cairo.
#include "plotter/vector_module.h"

extern "C" bool velmora_plot_draw_vector_figure(
    const velmora::plotter::VectorFigureRequest& request, std::string& bytes, std::string& error,
    std::vector<std::string>& notes) {
  return velmora::plotter::DrawVectorFigure(request, bytes, error, &notes);
}
