// SPDX-License-Identifier: GPL-3.0-or-later
// The real roots of an irreducible integer polynomial m, each isolated once
// (by Arb) and kept as an interval with exact rational ends that holds it
// and no other root of m; the interval is narrowed in place whenever a
// question needs it. An element of Q(a) = Q[a]/(m) is then compared with 0
// at one root: by ball arithmetic over the interval while the precision is
// moderate, and beyond that exactly, by a Sturm sequence. Since m is
// irreducible, a nonzero element is nonzero at every root, so every sign is
// decided and every value found, in a time bounded by the sizes involved.
#pragma once

#include <arb.h>

#include <vector>

#include "plotter/analysis/number_field.h"

namespace velmora::plotter {

// Arb's own are static inline functions, whose addresses differ from one
// source file to the next; these have one address everywhere.
inline void InitBall(arb_struct* x) { arb_init(x); }
inline void ClearBall(arb_struct* x) { arb_clear(x); }
inline void SetBall(arb_struct* x, const arb_struct* y) { arb_set(x, y); }

using RealBall = Owned<arb_struct, InitBall, ClearBall, SetBall>;

// One real root a of m: the only root of m with lo < a < hi, m(lo) of sign
// `sign_at_lo` and m(hi) of the other sign; for a rational root (m of
// degree 1) lo = hi = a and sign_at_lo = 0.
struct RealRoot {
  ZPoly m;
  Fraction lo, hi;
  int sign_at_lo = 0;
};

// The real roots of an irreducible m, ascending.
std::vector<RealRoot> RealRootsOf(const fmpz_poly_t irreducible);

// An irreducible factor over Z, with a positive leading coefficient, and
// how many times it divides.
struct IrreducibleFactor {
  ZPoly m;
  int multiplicity;
};

// The distinct irreducible factors of the numerator of q (none when q has
// degree below 1): the minimal polynomials of q's roots.
std::vector<IrreducibleFactor> IrreducibleFactors(const QPoly& q);

// The sign of a - q, exactly.
int CompareWith(RealRoot& root, const fmpq_t q);

// An element of Q(a), k = Q[a]/(root.m), at the root. SignAt is exact: 0
// only for the zero element. ValueAt is the nearest double up to a relative
// error below 1e-15 (0 below 2^-1080 in magnitude, an infinity beyond the
// double range).
int SignAt(const NumberField& k, RealRoot& root, const QPoly& element);
double ValueAt(const NumberField& k, RealRoot& root, const QPoly& element);

}  // namespace velmora::plotter
