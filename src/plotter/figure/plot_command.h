// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of velmora-plot: [options] EQUATION, checked completely
// before anything is computed.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/exact_cubic.h"
#include "plotter/figure/picture_choices.h"
#include "plotter/figure/plot_answers.h"
#include "plotter/figure/vector_figure.h"

namespace velmora::plotter {

struct PlotCommand {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  // kError: the one-line message for standard error.
  std::string error;
  // kError: the usage line follows the message (an unknown option, a value
  // missing, no EQUATION or two).
  bool show_usage = false;

  std::string equation;
  // The region exactly, and the texts its numbers were given in (for the
  // screen picture, which reads them as the program's entry fields do).
  ExactRegion region{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};
  bool centred = false;  // --centre X,Y --radius R rather than --region
  // --region: XMIN, XMAX, YMIN, YMAX; --centre and --radius: X, Y, R.
  std::vector<std::string> region_texts{"-5", "5", "-5", "5"};

  // The picture: --size --pixels gives the plain figure, otherwise the screen.
  bool figure = false;
  // The figure traced along the curve's graph (--size without --pixels, or
  // an SVG or PDF): every EQUATION in `equations`, drawn with the style in
  // `vector` (its curves and region are filled in from the equations).
  bool vector_figure = false;
  std::vector<std::string> equations;
  VectorFigureRequest vector;
  int width_px = 0, height_px = 0;
  vpc::Adapter adapter = vpc::Adapter::Vga;
  int resolution_entry = -1;  // -1: the adapter's start-up mode

  // --no-axes, --columns-only, --plain.
  PictureChoices choices;
  bool report = false;
  // --describe: the study in sentences on standard output.
  bool describe = false;
  // Empty when only the report is asked for; "-" is standard output.
  std::string output = "plot.png";
};

// Parses the arguments after the program name by the grammar the three
// programs share (platform/command_line_grammar.h): --size 640x480 or
// --size=640x480, -o OUT.png or -oOUT.png, options before or after the
// EQUATION, "--" ends the options (-- "-y = x^3").
PlotCommand ParsePlotCommand(const std::vector<std::string>& args);

}  // namespace velmora::plotter
