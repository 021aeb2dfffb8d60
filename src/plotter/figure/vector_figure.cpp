// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of a vector figure: margins from the sizes of the tick labels
// and titles, as Cairo measures them; the plot area in whole pixels; each
// curve in the pixel units of the plot area (figure/pixel_cubic.h: column k
// at x = XMIN + k (XMAX - XMIN) / width), its exact graph built there and
// traced, so that the tolerances of the tracing are those of the output.
#include "plotter/figure/vector_figure.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "plotter/analysis/curve_graph.h"
#include "plotter/figure/curve_description.h"
#include "plotter/figure/figure_axes.h"
#include "plotter/figure/figure_colour.h"
#include "plotter/figure/pixel_cubic.h"
#include "plotter/figure/png_metadata.h"

namespace velmora::plotter {

namespace {

constexpr FigureColour kInk{0, 0, 0};
constexpr FigureColour kAxisGrey{0.6, 0.6, 0.6};
constexpr FigureColour kGridGrey{0.88, 0.88, 0.88};
constexpr double kTickLengthPx = 5;
// A plot area narrower or lower than this goes without axes and titles.
constexpr double kSmallestPlotPx = 48;

// The plot area, in whole pixels.
struct Layout {
  double left, top, width, height;
};

// The colour of the i-th curve.
FigureColour CurveColour(const VectorFigureRequest& r, size_t i) {
  return i < r.colours.size() ? r.colours[i]
                              : kCurvePalette[(i - r.colours.size()) % std::size(kCurvePalette)];
}

void AddLine(FigureScene& scene, std::vector<TracePoint> points, FigureColour colour, double width,
             bool clipped) {
  SceneLine item;
  item.points = std::move(points);
  item.colour = colour;
  item.width_px = width;
  item.clipped = clipped;
  scene.items.emplace_back(std::move(item));
}

void AddText(FigureScene& scene, double x, double y, const std::string& text, double size,
             bool vertical) {
  SceneText item;
  item.x = x;
  item.y = y;
  item.text = text;
  item.size_px = size;
  item.colour = kInk;
  item.vertical = vertical;
  scene.items.emplace_back(std::move(item));
}

double FontSize(const VectorFigureRequest& r) {
  return std::clamp(std::round(std::min(r.width_px, r.height_px) / 50.0), 8.0, 16.0);
}

[[nodiscard]] bool LayOut(const VectorFigureRequest& request, bool furniture, FigureScene& scene,
                          std::string& error, std::vector<std::string>* notes) {
  VectorFigureRequest r = request;
  if (!furniture) {
    r.axes = r.grid = false;
    r.title.clear();
    r.x_label.clear();
    r.y_label.clear();
  }
  scene = FigureScene();
  scene.width_px = r.width_px;
  scene.height_px = r.height_px;
  scene.background = r.background;
  scene.font = r.font;
  const TextMeasure measure(r.font);
  const double font = FontSize(r);
  const auto label_width = [&](const std::string& text) { return measure.Width(text, font); };
  const bool legend = furniture && (r.legend || r.curves.size() > 1);

  // Margins: the y labels' width is known once the plot's height is, which
  // the x labels barely change; one estimate from the whole height. Without
  // furniture, room for half a line, as far as the size allows.
  const double pad = std::min(std::ceil(r.line_width_px / 2 + 1),
                              std::floor((std::min(r.width_px, r.height_px) - 2) / 2.0));
  const double top = std::ceil(r.title.empty() ? (r.axes ? font : pad) : font * 2.6);
  double bottom = pad, left = pad;
  const double right = r.axes ? std::ceil(font * 1.6) : pad;
  if (r.axes) {
    bottom = std::ceil(kTickLengthPx + font * 2 + (r.x_label.empty() ? 0 : font * 1.5));
    double widest = 0;
    for (const AxisTick& t : AxisTicks(r.region.y_min, r.region.y_max, r.height_px - top - bottom,
                                       font, [&](const std::string&) { return font; })) {
      widest = std::max(widest, label_width(t.label));
    }
    left = std::ceil(kTickLengthPx + widest + font * 0.6 + (r.y_label.empty() ? 0 : font * 1.5));
  }
  Layout at{left, top, std::floor(r.width_px - left - right),
            std::floor(r.height_px - top - bottom)};
  // A figure too small for its furniture (a thumbnail, an icon) is drawn
  // without it.
  if (furniture && (at.width < kSmallestPlotPx || at.height < kSmallestPlotPx)) {
    return LayOut(request, false, scene, error, notes);
  }
  if (at.width < 2 || at.height < 2) {
    error = "the figure is too small: " + std::to_string(r.width_px) + "x" +
            std::to_string(r.height_px);
    return false;
  }
  if (r.equal_aspect) {
    const double x_width = NearestDouble(Difference(r.region.x_max, r.region.x_min));
    const double y_width = NearestDouble(Difference(r.region.y_max, r.region.y_min));
    const double scale = std::min(at.width / x_width, at.height / y_width);
    const double width = std::max(2.0, std::round(x_width * scale));
    const double height = std::max(2.0, std::round(y_width * scale));
    at.left += std::floor((at.width - width) / 2);
    at.top += std::floor((at.height - height) / 2);
    at.width = width;
    at.height = height;
  }
  scene.clip[0] = at.left;
  scene.clip[1] = at.top;
  scene.clip[2] = at.width;
  scene.clip[3] = at.height;
  const auto line = [&](std::vector<TracePoint> points, FigureColour colour, double width) {
    AddLine(scene, std::move(points), colour, width, false);
  };
  const auto text = [&](double x, double y, const std::string& s, double size, bool vertical) {
    AddText(scene, x, y, s, size, vertical);
  };

  const std::vector<AxisTick> x_ticks =
      r.axes ? AxisTicks(r.region.x_min, r.region.x_max, at.width, 1.5 * font, label_width)
             : std::vector<AxisTick>();
  const std::vector<AxisTick> y_ticks =
      r.axes ? AxisTicks(r.region.y_min, r.region.y_max, at.height, font,
                         [&](const std::string&) { return font; })
             : std::vector<AxisTick>();
  const double bottom_edge = at.top + at.height, right_edge = at.left + at.width;
  if (r.grid) {
    for (const AxisTick& t : x_ticks) {
      line({{at.left + t.offset_px, at.top}, {at.left + t.offset_px, bottom_edge}}, kGridGrey, 1);
    }
    for (const AxisTick& t : y_ticks) {
      line({{at.left, bottom_edge - t.offset_px}, {right_edge, bottom_edge - t.offset_px}},
           kGridGrey, 1);
    }
  }
  // The axis lines x = 0 and y = 0 where the region holds them.
  if (r.axes) {
    for (const AxisTick& t : x_ticks) {
      if (t.label == "0") {
        line({{at.left + t.offset_px, at.top}, {at.left + t.offset_px, bottom_edge}}, kAxisGrey, 1);
      }
    }
    for (const AxisTick& t : y_ticks) {
      if (t.label == "0") {
        line({{at.left, bottom_edge - t.offset_px}, {right_edge, bottom_edge - t.offset_px}},
             kAxisGrey, 1);
      }
    }
  }

  // The curves, each in the pixel units of the plot area.
  const PixelGrid grid{r.region, int(at.width) + 1, int(at.height) + 1};
  const ExactRegion pixels{RationalOf(0), RationalOf(long(at.width)), RationalOf(0),
                           RationalOf(long(at.height))};
  std::vector<CurveMarks> marks(r.curves.size());
  for (size_t i = 0; i < r.curves.size(); ++i) {
    const FigureColour colour = CurveColour(r, i);
    const ExactCubic pixel_cubic = PixelCubic(r.curves[i].cubic, grid);
    std::string marks_error;
    if (!FindCurveMarks(pixel_cubic, at.width, at.height, r.marks, marks[i], marks_error) &&
        notes) {
      notes->push_back(r.curves[i].equation + " is drawn without its marks: " + marks_error);
    }
    CurveGraph graph;
    if (!BuildCurveGraph(pixel_cubic, pixels, graph, error)) {
      error = "the graph of " + r.curves[i].equation + " failed: " + error;
      return false;
    }
    const TracedCurve traced = TraceCurve(graph, int(at.height));
    for (std::vector<TracePoint> points : traced.polylines) {
      for (TracePoint& p : points) p = {at.left + p.x, at.top + p.y};
      AddLine(scene, std::move(points), colour, r.line_width_px, true);
    }
    for (const TracePoint& p : traced.dots) {
      SceneDot dot;
      dot.centre = {at.left + p.x, at.top + p.y};
      dot.radius_px = std::max(2.0, 1.5 * r.line_width_px);
      dot.colour = colour;
      dot.clipped = true;
      scene.items.emplace_back(dot);
    }
  }
  // The marks over every curve.
  for (size_t i = 0; i < r.curves.size(); ++i) {
    AddCurveMarks(scene, marks[i], at.left, at.top, CurveColour(r, i));
  }

  if (r.axes) {
    // The frame and the tick marks, a pixel wide, on pixel centres, so that
    // they are crisp: the frame just outside the plot area, each mark at
    // most half a pixel from its exact place.
    const auto centre = [](double v) { return std::floor(v) + 0.5; };
    line({{at.left - 0.5, at.top - 0.5},
          {right_edge + 0.5, at.top - 0.5},
          {right_edge + 0.5, bottom_edge + 0.5},
          {at.left - 0.5, bottom_edge + 0.5},
          {at.left - 0.5, at.top - 0.5}},
         kInk, 1);
    for (const AxisTick& t : x_ticks) {
      const double x = at.left + t.offset_px;
      line({{centre(x), bottom_edge + 0.5}, {centre(x), bottom_edge + kTickLengthPx}}, kInk, 1);
      text(x - label_width(t.label) / 2, bottom_edge + kTickLengthPx + font * 1.1, t.label, font,
           false);
    }
    for (const AxisTick& t : y_ticks) {
      const double y = bottom_edge - t.offset_px;
      line({{at.left - kTickLengthPx, centre(y)}, {at.left - 0.5, centre(y)}}, kInk, 1);
      text(at.left - kTickLengthPx - font * 0.3 - label_width(t.label), y + font * 0.35, t.label,
           font, false);
    }
    if (!r.x_label.empty()) {
      text(at.left + at.width / 2 - label_width(r.x_label) / 2, r.height_px - font * 0.5, r.x_label,
           font, false);
    }
    if (!r.y_label.empty()) {
      double widest = 0;
      for (const AxisTick& t : y_ticks) widest = std::max(widest, label_width(t.label));
      text(at.left - kTickLengthPx - widest - font * 0.9,
           at.top + at.height / 2 + label_width(r.y_label) / 2, r.y_label, font, true);
    }
  }
  if (!r.title.empty()) {
    const double size = std::round(font * 1.25);
    text(at.left + at.width / 2 - measure.Width(r.title, size) / 2, font * 1.7, r.title, size,
         false);
  }
  if (legend) {
    // After the curves, each kind of mark that is drawn, by its shape (an
    // asymptote dashed in the curve's colour, or black for several curves).
    std::vector<MarkKind> kinds;
    const auto drawn = [&](auto member) {
      return std::any_of(marks.begin(), marks.end(),
                         [&](const CurveMarks& m) { return !(m.*member).empty(); });
    };
    if (drawn(&CurveMarks::flexes)) kinds.push_back(MarkKind::kFlex);
    if (drawn(&CurveMarks::asymptotes)) kinds.push_back(MarkKind::kAsymptote);
    if (drawn(&CurveMarks::singular_points)) kinds.push_back(MarkKind::kSingular);
    const FigureColour asymptote_colour = r.curves.size() == 1 ? CurveColour(r, 0) : kInk;
    double widest = 0;
    for (const FigureCurve& c : r.curves) widest = std::max(widest, label_width(c.equation));
    for (MarkKind kind : kinds) widest = std::max(widest, label_width(MarkName(kind)));
    const double row = font * 1.4, swatch = font * 2;
    const double x = right_edge - widest - swatch - font * 1.2, y = at.top + font * 0.6;
    const size_t rows = r.curves.size() + kinds.size();
    // A box on the background, framed, that the curves pass behind.
    const double box_left = x - font * 0.5, box_top = y - font * 0.3;
    const double box_right = right_edge - font * 0.5;
    const double box_bottom = y + row * double(rows) + font * 0.3;
    SceneLine box;
    box.points = {{box_left, box_top},
                  {box_right, box_top},
                  {box_right, box_bottom},
                  {box_left, box_bottom},
                  {box_left, box_top}};
    box.colour = kAxisGrey;
    box.width_px = 1;
    box.filled = r.background.value_or(FigureColour{1, 1, 1});
    scene.items.emplace_back(std::move(box));
    for (size_t i = 0; i < r.curves.size(); ++i) {
      const FigureColour colour = CurveColour(r, i);
      const double baseline = y + row * double(i) + font;
      line({{x, baseline - font * 0.35}, {x + swatch - font * 0.4, baseline - font * 0.35}}, colour,
           r.line_width_px);
      text(x + swatch, baseline, r.curves[i].equation, font, false);
    }
    for (size_t k = 0; k < kinds.size(); ++k) {
      const double baseline = y + row * double(r.curves.size() + k) + font;
      AddMarkSample(scene, kinds[k], x + (swatch - font * 0.4) / 2, baseline - font * 0.35,
                    swatch - font * 0.4, asymptote_colour);
      text(x + swatch, baseline, MarkName(kinds[k]), font, false);
    }
  }
  return true;
}

}  // namespace

bool LayOutFigure(const VectorFigureRequest& request, FigureScene& scene, std::string& error,
                  std::vector<std::string>* notes) {
  return LayOut(request, true, scene, error, notes);
}

bool DrawVectorFigure(const VectorFigureRequest& request, std::string& bytes, std::string& error,
                      std::vector<std::string>* notes) {
  FigureScene scene;
  if (!LayOutFigure(request, scene, error, notes)) return false;
  if (!RenderFigure(scene, request.format, request.dpi > 0 ? 72.0 / request.dpi : 1.0, bytes,
                    error)) {
    return false;
  }
  if (request.format != FigureFormat::kPng) return true;
  // What is drawn, exactly, and by which program.
  const auto text = RationalText;
  const ExactRegion& g = request.region;
  std::vector<std::pair<std::string, std::string>> texts;
  for (const FigureCurve& curve : request.curves) texts.push_back({"Equation", curve.equation});
  texts.push_back({"Region", "x from " + text(g.x_min) + " to " + text(g.x_max) + ", y from " +
                                 text(g.y_min) + " to " + text(g.y_max)});
  if (!request.software.empty()) texts.push_back({"Software", request.software});
  if (!request.title.empty()) texts.push_back({"Title", request.title});
  if (!AddPngMetadata(bytes, texts, request.dpi)) {
    error = "the PNG that Cairo wrote has no header";
    return false;
  }
  return true;
}

}  // namespace velmora::plotter
