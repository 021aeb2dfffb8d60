// SPDX-License-Identifier: GPL-3.0-or-later
// One line of a sweep: the closed form in six-byte reals where the sweep has
// it, the sound roots of the same line, and their reconciliation into pixel
// positions. A closed-form root within a pixel of a sound root, along the
// unknown's axis, is placed where the closed form puts it (so a picture the
// closed form drew right stays as it was), a sound root that the closed
// form missed gets its own pixel, a closed-form root with no sound root near
// it is dropped.
#include "numeric/line_sweep.h"

#include <cmath>
#include <initializer_list>

#include "numeric/complex.h"
#include "numeric/poly.h"

namespace velmora {

namespace {

// The closed-form real roots of one line: their values as hints for the
// sound roots, and their pixels where they have one in 32 bits.
struct ClosedFormRoots {
  int Count = 0;
  double Hints[3];
  bool HasPixel[3];
  int64_t Pixels[3];
};

void SolveClosedForm(const LineSweep& sweep, Real v, ClosedFormRoots& closed) {
  const LineFamilyOf<Real>& f = sweep.Closed;
  const Real v2 = v * v;
  const Real v3 = v2 * v;
  const Real c[4] = {f.T3, f.T2[0] * v + f.T2[1], (f.T1[0] * v2 + f.T1[1] * v) + f.T1[2],
                     ((f.T0[0] * v3 + f.T0[1] * v2) + f.T0[2] * v) + f.T0[3]};
  for (const Real& coefficient : c) {
    if (coefficient.IsOutOfRange()) return;
  }
  CubicPoly p;
  SetCubic(c[0], c[1], c[2], c[3], p);
  SolveCubic(p);
  for (const Complex* slot : {&p.Root1, &p.Root2, &p.Root3}) {
    if (!IsReal(*slot)) continue;
    const Real t = RealPart(*slot);
    closed.Hints[closed.Count] = t.ToDouble();
    const int64_t pixel = Round((t - sweep.Axis.Origin) / sweep.Axis.PerPixel);
    closed.HasPixel[closed.Count] = FitsInt32(pixel);
    closed.Pixels[closed.Count] = pixel;
    ++closed.Count;
  }
}

// The position of a sound root along the axis, in pixels, before rounding.
long double SoundPosition(const LineSweep& sweep, long double t) {
  return (t - sweep.SoundOrigin) / sweep.SoundPerPixel;
}

// Whether the pixel of a sound root at u, its rounding, is at most one from
// pixel: |u - pixel| against 1.5, and only on that boundary the rounding
// itself.
bool WithinOnePixel(long double u, int64_t pixel) {
  const long double distance = std::fabs(u - static_cast<long double>(pixel));
  if (distance != 1.5L) return distance < 1.5L;
  return std::fabs(std::round(u) - static_cast<long double>(pixel)) <= 1;
}

// The pixel of a sound root at t, at position u, by the sweep's placement;
// false when it has none in 32 bits.
bool SoundPixel(const LineSweep& sweep, long double t, long double u, int64_t& pixel) {
  if (sweep.Axis.Placement == kPlaceInReals) {
    pixel = Round((Real(static_cast<double>(t)) - sweep.Axis.Origin) / sweep.Axis.PerPixel);
    return FitsInt32(pixel);
  }
  if (!HasPixel(u)) return false;
  pixel = static_cast<int64_t>(std::round(u));
  return true;
}

void Add(LinePixels& pixels, int64_t position) { pixels.Positions[pixels.Count++] = position; }

// The sound roots of the line at v, hinted by the closed form's, and the
// pixels of both as the banner says.
void PlaceRoots(const LineSweep& sweep, double v, const ClosedFormRoots& closed,
                LineRootStatistics& counts, LinePixels& pixels) {
  pixels.Whole = false;
  pixels.Count = 0;
  LineRoots sound;
  if (!FindPreparedLineRoots(sweep.Sound, v, sweep.Tolerance, closed.Hints, closed.Count, sound)) {
    for (int i = 0; i < closed.Count; ++i) {
      if (closed.HasPixel[i]) Add(pixels, closed.Pixels[i]);
    }
    return;
  }
  CountLine(sound, counts);
  if (sound.IdenticallyZero) {
    pixels.Whole = true;
    return;
  }
  // A closed-form pixel stands for a sound root only when it is within one
  // pixel of every point of the root's enclosure, so that it is within one
  // pixel of the exact root itself.
  long double positions[3], lows[3], highs[3];
  for (int j = 0; j < sound.Count; ++j) {
    positions[j] = SoundPosition(sweep, sound.Roots[j].Value);
    lows[j] = SoundPosition(sweep, sound.Roots[j].Low);
    highs[j] = SoundPosition(sweep, sound.Roots[j].High);
  }
  bool matched[3] = {false, false, false};
  for (int i = 0; i < closed.Count; ++i) {
    if (!closed.HasPixel[i]) continue;
    bool near = false;
    for (int j = 0; j < sound.Count; ++j) {
      if (HasPixel(positions[j]) && WithinOnePixel(lows[j], closed.Pixels[i]) &&
          WithinOnePixel(highs[j], closed.Pixels[i])) {
        matched[j] = near = true;
      }
    }
    if (near) Add(pixels, closed.Pixels[i]);
  }
  for (int j = 0; j < sound.Count; ++j) {
    int64_t pixel;
    if (!matched[j] && SoundPixel(sweep, sound.Roots[j].Value, positions[j], pixel)) {
      Add(pixels, pixel);
    }
  }
}

void StartSweep(const LineFamily& family, const PixelAxis& axis, double tolerance_pixels,
                LineSweep& sweep) {
  PrepareLineFamily(family, sweep.Sound);
  sweep.ClosedForm = false;
  sweep.Closed = {};
  sweep.Axis = axis;
  sweep.SoundOrigin = axis.Origin.ToDouble();
  sweep.SoundPerPixel = axis.PerPixel.ToDouble();
  sweep.Tolerance = axis.PerPixel.ToDouble() * tolerance_pixels;
}

}  // namespace

void StartLineSweep(const CurveCoefficients& curve, SweptLines lines, const PixelAxis& axis,
                    double tolerance_pixels, LineSweep& sweep) {
  StartSweep(lines == kColumnLines ? ColumnFamily(curve) : RowFamily(curve), axis, tolerance_pixels,
             sweep);
}

void StartClosedFormLineSweep(const CubicCoefficients<Real>& equation, SweptLines lines,
                              const PixelAxis& axis, double tolerance_pixels, LineSweep& sweep) {
  StartLineSweep(CurveOf(equation), lines, axis, tolerance_pixels, sweep);
  sweep.ClosedForm = true;
  sweep.Closed = lines == kColumnLines ? ColumnFamilyOf(equation) : RowFamilyOf(equation);
}

void SweepClosedFormLine(const LineSweep& sweep, Real v, LineRootStatistics& counts,
                         LinePixels& pixels) {
  ClosedFormRoots closed;
  if (sweep.ClosedForm) SolveClosedForm(sweep, v, closed);
  PlaceRoots(sweep, v.ToDouble(), closed, counts, pixels);
}

void SweepLine(const LineSweep& sweep, double v, LineRootStatistics& counts, LinePixels& pixels) {
  PlaceRoots(sweep, v, ClosedFormRoots{}, counts, pixels);
}

}  // namespace velmora
