// SPDX-License-Identifier: GPL-3.0-or-later
// One line of a sweep, for every picture that reads a cubic curve line by
// line: the interactive program's column and row sweeps, velmora-plot's
// figures and the facts it draws on the program's screen. The line's cubic
// from the coefficients, its sound real roots (line_roots.h) and, in a
// closed-form sweep, its roots by the closed form of poly.h in six-byte
// reals, reconciled into pixel positions along the axis of the unknown; a
// line on which the equation vanishes identically is reported whole. What a
// sweep does with the positions (setting pixels, its key test, what it adds
// after its last line) is its own. Leans on the closed form and the sound
// line roots.
#pragma once

#include <cstdint>

#include "numeric/cubic_coefficients.h"
#include "numeric/line_roots.h"
#include "numeric/real.h"

namespace velmora {

// The lines a sweep reads: the columns x = v (the unknown is y) or the rows
// y = v (the unknown is x).
enum SweptLines { kColumnLines, kRowLines };

// How a sound root t becomes a pixel position: its position u, in pixels
// along the unknown's axis, is (t - Origin) / PerPixel in long double, and
// its pixel is u rounded to nearest (halves away from 0)...
enum RootPlacement {
  kPlaceInLongDouble,
  // ... or t is rounded to a six-byte real first and placed as a closed-form
  // root is: Round((t - Origin) / PerPixel) in six-byte reals.
  kPlaceInReals,
};

// The axis of the unknown in pixels. A closed-form root t is at pixel
// Round((t - Origin) / PerPixel), computed in six-byte reals.
struct PixelAxis {
  Real Origin, PerPixel;
  RootPlacement Placement = kPlaceInLongDouble;
};

// A sweep made ready once for all its lines. Its lines only read it, so that
// the threads of a sweep may share one. Fill it with StartLineSweep or
// StartClosedFormLineSweep only.
struct LineSweep {
  PreparedLineFamily Sound;
  bool ClosedForm;
  LineFamilyOf<Real> Closed;
  PixelAxis Axis;
  long double SoundOrigin, SoundPerPixel;
  double Tolerance;
};

// A sweep of the sound roots alone of curve, each root asked to
// tolerance_pixels > 0 of a pixel of the unknown's axis.
void StartLineSweep(const CurveCoefficients& curve, SweptLines lines, const PixelAxis& axis,
                    double tolerance_pixels, LineSweep& sweep);
// A sweep of the closed-form roots of equation, in six-byte reals, checked
// and completed by its sound roots.
void StartClosedFormLineSweep(const CubicCoefficients<Real>& equation, SweptLines lines,
                              const PixelAxis& axis, double tolerance_pixels, LineSweep& sweep);

// Whether a position u along an axis, in pixels, has a pixel in 32 bits.
inline bool HasPixel(long double u) { return u > -2147483647.0L && u < 2147483647.0L; }

constexpr int kMostLinePixels = 6;

// What one line shows: its pixel positions along the unknown's axis (from
// the axis' pixel 0, in 32 bits), or the whole line.
struct LinePixels {
  bool Whole;  // the line's cubic vanishes identically (Count is then 0)
  int Count;
  int64_t Positions[kMostLinePixels];
};

// The line at v of a closed-form sweep, v2 = v^2 and v3 = v^3 in reals, the
// line's cubic formed in reals in the grouping of LineFamily's formulas and
// solved in closed form. A real root whose pixel is at most one from a
// sound root's (from every point of the sound root's enclosure) keeps its
// pixel, a sound root that no closed-form root stands for gets its own, a
// closed-form root with no sound root near is dropped. Where the sound roots
// have no answer (a position or pixel beyond the range of the reals), the
// closed form's pixels alone; a line whose closed form has a coefficient
// beyond that range has no closed-form roots. The line is counted in
// counts when its sound roots were found.
void SweepClosedFormLine(const LineSweep& sweep, Real v, LineRootStatistics& counts,
                         LinePixels& pixels);
// The line at v (the double exactly) by its sound roots alone, whatever the
// sweep: a pixel for each real root.
void SweepLine(const LineSweep& sweep, double v, LineRootStatistics& counts, LinePixels& pixels);

}  // namespace velmora
