// The sound real roots of a line's cubic: the long double path and its
// certificates. The cubic's coefficients are formed in long double with a
// bound of their rounding error; a sign of the cubic at a point counts only
// when its value exceeds the bound of the error there. A root is accepted
// when the sign changes across an interval narrower than the tolerance, and
// the roots are known to be all when as many intervals were found as the
// cubic has real roots: its degree, or the count that the certain sign of the
// discriminant gives. Whatever this path cannot decide goes to the exact
// fall-back (line_roots_exact.cpp). The error analysis is the standard one
// for Horner's scheme: n roundings of relative size at most u = 2^-64 cost at
// most gamma(n) = n u / (1 - n u) of the sum of the magnitudes involved.
#include "numeric/line_roots.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "numeric/line_roots_exact.h"

LineRootStatistics LineRootCounts = {0, 0};

namespace {

constexpr long double kUnit = 0x1p-64L;
constexpr long double Gamma(int n) { return n * kUnit / (1 - n * kUnit); }
// A bound computed from non-negative terms in long double comes out low by
// at most a few dozen roundings; this factor covers them.
constexpr long double kBoundSafety = 1 + 0x1p-54L;
// Inputs of magnitude within [2^-500, 2^500] (or 0) keep every product this
// path forms (at most sixteen input factors) inside the normal long double
// range; other inputs go to the exact path.
constexpr long double kSmallestInput = 0x1p-500L;
constexpr long double kLargestInput = 0x1p500L;
// Absolute allowance per coefficient of an evaluation for results that
// underflow when the cubic is evaluated at a tiny t.
constexpr long double kTiny = 0x1p-16000L;
// An enclosure narrower than this many long double steps of its root is not
// asked for: the points around the root would not be distinct.
constexpr int kStepsAroundRoot = 59;  // 2^-59 |t| is 16 steps of t

// The line's cubic a[0] t^3 + a[1] t^2 + a[2] t + a[3] as computed, with
// |exact - a[k]| <= e[k]; e[k] = 0 exactly when a[k] is exact (every term 0).
// w[k] = gamma(6) |a[k]| + e[k] + kTiny weighs |t|^k in the bound of an
// evaluation.
struct BoundedCubic {
  long double a[4];
  long double e[4];
  long double w[4];
  int lead;  // index of the first coefficient not exactly 0 (4: none)
};

bool InFastRange(long double x) {
  const long double m = std::fabs(x);
  return x == 0 || (m >= kSmallestInput && m <= kLargestInput);
}

// c[0] v^(n-1) + ... + c[n-1] by Horner's scheme, with the bound of its
// rounding error (2 (n - 1) roundings).
template <int N>
void EvaluateBounded(const long double (&c)[N], long double v, long double& value,
                     long double& error) {
  const long double magnitude_v = std::fabs(v);
  long double s = c[0];
  long double m = std::fabs(c[0]);
  for (int i = 1; i < N; ++i) {
    s = s * v + c[i];
    m = m * magnitude_v + std::fabs(c[i]);
  }
  value = s;
  error = m == 0 ? 0 : Gamma(2 * (N - 1)) * m * kBoundSafety;
}

void FinishBounds(BoundedCubic& p) {
  p.lead = 4;
  for (int k = 3; k >= 0; --k) {
    p.w[k] = Gamma(6) * std::fabs(p.a[k]) + p.e[k] + kTiny;
    if (p.a[k] != 0 || p.e[k] != 0) p.lead = k;
  }
}

// The value of the computed cubic at t and of its derivative.
long double ValueAt(const BoundedCubic& p, long double t) {
  return ((p.a[0] * t + p.a[1]) * t + p.a[2]) * t + p.a[3];
}
long double SlopeAt(const BoundedCubic& p, long double t) {
  return (3 * p.a[0] * t + 2 * p.a[1]) * t + p.a[2];
}

// The sign of the exact cubic at t when the error bound decides it, else 0.
int SignAt(const BoundedCubic& p, long double t) {
  const long double magnitude_t = std::fabs(t);
  long double s = p.a[0];
  long double b = p.w[0];
  for (int k = 1; k < 4; ++k) {
    s = s * t + p.a[k];
    b = b * magnitude_t + p.w[k];
  }
  b *= kBoundSafety;
  if (s > b) return 1;
  if (s < -b) return -1;
  return 0;
}

// The sign of the exact value of a polynomial in the coefficients whose
// computed value is value, when |value| exceeds its error bound, else 0.
int CertainSign(long double value, long double bound) {
  bound *= kBoundSafety;
  if (value > bound) return 1;
  if (value < -bound) return -1;
  return 0;
}

// The sign of the discriminant b^2 - 4 a c of the quadratic a t^2 + b t + c
// (coefficients q[0..2] with errors e[0..2]).
int QuadraticDiscriminantSign(const long double q[3], const long double e[3]) {
  const long double a = q[0], b = q[1], c = q[2];
  const long double d = b * b - 4 * a * c;
  const long double ma = std::fabs(a) + e[0], mb = std::fabs(b) + e[1], mc = std::fabs(c) + e[2];
  // Rounding (three roundings) and the propagated coefficient errors.
  const long double bound =
      Gamma(4) * (b * b + 4 * std::fabs(a * c)) + (2 * mb * e[1] + 4 * (mc * e[0] + ma * e[2]));
  return CertainSign(d, bound);
}

// The sign of the discriminant of the cubic a t^3 + b t^2 + c t + d,
//   18 abcd - 4 b^3 d + b^2 c^2 - 4 a c^3 - 27 a^2 d^2.
// Its error from the coefficient errors is at most sum e_k dP/dx_k (M), where
// P is the discriminant with every sign made positive and M_k = |x_k| + e_k.
int CubicDiscriminantSign(const BoundedCubic& p) {
  const long double a = p.a[0], b = p.a[1], c = p.a[2], d = p.a[3];
  const long double ab = a * b, cd = c * d, bb = b * b, cc = c * c, ad = a * d;
  const long double t1 = 18 * ab * cd;
  const long double t2 = 4 * (bb * b) * d;
  const long double t3 = bb * cc;
  const long double t4 = 4 * a * (cc * c);
  const long double t5 = 27 * (ad * ad);
  const long double value = (((t1 - t2) + t3) - t4) - t5;
  const long double rounding =
      Gamma(10) * (std::fabs(t1) + std::fabs(t2) + t3 + std::fabs(t4) + t5);

  const long double ma = std::fabs(a) + p.e[0], mb = std::fabs(b) + p.e[1],
                    mc = std::fabs(c) + p.e[2], md = std::fabs(d) + p.e[3];
  const long double da = 18 * mb * mc * md + 4 * mc * mc * mc + 54 * ma * md * md;
  const long double db = 18 * ma * mc * md + 12 * mb * mb * md + 2 * mb * mc * mc;
  const long double dc = 18 * ma * mb * md + 2 * mb * mb * mc + 12 * ma * mc * mc;
  const long double dd = 18 * ma * mb * mc + 4 * mb * mb * mb + 54 * ma * ma * md;
  const long double propagated = p.e[0] * da + p.e[1] * db + p.e[2] * dc + p.e[3] * dd;
  return CertainSign(value, rounding + propagated);
}

// Approximate roots, ascending, at least eta apart.
struct Candidates {
  long double t[3];
  int count = 0;
};

void Add(Candidates& c, long double t) {
  if (!std::isfinite(t) || c.count == 3) return;
  c.t[c.count++] = t;
}

void SortAndMerge(Candidates& c, long double eta) {
  std::sort(c.t, c.t + c.count);
  int kept = 0;
  for (int i = 0; i < c.count; ++i) {
    if (kept > 0 && c.t[i] - c.t[kept - 1] <= eta) continue;
    c.t[kept++] = c.t[i];
  }
  c.count = kept;
}

// Newton's method on the computed cubic from t, a few steps.
long double Polish(const BoundedCubic& p, long double t, long double eta) {
  for (int i = 0; i < 6; ++i) {
    const long double slope = SlopeAt(p, t);
    if (slope == 0) break;
    const long double step = ValueAt(p, t) / slope;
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
int Certify(const BoundedCubic& p, const Candidates& c, long double eta, LineRoots& roots) {
  long double low[3], high[3];
  for (int i = 0; i < c.count; ++i) {
    const long double around = std::max(eta, std::ldexp(std::fabs(c.t[i]), -kStepsAroundRoot));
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
    if (sign_low * sign_high < 0) {
      roots.Roots[roots.Count++] = {c.t[i], low[i], high[i], 1};
    }
  }
  return roots.Count;
}

// A root of the computed cubic in [low, high], whose values at the ends have
// opposite signs: Newton's method kept inside the shrinking bracket, with a
// bisection wherever a step would leave it.
long double RootInBracket(const BoundedCubic& p, long double low, long double high,
                          long double eta) {
  const bool rising = ValueAt(p, high) > 0;
  long double t = low + (high - low) / 2;
  for (int i = 0; i < 400; ++i) {
    const long double value = ValueAt(p, t);
    if (value == 0) return t;
    if ((value > 0) == rising) {
      high = t;
    } else {
      low = t;
    }
    const long double slope = SlopeAt(p, t);
    long double next = slope != 0 ? t - value / slope : low;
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
Candidates RobustCandidates(const BoundedCubic& p, long double eta) {
  Candidates c;
  const long double* a = p.a + p.lead;
  const int degree = 3 - p.lead;
  if (degree == 1) {
    Add(c, -a[1] / a[0]);
  } else if (degree == 2) {
    const long double d = a[1] * a[1] - 4 * a[0] * a[2];
    if (d >= 0) {
      const long double q = -(a[1] + std::copysign(std::sqrt(d), a[1])) / 2;
      if (q != 0) {
        Add(c, q / a[0]);
        Add(c, a[2] / q);
      } else {
        Add(c, 0);
      }
    }
  } else if (degree == 3) {
    long double bound = 0;
    for (int k = 1; k < 4; ++k) bound = std::max(bound, std::fabs(p.a[k] / p.a[0]));
    bound = 2 * (1 + bound);
    long double cuts[4];
    int n = 0;
    cuts[n++] = -bound;
    // The derivative 3 a t^2 + 2 b t + c; its roots by the stable formula.
    const long double a3 = 3 * p.a[0], b2 = 2 * p.a[1], c1 = p.a[2];
    const long double d = b2 * b2 - 4 * a3 * c1;
    if (d > 0) {
      const long double q = -(b2 + std::copysign(std::sqrt(d), b2)) / 2;
      long double r1 = q / a3, r2 = q != 0 ? c1 / q : r1;
      if (r1 > r2) std::swap(r1, r2);
      if (r1 > -bound && r1 < bound) cuts[n++] = r1;
      if (r2 > -bound && r2 < bound && r2 > cuts[n - 1]) cuts[n++] = r2;
    }
    cuts[n++] = bound;
    for (int i = 0; i + 1 < n; ++i) {
      const long double lo = cuts[i], hi = cuts[i + 1];
      const long double v_lo = ValueAt(p, lo), v_hi = ValueAt(p, hi);
      if (v_lo == 0) Add(c, lo);
      if ((v_lo < 0 && v_hi > 0) || (v_lo > 0 && v_hi < 0)) Add(c, RootInBracket(p, lo, hi, eta));
    }
  }
  SortAndMerge(c, eta);
  return c;
}

// The long double path. False when it cannot decide; roots is then to be
// filled by the exact path.
bool FindRootsFast(const BoundedCubic& p, long double eta, const long double* hints, int hint_count,
                   LineRoots& roots) {
  roots.IdenticallyZero = false;
  roots.Count = 0;
  if (p.lead == 4) {
    roots.IdenticallyZero = true;
    return true;
  }
  // The degree must be certain: the leading coefficient exactly 0 or clearly not.
  if (std::fabs(p.a[p.lead]) <= p.e[p.lead]) return false;
  const int degree = 3 - p.lead;
  if (degree == 0) return true;

  // As many certified sign changes as the degree: those are all the roots.
  Candidates hinted;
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
  if (hinted.count > 0) {
    Candidates polished;
    for (int i = 0; i < hinted.count; ++i) Add(polished, Polish(p, hinted.t[i], eta));
    SortAndMerge(polished, eta);
    if (Certify(p, polished, eta, roots) == count) return true;
  }
  const Candidates found = RobustCandidates(p, eta);
  Candidates polished;
  for (int i = 0; i < found.count; ++i) Add(polished, Polish(p, found.t[i], eta));
  SortAndMerge(polished, eta);
  return Certify(p, polished, eta, roots) == count;
}

bool Finite(const LineFamily& f) {
  const long double all[10] = {f.T3,    f.T2[0], f.T2[1], f.T1[0], f.T1[1],
                               f.T1[2], f.T0[0], f.T0[1], f.T0[2], f.T0[3]};
  for (long double x : all) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

bool AllInFastRange(const LineFamily& f, long double v) {
  const long double all[11] = {f.T3,    f.T2[0], f.T2[1], f.T1[0], f.T1[1], f.T1[2],
                               f.T0[0], f.T0[1], f.T0[2], f.T0[3], v};
  for (long double x : all) {
    if (!InFastRange(x)) return false;
  }
  return true;
}

}  // namespace

LineFamily ColumnFamily(const CurveCoefficients& q) {
  return {q.Y3, {q.XY2, q.Y2}, {q.X2Y, q.XY, q.Y1}, {q.X3, q.X2, q.X1, q.Const}};
}

LineFamily RowFamily(const CurveCoefficients& q) {
  return {q.X3, {q.X2Y, q.X2}, {q.XY2, q.XY, q.X1}, {q.Y3, q.Y2, q.Y1, q.Const}};
}

bool FindLineRoots(const LineFamily& family, long double v, long double tolerance,
                   const long double* hints, int hint_count, LineRoots& roots) {
  roots.IdenticallyZero = false;
  roots.Count = 0;
  if (!Finite(family) || !std::isfinite(v) || !std::isfinite(tolerance) || !(tolerance > 0)) {
    return false;
  }
  hint_count = std::clamp(hint_count, 0, 3);
  if (hints == nullptr) hint_count = 0;

  if (AllInFastRange(family, v)) {
    BoundedCubic p;
    p.a[0] = family.T3;
    p.e[0] = 0;
    EvaluateBounded(family.T2, v, p.a[1], p.e[1]);
    EvaluateBounded(family.T1, v, p.a[2], p.e[2]);
    EvaluateBounded(family.T0, v, p.a[3], p.e[3]);
    FinishBounds(p);
    if (FindRootsFast(p, tolerance / 2, hints, hint_count, roots)) {
      ++LineRootCounts.Fast;
      return true;
    }
  }
  ++LineRootCounts.Exact;
  FindLineRootsExactly(family, v, tolerance, roots);
  return true;
}

bool FindCubicRoots(const long double a[4], long double tolerance, const long double* hints,
                    int hint_count, LineRoots& roots) {
  const LineFamily family = {a[0], {0, a[1]}, {0, 0, a[2]}, {0, 0, 0, a[3]}};
  return FindLineRoots(family, 0, tolerance, hints, hint_count, roots);
}
