// SPDX-License-Identifier: GPL-3.0-or-later
// Sound real roots of the cubic that a plane cubic curve leaves on one line
// (a pixel column or row of a sweep, or any line x = v or y = v). Beside the
// closed-form solver of poly.h, which keeps drawing the pictures it draws
// right: this one is the check that says which of its roots are really there
// and which roots it missed.
//
// The line's cubic is formed in floating point (double, then long double
// where double cannot decide or its range is too small) with a running bound
// of its rounding error; its roots are counted by the sign of the
// discriminant and each one is certified by a change of sign of the cubic,
// both decided only where the error bound allows. Where the bounds cannot
// decide (a double root, a near tangency, a cancellation beyond long double),
// the exact cubic is built from the inputs (every long double is a dyadic
// rational) and its real roots are isolated and refined in big integers
// (Boost.Multiprecision). Leans on the coefficient record
// (cubic_coefficients.h) and on nothing else of the program.
#pragma once

#include <cstdint>

#include "numeric/cubic_coefficients.h"

namespace velmora {

// The ten coefficients of the curve in long double. Every Real converts to a
// long double exactly.
using CurveCoefficients = CubicCoefficients<long double>;

// The curve read along a family of parallel lines: on the line at position v
// the unknown t satisfies A3 t^3 + A2 t^2 + A1 t + A0 = 0, where
//   A3 = T3
//   A2 = T2[0] v + T2[1]
//   A1 = T1[0] v^2 + T1[1] v + T1[2]
//   A0 = T0[0] v^3 + T0[1] v^2 + T0[2] v + T0[3]
// (each coefficient a polynomial in v, highest degree first).
template <typename Number>
struct LineFamilyOf {
  Number T3;
  Number T2[2];
  Number T1[3];
  Number T0[4];
};
using LineFamily = LineFamilyOf<long double>;

// The columns x = v, with t = y, and the rows y = v, with t = x, for
// coefficients of any number type.
template <typename Number>
LineFamilyOf<Number> ColumnFamilyOf(const CubicCoefficients<Number>& q) {
  return {q.Y3, {q.XY2, q.Y2}, {q.X2Y, q.XY, q.Y1}, {q.X3, q.X2, q.X1, q.Const}};
}
template <typename Number>
LineFamilyOf<Number> RowFamilyOf(const CubicCoefficients<Number>& q) {
  return {q.X3, {q.X2Y, q.X2}, {q.XY2, q.XY, q.X1}, {q.Y3, q.Y2, q.Y1, q.Const}};
}
// The same in long double.
inline LineFamily ColumnFamily(const CurveCoefficients& curve) { return ColumnFamilyOf(curve); }
inline LineFamily RowFamily(const CurveCoefficients& curve) { return RowFamilyOf(curve); }

// One distinct real root of the exact line cubic.
struct LineRoot {
  // The root lies in [Low, High], and Low <= Value <= High. High - Low is at
  // most the tolerance asked for or, when the tolerance is finer than that,
  // 2^-59 of the root's magnitude (a few dozen long double steps). A root
  // beyond the long double range has all three at the infinity of its sign.
  long double Value;
  long double Low, High;
  // The exact multiplicity: 1 a simple root (the cubic changes sign), 2 a
  // double root (it touches 0 without changing sign), 3 a triple root.
  int Multiplicity;
};

struct LineRoots {
  // All four coefficients of the line cubic are exactly 0: every t is a root
  // (Count is then 0).
  bool IdenticallyZero;
  // The distinct real roots, 0 to 3, in Roots[0 .. Count - 1] in ascending
  // order, each one proved: a simple root alone in its enclosure by opposite
  // signs of the exact cubic at Low and High, or by Low = High where the
  // cubic is exactly 0; a multiple root, and roots too close for long
  // doubles, in exact arithmetic. The enclosures of different roots have at
  // most an end in common, except that two or three roots closer together
  // than a step of the long double grid may share one: the two neighbouring
  // long doubles around them, which may end at a root that is itself a long
  // double (reported with Low = High). Their number and multiplicities are
  // exact all the same.
  int Count;
  LineRoot Roots[3];
  // The exact fall-back decided the roots, not a floating-point path.
  bool SettledExactly = false;
};

// The real roots of the exact cubic on the line at v of family: the cubic
// whose coefficients are the exact values of the formulas of LineFamily for
// these long double inputs (no rounding). Every real root is reported, and
// nothing that is not a root. tolerance > 0 is the width asked for each
// root's enclosure (for a picture: a fraction of a pixel).
//
// hints, hint_count (0 to 3 values; hints may be null when hint_count is 0):
// approximate roots, for example the real roots of the closed-form solver.
// They only speed the search up; wrong, repeated or non-finite hints are
// harmless and never make a root appear or disappear.
//
// Returns false, with Count 0 and IdenticallyZero false, when an input (the
// family, v or tolerance) is not finite or tolerance is not > 0; true
// otherwise. Never allocates on the fast path; only the rare exact fall-back
// allocates (its big integers). Shares no mutable state: threads may solve
// lines at the same time.
[[nodiscard]] bool FindLineRoots(const LineFamily& family, long double v, long double tolerance,
                                 const long double* hints, int hint_count, LineRoots& roots);

// A family made ready once for many lines of it (a whole sweep): the checks
// and conversions that do not depend on the line position, so that each line
// costs less. Fill it with PrepareLineFamily only; the fields are its own.
struct PreparedLineFamily {
  LineFamily Family;
  // The ten coefficients as doubles, in the order T3, T2, T1, T0.
  double InDouble[10];
  double LeadErrorInDouble;  // |T3 - InDouble[0]|
  bool Finite;               // every coefficient is finite
  bool DoubleExact;          // every coefficient is a double exactly
  bool DoubleRange;          // every coefficient suits the double path
  bool LongRange;            // every coefficient suits the long double path
};
void PrepareLineFamily(const LineFamily& family, PreparedLineFamily& prepared);

// FindLineRoots for a prepared family: the same result, cheaper per line.
[[nodiscard]] bool FindPreparedLineRoots(const PreparedLineFamily& prepared, long double v,
                                         long double tolerance, const long double* hints,
                                         int hint_count, LineRoots& roots);
// The same for a position, tolerance and hints that are doubles (every Real
// is one): the same result as with their long double values, without the
// cost of passing long doubles for every line.
[[nodiscard]] bool FindPreparedLineRoots(const PreparedLineFamily& prepared, double v,
                                         double tolerance, const double* hints, int hint_count,
                                         LineRoots& roots);

// The same for the cubic a[0] t^3 + a[1] t^2 + a[2] t + a[3] = 0 whose four
// coefficients are given exactly (each long double taken at its exact value).
[[nodiscard]] bool FindCubicRoots(const long double a[4], long double tolerance,
                                  const long double* hints, int hint_count, LineRoots& roots);

// How many lines a sweep has settled by the floating-point paths and how
// many needed the exact fall-back (for reports, benchmarks and tests). Each
// sweep, and each thread of a sweep, keeps its own.
struct LineRootStatistics {
  uint64_t Fast;
  uint64_t Exact;
};
// Counts one line whose roots were found.
inline void CountLine(const LineRoots& roots, LineRootStatistics& counts) {
  ++(roots.SettledExactly ? counts.Exact : counts.Fast);
}

}  // namespace velmora
