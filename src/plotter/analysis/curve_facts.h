// SPDX-License-Identifier: GPL-3.0-or-later
// What an exact analysis of a cubic tells about its real picture in a region:
// the lines where a sweep may miss part of the curve (critical x and y), the
// singular points with their kind, a line of singular points (a double
// line), and the asymptotic directions.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

// XMin <= x <= XMax, YMin <= y <= YMax, exactly.
struct ExactRegion {
  Fraction x_min, x_max, y_min, y_max;
};

// A node (two real branches crossing), a cusp, an isolated point (two
// complex conjugate branches), a triple point (three branches, real or
// not), a tacnode (a line and a conic tangent to it).
enum class SingularKind { Node, Cusp, Isolated, Triple, Tacnode };

// "node", "cusp", "isolated", "triple", "tacnode".
const char* SingularKindName(SingularKind kind);

struct SingularPoint {
  double x = 0, y = 0;
  SingularKind kind = SingularKind::Node;
};

// a x + b y + c = 0, scaled so that the first nonzero of a and b is 1.
struct SingularLine {
  double a = 0, b = 0, c = 0;
};

// A vertical line x = value (a critical x) or a horizontal one y = value (a
// critical y) on which the polynomial of the sweep lines has a multiple root
// or drops degree.
struct CriticalLine {
  double value = 0;
  // The whole line is part of the curve.
  bool whole_line = false;
  // The other coordinate of each real multiple root on the line: the points
  // of the curve where a sweep line may only touch it.
  std::vector<double> touching;
};

struct CurveFacts {
  // Ascending by x, then y; only those in the region.
  std::vector<SingularPoint> singular_points;
  // At most one: the curve is that line counted twice (or three times) plus
  // at most one other line. Reported when the line meets the region; the
  // curve then has no singular point off the line.
  std::vector<SingularLine> singular_lines;
  // Ascending, each in the region. For a curve with a double line, those of
  // the curve with the line counted once (every sweep line touches a double
  // line).
  std::vector<CriticalLine> critical_x;
  std::vector<CriticalLine> critical_y;
  // Unit vectors (dx, dy) along the real linear factors of the part of
  // highest degree, each once, dx > 0 or (dx, dy) = (0, 1); ascending dy / dx,
  // the vertical one last.
  std::vector<std::array<double, 2>> asymptotic_directions;
};

// Analyses the curve cubic = 0 in the region. Every decision (is a point
// singular, which kind, is it in the region, is a line critical) is exact
// or certified by interval arithmetic; only the reported coordinates are
// rounded, to the nearest double within 1e-15 relative. False, with the
// reason in `error`, for coefficients of more than 24000 digits in all
// (numerators and denominators, refused at once) and when memory runs out.
[[nodiscard]] bool AnalyseCurve(const ExactCubic& cubic, const ExactRegion& region,
                                CurveFacts& facts, std::string& error);

}  // namespace velmora::plotter
