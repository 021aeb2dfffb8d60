// SPDX-License-Identifier: GPL-3.0-or-later
// The colour names of velmora-plot's command line (figure_colour.h).
#include "plotter/figure/figure_colour.h"

#include <utility>

namespace velmora::plotter {

// Names match exactly and in lower case, while hex digits may be of either case; colour is written
// only on success, so a false return leaves the caller's value as it was.
bool ParseColour(const std::string& text, FigureColour& colour) {
  static const std::pair<const char*, FigureColour> kNames[] = {
      {"black", {0, 0, 0}},         {"white", {1, 1, 1}},      {"red", {1, 0, 0}},
      {"green", {0, 0.5, 0}},       {"blue", {0, 0, 1}},       {"grey", {0.5, 0.5, 0.5}},
      {"orange", kCurvePalette[1]}, {"purple", {0.5, 0, 0.5}},
  };
  for (const auto& [name, value] : kNames) {
    if (text == name) {
      colour = value;
      return true;
    }
  }
  // The length check keeps the indices 1 to 6 read below within the text.
  if (text.size() != 7 || text[0] != '#') return false;
  double parts[3];
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    for (int j = 1; j <= 2; ++j) {
      const char c = text[size_t(1 + 2 * i + j - 1)];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    // Dividing by 255 maps ff to exactly 1; 80 gives 128 / 255, about 0.502, so "#808080" is not
    // quite "grey".
    parts[i] = value / 255.0;
  }
  colour = {parts[0], parts[1], parts[2]};
  return true;
}

}  // namespace velmora::plotter
