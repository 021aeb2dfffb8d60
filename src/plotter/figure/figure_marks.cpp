// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of a traced figure from the study of the curve in pixel units:
// an affine change of coordinates keeps the flexes, the asymptotes and the
// singular points, so the study of the cubic in the plot area's own units
// names their places there directly, to the precision of a double, at any
// zoom. Each is kept when the study finds it in the closed plot area (an
// exact decision); an asymptote is cut to the plot area's rectangle.
#include "plotter/figure/figure_marks.h"

#include <algorithm>
#include <cmath>

#include "plotter/analysis/cubic_study.h"

namespace velmora::plotter {

namespace {

constexpr FigureColour kFlexBlue{0, 0, 1};
constexpr FigureColour kSingularRed{1, 0, 0};
// A flex's triangle: its side, and the ring's radius and line, in pixels.
constexpr double kTriangleSidePx = 8;
constexpr double kRingRadiusPx = 4.5;
constexpr double kRingWidthPx = 1.5;
constexpr double kAsymptoteWidthPx = 1;
// On 6 px, off 4 px.
constexpr double kAsymptoteDashes[] = {6, 4};

// The triangle pointing up whose centroid is (x, y).
std::vector<TracePoint> Triangle(double x, double y) {
  const double half = kTriangleSidePx / 2, height = kTriangleSidePx * std::sqrt(3.0) / 2;
  return {{x, y - 2 * height / 3},
          {x + half, y + height / 3},
          {x - half, y + height / 3},
          {x, y - 2 * height / 3}};
}

// The part of the line a x + b y + c = 0 in the rectangle [0, w] x [0, h]:
// the line through its point nearest to the centre, along (-b, a), cut to
// the rectangle (each side a bound on the line's parameter). Empty when it
// misses the rectangle or only touches a corner.
std::vector<TracePoint> CutToRectangle(double a, double b, double c, double w, double h) {
  const double norm = std::hypot(a, b);
  if (!(norm > 0)) return {};
  a /= norm;
  b /= norm;
  c /= norm;
  const double distance = a * w / 2 + b * h / 2 + c;
  const double x0 = w / 2 - distance * a, y0 = h / 2 - distance * b;
  const double dx = -b, dy = a;
  double low = -INFINITY, high = INFINITY;
  const auto bound = [&](double start, double step, double size) {
    if (step == 0) {
      if (start < 0 || start > size) low = INFINITY;
      return;
    }
    const double t0 = (0 - start) / step, t1 = (size - start) / step;
    low = std::max(low, std::min(t0, t1));
    high = std::min(high, std::max(t0, t1));
  };
  bound(x0, dx, w);
  bound(y0, dy, h);
  if (!(high > low)) return {};
  return {{x0 + low * dx, y0 + low * dy}, {x0 + high * dx, y0 + high * dy}};
}

SceneLine MarkLine(std::vector<TracePoint> points, const FigureColour& colour, double width) {
  SceneLine line;
  line.points = std::move(points);
  line.colour = colour;
  line.width_px = width;
  line.clipped = true;
  return line;
}

SceneLine FlexTriangle(double x, double y) {
  SceneLine triangle = MarkLine(Triangle(x, y), kFlexBlue, 1);
  triangle.filled = kFlexBlue;
  return triangle;
}

SceneLine Asymptote(std::vector<TracePoint> points, const FigureColour& colour) {
  SceneLine line = MarkLine(std::move(points), colour, kAsymptoteWidthPx);
  line.dashes.assign(std::begin(kAsymptoteDashes), std::end(kAsymptoteDashes));
  return line;
}

SceneDot Ring(double x, double y) {
  SceneDot ring;
  ring.centre = {x, y};
  ring.radius_px = kRingRadiusPx;
  ring.colour = kSingularRed;
  ring.ring_width_px = kRingWidthPx;
  ring.clipped = true;
  return ring;
}

}  // namespace

bool ParseMarkList(const std::string& text, FigureMarkChoice& marks, std::string& unknown) {
  marks = {false, false, false};
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string name = text.substr(start, comma - start);
    if (name == "flexes") {
      marks.flexes = true;
    } else if (name == "asymptotes") {
      marks.asymptotes = true;
    } else if (name == "singular") {
      marks.singular = true;
    } else {
      unknown = name;
      return false;
    }
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

bool FindCurveMarks(const ExactCubic& pixel_cubic, double width, double height,
                    const FigureMarkChoice& choice, CurveMarks& marks, std::string& error) {
  marks = CurveMarks();
  if (!choice.Any()) return true;
  const ExactRegion area{RationalOf(0), RationalOf(long(width)), RationalOf(0),
                         RationalOf(long(height))};
  CubicStudy study;
  if (!StudyCubic(pixel_cubic, area, study, error)) return false;
  if (choice.flexes) {
    for (const StudyFlex& flex : study.flexes) {
      if (flex.point.in_region) marks.flexes.push_back({flex.point.x, flex.point.y});
    }
  }
  if (choice.singular) {
    for (const StudySingularPoint& point : study.singular_points) {
      if (point.point.in_region) marks.singular_points.push_back({point.point.x, point.point.y});
    }
  }
  if (choice.asymptotes) {
    for (const StudyInfinity& infinity : study.at_infinity) {
      for (const StudyLine& line : infinity.asymptotes) {
        std::vector<TracePoint> cut = CutToRectangle(line.a, line.b, line.c, width, height);
        if (!cut.empty()) marks.asymptotes.push_back(std::move(cut));
      }
    }
  }
  return true;
}

void AddCurveMarks(FigureScene& scene, const CurveMarks& marks, double left, double top,
                   const FigureColour& curve_colour) {
  for (std::vector<TracePoint> line : marks.asymptotes) {
    for (TracePoint& p : line) p = {left + p.x, top + p.y};
    scene.items.emplace_back(Asymptote(std::move(line), curve_colour));
  }
  for (const TracePoint& p : marks.singular_points) {
    scene.items.emplace_back(Ring(left + p.x, top + p.y));
  }
  for (const TracePoint& p : marks.flexes) {
    scene.items.emplace_back(FlexTriangle(left + p.x, top + p.y));
  }
}

void AddMarkSample(FigureScene& scene, MarkKind kind, double x, double y, double length,
                   const FigureColour& curve_colour) {
  SceneLine line;
  if (kind == MarkKind::kFlex) {
    line = FlexTriangle(x, y);
  } else if (kind == MarkKind::kAsymptote) {
    line = Asymptote({{x - length / 2, y}, {x + length / 2, y}}, curve_colour);
  } else {
    SceneDot ring = Ring(x, y);
    ring.clipped = false;
    scene.items.emplace_back(ring);
    return;
  }
  line.clipped = false;
  scene.items.emplace_back(std::move(line));
}

const char* MarkName(MarkKind kind) {
  return kind == MarkKind::kFlex        ? "flex"
         : kind == MarkKind::kAsymptote ? "asymptote"
                                        : "singular point";
}

}  // namespace velmora::plotter
