// SPDX-License-Identifier: GPL-3.0-or-later
// The sound real roots of a line's cubic: the fast paths and their
// certificates. The cubic's coefficients are formed in floating point with a
// bound of their rounding error; a sign of the cubic at a point counts only
// when its value exceeds the bound of the error there. A root is accepted
// when the sign changes across an interval narrower than the tolerance, and
// the roots are known to be all when as many intervals were found as the
// cubic has real roots: its degree, or the count that the certain sign of the
// discriminant gives. The same steps run in double first (fast, for inputs
// of moderate size), then in long double (wider range, 11 more bits) where
// double could not decide, and whatever neither can decide goes to the exact
// fall-back (line_roots_exact.cpp). The error analysis is the standard one
// for Horner's scheme: n roundings of relative size at most u cost at most
// gamma(n) = n u / (1 - n u) of the sum of the magnitudes involved.
#include "numeric/line_roots.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <limits>

#include "numeric/line_roots_exact.h"

namespace velmora {

namespace {

// What each working type needs: its unit roundoff u; the factor that covers
// the rounding of a bound computed from non-negative terms (a few dozen
// roundings); the range of inputs (or 0) and of line coefficients for which
// no product of the path can overflow or underflow; an absolute allowance
// per coefficient for results that underflow when the cubic is evaluated at
// a tiny t; and how far from a root (relative to it) the points around it
// must at least stand to be distinct (4 to 32 steps of F).
template <typename F>
struct Working;

template <>
struct Working<double> {
  static constexpr double kUnit = 0x1p-53;
  static constexpr double kBoundSafety = 1 + 0x1p-44;
  static constexpr double kSmallestInput = 0x1p-200;
  static constexpr double kLargestInput = 0x1p200;
  static constexpr double kLargestCoefficient = 0x1p240;
  static constexpr double kTiny = 0x1p-1000;
  static constexpr double kAroundRoot = 0x1p-48;
  // Points that far apart make an enclosure too wide for the contract when
  // the tolerance is finer: such roots are left to the long double path.
  static constexpr bool kMayWiden = false;
};

template <>
struct Working<long double> {
  static constexpr long double kUnit = 0x1p-64L;
  static constexpr long double kBoundSafety = 1 + 0x1p-54L;
  static constexpr long double kSmallestInput = 0x1p-500L;
  static constexpr long double kLargestInput = 0x1p500L;
  static constexpr long double kLargestCoefficient = 0x1p2100L;
  static constexpr long double kTiny = 0x1p-16000L;
  static constexpr long double kAroundRoot = 0x1p-61L;
  static constexpr bool kMayWiden = true;
};

template <typename F>
constexpr F Gamma(int n) {
  return n * Working<F>::kUnit / (1 - n * Working<F>::kUnit);
}

// The line's cubic a[0] t^3 + a[1] t^2 + a[2] t + a[3] as computed, with
// |exact - a[k]| <= e[k]; e[k] = 0 exactly when a[k] is exact (every term 0).
// w[k] = gamma(6) |a[k]| + e[k] + tiny weighs |t|^(3-k) in the bound of an
// evaluation. n[k] >= |a[k]| + e[k] is a magnitude with e[k] <= g n[k]: the
// sum of the magnitudes of the terms of a[k], a little enlarged.
template <typename F>
struct BoundedCubic {
  F a[4];
  F e[4];
  F w[4];
  F n[4];
  F g;
  int lead;  // index of the first coefficient not exactly 0 (4: none)
};

// Approximate roots, ascending, more than eta apart.
template <typename F>
struct Candidates {
  F t[3];
  int count = 0;
};

template <typename F>
void Add(Candidates<F>& c, F t) {
  if (!std::isfinite(t) || c.count == 3) return;
  c.t[c.count++] = t;
}

template <typename F>
void SortAndMerge(Candidates<F>& c, F eta) {
  for (int i = 1; i < c.count; ++i) {
    for (int j = i; j > 0 && c.t[j] < c.t[j - 1]; --j) std::swap(c.t[j], c.t[j - 1]);
  }
  int kept = 0;
  for (int i = 0; i < c.count; ++i) {
    if (kept > 0 && c.t[i] - c.t[kept - 1] <= eta) continue;
    c.t[kept++] = c.t[i];
  }
  c.count = kept;
}

// c[0] v^(n-1) + ... + c[n-1] by Horner's scheme, in F, with the bound of its
// error: 2 (n - 1) roundings, and `converted` more when the inputs had to be
// rounded to F (each term c_j v^j then moves by at most gamma(4) of itself).
template <typename F, int N>
void EvaluateBounded(const F* c, F v, int converted, F& value, F& error, F& magnitude) {
  const F magnitude_v = std::fabs(v);
  F s = c[0];
  F m = std::fabs(s);
  for (int i = 1; i < N; ++i) {
    s = s * v + c[i];
    m = m * magnitude_v + std::fabs(c[i]);
  }
  value = s;
  error = m == 0 ? 0 : Gamma<F>(2 * (N - 1) + converted) * m * Working<F>::kBoundSafety;
  magnitude = m;
}

bool InRange(long double x, long double smallest, long double largest) {
  const long double m = std::fabs(x);
  return x == 0 || (m >= smallest && m <= largest);
}

// The family's coefficients as F, whether they had to be rounded, and the
// rounding error of the leading one.
template <typename F>
bool FamilyIn(const PreparedLineFamily& prepared, F (&c)[10], bool& exact, F& lead_error);

template <>
bool FamilyIn(const PreparedLineFamily& prepared, double (&c)[10], bool& exact,
              double& lead_error) {
  for (int i = 0; i < 10; ++i) c[i] = prepared.InDouble[i];
  exact = prepared.DoubleExact;
  lead_error = prepared.LeadErrorInDouble;
  return prepared.DoubleRange;
}

template <>
bool FamilyIn(const PreparedLineFamily& prepared, long double (&c)[10], bool& exact,
              long double& lead_error) {
  const LineFamily& f = prepared.Family;
  const long double all[10] = {f.T3,    f.T2[0], f.T2[1], f.T1[0], f.T1[1],
                               f.T1[2], f.T0[0], f.T0[1], f.T0[2], f.T0[3]};
  std::copy(all, all + 10, c);
  exact = true;
  lead_error = 0;
  return prepared.LongRange;
}

// The line's cubic in F at v (exact_v: v is the line's position exactly,
// not a rounding of it); false when an input or a coefficient lies outside
// the range in which F's path is safe.
template <typename F>
bool FormCubic(const PreparedLineFamily& prepared, F v, bool exact_v, BoundedCubic<F>& p) {
  F c[10];
  bool exact;
  F lead_error;
  if (!FamilyIn(prepared, c, exact, lead_error)) return false;
  const F magnitude_v = std::fabs(v);
  if (v != 0 &&
      !(magnitude_v >= Working<F>::kSmallestInput && magnitude_v <= Working<F>::kLargestInput)) {
    return false;
  }
  const int converted = exact && exact_v ? 0 : 5;
  F m[4];
  p.a[0] = c[0];
  p.e[0] = lead_error;
  m[0] = std::fabs(c[0]) + lead_error;
  EvaluateBounded<F, 2>(c + 1, v, converted, p.a[1], p.e[1], m[1]);
  EvaluateBounded<F, 3>(c + 3, v, converted, p.a[2], p.e[2], m[2]);
  EvaluateBounded<F, 4>(c + 6, v, converted, p.a[3], p.e[3], m[3]);
  // Each e[k] is at most gamma(6 + converted) of m[k] (for k = 0 a single
  // rounding), and |a[k]| at most m[k] (1 + 3 gamma): n[k] = m[k] (1 + 4 g).
  p.g = Gamma<F>(6 + converted) * Working<F>::kBoundSafety;
  p.lead = 4;
  for (int k = 3; k >= 0; --k) {
    if (!(std::fabs(p.a[k]) + p.e[k] <= Working<F>::kLargestCoefficient)) return false;
    p.w[k] = Gamma<F>(6) * std::fabs(p.a[k]) + p.e[k] + Working<F>::kTiny;
    p.n[k] = m[k] * (1 + 4 * p.g);
    if (p.a[k] != 0 || p.e[k] != 0) p.lead = k;
  }
  return true;
}

// The value of the computed cubic at t and of its derivative.
template <typename F>
F ValueAt(const BoundedCubic<F>& p, F t) {
  return ((p.a[0] * t + p.a[1]) * t + p.a[2]) * t + p.a[3];
}
template <typename F>
F SlopeAt(const BoundedCubic<F>& p, F t) {
  return (3 * p.a[0] * t + 2 * p.a[1]) * t + p.a[2];
}

// The sign of the exact cubic at t when the error bound decides it, else 0.
template <typename F>
int SignAt(const BoundedCubic<F>& p, F t) {
  const F magnitude_t = std::fabs(t);
  F s = p.a[0];
  F b = p.w[0];
  for (int k = 1; k < 4; ++k) {
    s = s * t + p.a[k];
    b = b * magnitude_t + p.w[k];
  }
  b *= Working<F>::kBoundSafety;
  if (s > b) return 1;
  if (s < -b) return -1;
  return 0;
}

// The sign of the exact value of a polynomial in the coefficients whose
// computed value is value, when |value| exceeds its error bound, else 0.
template <typename F>
int CertainSign(F value, F bound) {
  bound = bound * Working<F>::kBoundSafety + Working<F>::kTiny;
  if (value > bound) return 1;
  if (value < -bound) return -1;
  return 0;
}

// The sign of the discriminant b^2 - 4 a c of the quadratic a t^2 + b t + c
// (coefficients q[0..2] with errors e[0..2]).
template <typename F>
int QuadraticDiscriminantSign(const F q[3], const F e[3]) {
  const F a = q[0], b = q[1], c = q[2];
  const F d = b * b - 4 * a * c;
  const F ma = std::fabs(a) + e[0], mb = std::fabs(b) + e[1], mc = std::fabs(c) + e[2];
  // Rounding (three roundings) and the propagated coefficient errors.
  const F bound =
      Gamma<F>(4) * (b * b + 4 * std::fabs(a * c)) + (2 * mb * e[1] + 4 * (mc * e[0] + ma * e[2]));
  return CertainSign(d, bound);
}

// The sign of the discriminant of the cubic a t^3 + b t^2 + c t + d,
//   18 abcd - 4 b^3 d + b^2 c^2 - 4 a c^3 - 27 a^2 d^2.
// Let P be the discriminant with every sign made positive. Its error from
// the coefficient errors is at most sum e_k dP/dx_k (|x| + e), which, P
// having positive coefficients and degree 4 (Euler: sum n_k dP/dx_k (n) =
// 4 P(n)), is at most g sum n_k dP/dx_k (n) = 4 g P(n).
template <typename F>
int CubicDiscriminantSign(const BoundedCubic<F>& p) {
  const F a = p.a[0], b = p.a[1], c = p.a[2], d = p.a[3];
  const F ab = a * b, cd = c * d, bb = b * b, cc = c * c, ad = a * d;
  const F t1 = 18 * ab * cd;
  const F t2 = 4 * (bb * b) * d;
  const F t3 = bb * cc;
  const F t4 = 4 * a * (cc * c);
  const F t5 = 27 * (ad * ad);
  const F value = (((t1 - t2) + t3) - t4) - t5;
  const F rounding = Gamma<F>(10) * (std::fabs(t1) + std::fabs(t2) + t3 + std::fabs(t4) + t5);

  const F na = p.n[0], nb = p.n[1], nc = p.n[2], nd = p.n[3];
  const F nbb = nb * nb, ncc = nc * nc, nad = na * nd;
  const F positive = 18 * (na * nb) * (nc * nd) + 4 * (nbb * nb) * nd + nbb * ncc +
                     4 * na * (ncc * nc) + 27 * (nad * nad);
  return CertainSign(value, rounding + 4 * p.g * positive);
}

// Newton's method on the computed cubic from t, a few steps.
template <typename F>
F Polish(const BoundedCubic<F>& p, F t, F eta) {
  for (int i = 0; i < 6; ++i) {
    const F slope = SlopeAt(p, t);
    if (slope == 0) break;
    const F step = ValueAt(p, t) / slope;
    if (!std::isfinite(step)) break;
    t -= step;
    if (std::fabs(step) <= eta / 8) break;
  }
  return t;
}

// Certifies the candidates: each one whose cubic changes sign, with certain
// signs, between two points around it at most 2 eta apart becomes a root of
// roots (simple, since the roots found this way are checked against the
// number there is). Returns how many were certified.
template <typename F>
int Certify(const BoundedCubic<F>& p, const Candidates<F>& c, F eta, LineRoots& roots) {
  F low[3], high[3];
  for (int i = 0; i < c.count; ++i) {
    F around = eta;
    const F finest = std::fabs(c.t[i]) * Working<F>::kAroundRoot;
    if (finest > eta) {
      // Left uncertified (a NaN interval has no sign change) when F may not widen.
      around = Working<F>::kMayWiden ? finest : std::numeric_limits<F>::quiet_NaN();
    }
    low[i] = c.t[i] - around;
    high[i] = c.t[i] + around;
  }
  // Neighbours closer than that share the point halfway between them.
  for (int i = 1; i < c.count; ++i) {
    if (low[i] <= high[i - 1]) high[i - 1] = low[i] = c.t[i - 1] + (c.t[i] - c.t[i - 1]) / 2;
  }
  roots.Count = 0;
  int sign_high = 0;
  for (int i = 0; i < c.count; ++i) {
    const int sign_low = (i > 0 && low[i] == high[i - 1]) ? sign_high : SignAt(p, low[i]);
    sign_high = SignAt(p, high[i]);
    if (sign_low * sign_high < 0) roots.Roots[roots.Count++] = {c.t[i], low[i], high[i], 1};
  }
  return roots.Count;
}

// A root of the computed cubic in [low, high], whose values at the ends have
// opposite signs: Newton's method kept inside the shrinking bracket, with a
// bisection wherever a step would leave it.
template <typename F>
F RootInBracket(const BoundedCubic<F>& p, F low, F high, F eta) {
  const bool rising = ValueAt(p, high) > 0;
  F t = low + (high - low) / 2;
  for (int i = 0; i < 400; ++i) {
    const F value = ValueAt(p, t);
    if (value == 0) return t;
    if ((value > 0) == rising) {
      high = t;
    } else {
      low = t;
    }
    const F slope = SlopeAt(p, t);
    F next = slope != 0 ? t - value / slope : low;
    if (!(next > low && next < high)) next = low + (high - low) / 2;
    if (std::fabs(next - t) <= eta / 8 || high - low <= eta / 8 || next == t) return next;
    t = next;
  }
  return t;
}

// Approximations of every real root of the computed cubic of degree 1 to 3
// without hints: the roots of the derivative cut the line into monotone
// pieces (Cauchy's bound closes the outer two), and each piece whose ends
// differ in sign gets its root.
template <typename F>
Candidates<F> RobustCandidates(const BoundedCubic<F>& p, F eta) {
  Candidates<F> c;
  const F* a = p.a + p.lead;
  const int degree = 3 - p.lead;
  if (degree == 1) {
    Add(c, -a[1] / a[0]);
  } else if (degree == 2) {
    const F d = a[1] * a[1] - 4 * a[0] * a[2];
    if (d >= 0) {
      const F q = -(a[1] + std::copysign(std::sqrt(d), a[1])) / 2;
      if (q != 0) {
        Add(c, q / a[0]);
        Add(c, a[2] / q);
      } else {
        Add(c, F(0));
      }
    }
  } else if (degree == 3) {
    F bound = 0;
    for (int k = 1; k < 4; ++k) bound = std::max(bound, std::fabs(p.a[k] / p.a[0]));
    bound = 2 * (1 + bound);
    F cuts[4];
    int n = 0;
    cuts[n++] = -bound;
    // The derivative 3 a t^2 + 2 b t + c; its roots by the stable formula.
    const F a3 = 3 * p.a[0], b2 = 2 * p.a[1], c1 = p.a[2];
    const F d = b2 * b2 - 4 * a3 * c1;
    if (d > 0) {
      const F q = -(b2 + std::copysign(std::sqrt(d), b2)) / 2;
      F r1 = q / a3, r2 = q != 0 ? c1 / q : r1;
      if (r1 > r2) std::swap(r1, r2);
      if (r1 > -bound && r1 < bound) cuts[n++] = r1;
      if (r2 > -bound && r2 < bound && r2 > cuts[n - 1]) cuts[n++] = r2;
    }
    cuts[n++] = bound;
    for (int i = 0; i + 1 < n; ++i) {
      const F lo = cuts[i], hi = cuts[i + 1];
      const F v_lo = ValueAt(p, lo), v_hi = ValueAt(p, hi);
      if (v_lo == 0) Add(c, lo);
      if ((v_lo < 0 && v_hi > 0) || (v_lo > 0 && v_hi < 0)) Add(c, RootInBracket(p, lo, hi, eta));
    }
  }
  SortAndMerge(c, eta);
  return c;
}

template <typename F>
Candidates<F> Polished(const BoundedCubic<F>& p, const Candidates<F>& from, F eta) {
  Candidates<F> polished;
  for (int i = 0; i < from.count; ++i) Add(polished, Polish(p, from.t[i], eta));
  SortAndMerge(polished, eta);
  return polished;
}

// One fast path, in F. False when it cannot decide; roots is then to be
// filled by the next one.
template <typename F>
bool FindRootsBounded(const PreparedLineFamily& prepared, F v, bool exact_v, F eta, const F* hints,
                      int hint_count, LineRoots& roots) {
  roots.IdenticallyZero = false;
  roots.Count = 0;
  BoundedCubic<F> p;
  if (!FormCubic(prepared, v, exact_v, p)) return false;
  if (p.lead == 4) {
    roots.IdenticallyZero = true;
    return true;
  }
  // The degree must be certain: the leading coefficient exactly 0 or clearly not.
  if (std::fabs(p.a[p.lead]) <= p.e[p.lead]) return false;
  const int degree = 3 - p.lead;
  if (degree == 0) return true;
  if (!(eta > 0)) return false;

  // As many certified sign changes as the degree: those are all the roots.
  Candidates<F> hinted;
  for (int i = 0; i < hint_count; ++i) Add(hinted, hints[i]);
  SortAndMerge(hinted, eta);
  const int certified = hinted.count > 0 ? Certify(p, hinted, eta, roots) : -1;
  if (certified == degree) return true;

  // Otherwise the number of real roots comes from the discriminant.
  int count = 1;
  if (degree == 2) {
    const int sign = QuadraticDiscriminantSign(p.a + 1, p.e + 1);
    if (sign == 0) return false;
    if (sign < 0) {
      roots.Count = 0;
      return true;
    }
    count = 2;
  } else if (degree == 3) {
    const int sign = CubicDiscriminantSign(p);
    if (sign == 0) return false;
    count = sign > 0 ? 3 : 1;
  }

  // roots still holds what the hints certified.
  if (certified == count) return true;
  if (hinted.count > 0 && Certify(p, Polished(p, hinted, eta), eta, roots) == count) return true;
  return Certify(p, Polished(p, RobustCandidates(p, eta), eta), eta, roots) == count;
}

}  // namespace

void PrepareLineFamily(const LineFamily& family, PreparedLineFamily& prepared) {
  prepared.Family = family;
  const long double all[10] = {family.T3,    family.T2[0], family.T2[1], family.T1[0],
                               family.T1[1], family.T1[2], family.T0[0], family.T0[1],
                               family.T0[2], family.T0[3]};
  prepared.Finite = prepared.DoubleExact = prepared.DoubleRange = prepared.LongRange = true;
  for (int i = 0; i < 10; ++i) {
    const long double x = all[i];
    prepared.Finite &= std::isfinite(x);
    prepared.DoubleRange &=
        InRange(x, Working<double>::kSmallestInput, Working<double>::kLargestInput);
    prepared.LongRange &=
        InRange(x, Working<long double>::kSmallestInput, Working<long double>::kLargestInput);
    prepared.InDouble[i] = prepared.DoubleRange ? static_cast<double>(x) : 0;
    prepared.DoubleExact &= static_cast<long double>(prepared.InDouble[i]) == x;
  }
  prepared.LeadErrorInDouble =
      static_cast<double>(std::fabs(family.T3 - static_cast<long double>(prepared.InDouble[0])));
}

namespace {

// Both fast paths, then the exact one, for a line position and hints given
// as A (double or long double).
template <typename A>
bool FindRootsOnLine(const PreparedLineFamily& prepared, A v, A tolerance, const A* hints,
                     int hint_count, LineRoots& roots) {
  roots.IdenticallyZero = false;
  roots.Count = 0;
  roots.SettledExactly = false;
  if (!prepared.Finite || !std::isfinite(v) || !std::isfinite(tolerance) || !(tolerance > 0)) {
    return false;
  }
  assert(hint_count >= 0 && hint_count <= 3);
  assert(hints != nullptr || hint_count == 0);
  // Where asserts are off, hints outside the documented range are dropped.
  hint_count = std::clamp(hint_count, 0, 3);
  if (hints == nullptr) hint_count = 0;

  const double v_double = static_cast<double>(v);
  const bool exact_double = static_cast<A>(v_double) == v;
  double hints_double[3] = {0, 0, 0};
  for (int i = 0; i < hint_count; ++i) hints_double[i] = static_cast<double>(hints[i]);
  // Each point around a root stands a little less than half the tolerance
  // away, so that its rounding cannot widen the enclosure beyond it.
  const A eta = tolerance * A(0.4375);
  if (FindRootsBounded<double>(prepared, v_double, exact_double, static_cast<double>(eta),
                               hints_double, hint_count, roots)) {
    return true;
  }
  long double hints_long[3] = {0, 0, 0};
  for (int i = 0; i < hint_count; ++i) hints_long[i] = hints[i];
  if (FindRootsBounded<long double>(prepared, v, true, static_cast<long double>(eta), hints_long,
                                    hint_count, roots)) {
    return true;
  }
  FindLineRootsExactly(prepared.Family, v, roots);
  roots.SettledExactly = true;
  return true;
}

}  // namespace

bool FindPreparedLineRoots(const PreparedLineFamily& prepared, long double v, long double tolerance,
                           const long double* hints, int hint_count, LineRoots& roots) {
  return FindRootsOnLine(prepared, v, tolerance, hints, hint_count, roots);
}

bool FindPreparedLineRoots(const PreparedLineFamily& prepared, double v, double tolerance,
                           const double* hints, int hint_count, LineRoots& roots) {
  return FindRootsOnLine(prepared, v, tolerance, hints, hint_count, roots);
}

bool FindLineRoots(const LineFamily& family, long double v, long double tolerance,
                   const long double* hints, int hint_count, LineRoots& roots) {
  PreparedLineFamily prepared;
  PrepareLineFamily(family, prepared);
  return FindPreparedLineRoots(prepared, v, tolerance, hints, hint_count, roots);
}

bool FindCubicRoots(const long double a[4], long double tolerance, const long double* hints,
                    int hint_count, LineRoots& roots) {
  const LineFamily family = {a[0], {0, a[1]}, {0, 0, a[2]}, {0, 0, 0, a[3]}};
  return FindLineRoots(family, 0, tolerance, hints, hint_count, roots);
}

}  // namespace velmora
