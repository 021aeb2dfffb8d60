// SPDX-License-Identifier: GPL-3.0-or-later
// The exact cubic of a figure along its pixel lines, for the lines where the
// one rounding of the pixel cubic (figure/pixel_cubic.h) cannot decide the
// roots: where two roots lie so close together, or the cubic comes so
// close to 0 without reaching it, that the rounding could join, part or
// drop them. Leans on FLINT's rationals and integer polynomials, on the
// sound roots of numeric/line_roots.h, and on Arb's certified root
// isolation for the rare lines where those cannot be matched.
#pragma once

#include <vector>

#include "numeric/line_roots.h"
#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

// Whether the rounded cubic of `family` on the line at v, read for t in
// [low, high], comes within its rounding error of a double root: at a
// point where its derivative vanishes, its value is no larger than the
// bound of how far the rounding of the pixel cubic (2^-64 of each
// coefficient) and the forming of the line's cubic can have moved it.
bool NeedsExactLine(const LineFamily& family, long double v, long double low, long double high);

// The exact cubic g(k, r) read along its columns (k = v, unknown r) or rows
// (r = v, unknown k).
class ExactLines {
 public:
  explicit ExactLines(const ExactCubic& g);
  ~ExactLines();
  ExactLines(const ExactLines&) = delete;
  ExactLines& operator=(const ExactLines&) = delete;

  // The distinct real roots of g on the line at v (exactly the double v),
  // each to far below a pixel; `whole` when g vanishes on the whole line.
  // On a line through a multiple root of g, its roots exactly (they are
  // rational). Elsewhere their number is the exact one (from the exact
  // discriminant); their positions those of the rounded cubic of `rounded`
  // at v, with a pair that its rounding dropped put back where it comes
  // nearest to 0, or one it added taken out, once Sturm's theorem on the
  // exact cubic has confirmed each place to a sixty-fourth of a pixel;
  // where that fails, the exact roots isolated by Arb.
  std::vector<double> Roots(bool column, const PreparedLineFamily& rounded, double v,
                            bool& whole) const;

 private:
  struct Coefficients;
  Coefficients* c_;
};

}  // namespace velmora::plotter
