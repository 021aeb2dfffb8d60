// SPDX-License-Identifier: GPL-3.0-or-later
// The rectangle that "Fit" shows (explore_fit.h). An oval is a closed
// smooth curve: its leftmost and rightmost points have vertical tangents
// and its lowest and highest horizontal ones, so the box of those points
// holds it; the same holds for a loop through a node, whose extremes are
// such points or the node itself. The analysis finds them as the touching
// points of its critical lines, exactly, in a square far larger than any
// view the page shows at the start.
#include "explore_fit.h"

#include <flint/fmpq.h>

#include <algorithm>
#include <cmath>

#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/curve_facts.h"

using namespace velmora::plotter;

namespace velmora::explore {

namespace {

// How far from the origin a feature may lie and still be fitted.
constexpr double kFarthest = 1e15;

struct Extent {
  bool found = false;
  FitBox box;
  void Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kFarthest ||
        std::fabs(y) > kFarthest) {
      return;
    }
    if (!found) box = {x, x, y, y};
    box = {std::min(box.x_min, x), std::max(box.x_max, x), std::min(box.y_min, y),
           std::max(box.y_max, y)};
    found = true;
  }
};

}  // namespace

bool FitCurve(const plotter::ExactCubic& cubic, FitBox& box, bool& found, std::string& error) {
  // The square of side 2 kFarthest about the origin, exactly (a long is
  // 32 bits in WebAssembly).
  Fraction farthest;
  fmpq_mul(farthest.p, RationalOf(1000000000).p, RationalOf(1000000).p);
  const Fraction nearest = Difference(Fraction(), farthest);
  const ExactRegion far{nearest, farthest, nearest, farthest};
  CubicStudy study;
  if (!StudyCubic(cubic, far, study, error)) return false;
  CurveFacts facts;
  if (!AnalyseCurve(cubic, far, facts, error)) return false;
  Extent extent;
  for (const StudySingularPoint& s : study.singular_points) {
    if (!s.point.at_infinity) extent.Add(s.point.x, s.point.y);
  }
  for (const StudyFlex& f : study.flexes) {
    if (!f.point.at_infinity) extent.Add(f.point.x, f.point.y);
  }
  for (const CriticalLine& line : facts.critical_x) {
    if (line.whole_line) continue;
    for (double y : line.touching) extent.Add(line.value, y);
  }
  for (const CriticalLine& line : facts.critical_y) {
    if (line.whole_line) continue;
    for (double x : line.touching) extent.Add(x, line.value);
  }
  found = extent.found;
  if (!found) return true;
  // A tenth of the larger side on every side; a single point gets a box
  // of its own size (or of 1 at the origin).
  const FitBox& b = extent.box;
  double margin = 0.1 * std::max(b.x_max - b.x_min, b.y_max - b.y_min);
  if (margin == 0) {
    margin = std::max({std::fabs(b.x_min), std::fabs(b.y_min), 1.0});
  }
  box = {b.x_min - margin, b.x_max + margin, b.y_min - margin, b.y_max + margin};
  return true;
}

}  // namespace velmora::explore
