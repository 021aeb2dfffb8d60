// SPDX-License-Identifier: GPL-3.0-or-later
// The screen request of a velmora-plot command. The region's numbers go
// through the interactive program's own number reader (program/screen), so
// that the screen shows the region velmora would show for the same typing.
#include "plotter/figure/screen_request.h"

#include <vector>

#include "numeric/complex.h"
#include "plotter/figure/screen_equation.h"
#include "program/screen/real_io.h"

namespace velmora::plotter {

// This file drives the interactive program's own screens and sweeps.
using namespace velmora::program;
namespace {

// A number as velmora's entry field stores it: the nearest Real, 0 below
// the zero threshold.
bool EntryReal(const std::string& text, Real& value) {
  if (!TextToReal(text, value)) return false;
  value = FlushedToZero(value);
  return true;
}

}  // namespace

bool ScreenRequestFor(const PlotCommand& command, const ExactCubic& cubic, ScreenRequest& request,
                      std::string& error) {
  static_cast<PictureChoices&>(request) = command.choices;
  request.adapter = command.adapter;
  request.resolution_entry = command.resolution_entry;
  if (!ScreenEquation(cubic, request.equation, error)) return false;
  // The exact curve's marks go only on the exact curve; with --plain the
  // screen is velmora's own picture of the equation as it stores it.
  if (command.choices.facts) request.exact_curve = &cubic;
  std::vector<Real> values(command.region_texts.size());
  for (size_t i = 0; i < values.size(); ++i) {
    if (command.region_texts[i].find('/') != std::string::npos) {
      error = "velmora's entry fields take decimal numbers, not " + command.region_texts[i] +
              "; use --size";
      return false;
    }
    if (!EntryReal(command.region_texts[i], values[i])) {
      error = "the region number " + command.region_texts[i] +
              " lies beyond velmora's numbers (about 1.7e38); use --size";
      return false;
    }
  }
  if (command.centred) {
    // As the neighbourhood dialog sets the bounds from centre and radius.
    const Real cx = values[0], cy = values[1], r = values[2];
    if (!(r > Real(0))) {
      error = "velmora stores a radius below 1e-10 as 0; use --size";
      return false;
    }
    request.x_min = cx - r;
    request.x_max = cx + r;
    request.y_min = cy - r;
    request.y_max = cy + r;
  } else {
    request.x_min = values[0];
    request.x_max = values[1];
    request.y_min = values[2];
    request.y_max = values[3];
  }
  if (!(request.x_max > request.x_min) || !(request.y_max > request.y_min)) {
    error = "the region is too narrow for velmora's numbers; use --size";
    return false;
  }
  return true;
}

}  // namespace velmora::plotter
