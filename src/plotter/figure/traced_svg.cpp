// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG text of a traced curve (traced_svg.h): the curve in pixel units
// (pixel_cubic.h), its exact graph over the pixel centres
// (analysis/curve_graph.h) and its polylines (traced_curve.h).
#include "plotter/figure/traced_svg.h"

#include <cstdio>

#include "plotter/analysis/curve_graph.h"
#include "plotter/figure/traced_curve.h"

namespace velmora::plotter {

namespace {

// A coordinate to a thousandth of a pixel, far below what shows.
std::string Coordinate(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.3f", value + 0.0);
  return text;
}

// Text with the five characters that XML reserves escaped.
std::string Escaped(const std::string& text) {
  std::string result;
  for (char c : text) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      case '\'':
        result += "&apos;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

}  // namespace

bool TracedCurveSvg(const ExactCubic& cubic, const PixelGrid& grid, const std::string& title,
                    std::string& svg, std::string& error) {
  // The graph over the pixel centres, columns 0 to W - 1 and rows 0 to
  // H - 1 from the top, as the vector figures trace theirs.
  const ExactRegion centres{RationalOf(0), RationalOf(grid.width_px - 1), RationalOf(0),
                            RationalOf(grid.height_px - 1)};
  CurveGraph graph;
  if (!BuildCurveGraph(PixelCubic(cubic, grid), centres, graph, error)) return false;
  const TracedCurve traced = TraceCurve(graph, grid.height_px - 1);
  const std::string width = std::to_string(grid.width_px), height = std::to_string(grid.height_px);
  svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      width + "\" height=\"" + height + "\" viewBox=\"-0.5 -0.5 " + width + " " + height +
      "\">\n<title>" + Escaped(title) + "</title>\n<rect x=\"-0.5\" y=\"-0.5\" width=\"" + width +
      "\" height=\"" + height + "\" fill=\"white\"/>\n";
  svg +=
      "<g fill=\"none\" stroke=\"black\" stroke-width=\"1.5\" stroke-linejoin=\"round\" "
      "stroke-linecap=\"round\">\n";
  for (const std::vector<TracePoint>& line : traced.polylines) {
    std::string path;
    for (const TracePoint& p : line) {
      path += (path.empty() ? "M" : " L") + Coordinate(p.x) + " " + Coordinate(p.y);
    }
    if (!path.empty()) svg += "<path d=\"" + path + "\"/>\n";
  }
  svg += "</g>\n<g fill=\"black\">\n";
  for (const TracePoint& p : traced.dots) {
    svg += "<circle cx=\"" + Coordinate(p.x) + "\" cy=\"" + Coordinate(p.y) + "\" r=\"2\"/>\n";
  }
  svg += "</g>\n</svg>\n";
  return true;
}

}  // namespace velmora::plotter
