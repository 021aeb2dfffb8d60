// SPDX-License-Identifier: GPL-3.0-or-later
// Bisection of the monotone pieces of a cubic, in long double.
#include "support/reference_roots.h"

#include <algorithm>
#include <cmath>

namespace {

struct Poly3 {
  long double c3, c2, c1, c0;
  long double At(long double t) const { return ((c3 * t + c2) * t + c1) * t + c0; }
  long double SlopeAt(long double t) const { return (3 * c3 * t + 2 * c2) * t + c1; }
};

// The real roots of a t^2 + b t + c (a may be 0), sorted.
std::vector<long double> TurningPoints(long double a, long double b, long double c) {
  if (a == 0) {
    if (b == 0) return {};
    return {-c / b};
  }
  const long double d = b * b - 4 * a * c;
  if (d < 0) return {};
  const long double s = std::sqrt(d);
  std::vector<long double> t = {(-b - s) / (2 * a), (-b + s) / (2 * a)};
  std::sort(t.begin(), t.end());
  return t;
}

// Cauchy's bound: every root lies within 1 + max |c_k / lead| of 0, where
// lead is the highest non-zero coefficient and c_k the ones below it.
long double RootBound(const Poly3& p) {
  const long double c[4] = {p.c3, p.c2, p.c1, p.c0};
  int lead = 0;
  while (c[lead] == 0) ++lead;
  long double largest = 0;
  for (int k = lead + 1; k < 4; ++k) largest = std::max(largest, std::fabs(c[k] / c[lead]));
  return 2 * (1 + largest);
}

long double Bisect(const Poly3& p, long double lo, long double hi) {
  const bool rising = p.At(hi) > 0;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (lo + hi) / 2;
    if (mid <= lo || mid >= hi) break;
    if ((p.At(mid) > 0) == rising) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return std::fabs(p.At(lo)) < std::fabs(p.At(hi)) ? lo : hi;
}

}  // namespace

std::vector<ReferenceRoot> ReferenceRealRoots(long double c3, long double c2, long double c1,
                                              long double c0) {
  const Poly3 p{c3, c2, c1, c0};
  std::vector<ReferenceRoot> roots;
  if (c3 == 0 && c2 == 0 && c1 == 0) return roots;
  const long double bound = RootBound(p);
  std::vector<long double> cuts = {-bound};
  for (long double t : TurningPoints(3 * c3, 2 * c2, c1)) {
    if (t > -bound && t < bound) cuts.push_back(t);
  }
  cuts.push_back(bound);
  for (size_t i = 0; i < cuts.size(); ++i) {
    const long double t = cuts[i];
    if (p.At(t) == 0) roots.push_back({t, std::fabs(p.SlopeAt(t))});
    if (i + 1 < cuts.size()) {
      const long double lo = cuts[i], hi = cuts[i + 1];
      if ((p.At(lo) < 0 && p.At(hi) > 0) || (p.At(lo) > 0 && p.At(hi) < 0)) {
        const long double r = Bisect(p, lo, hi);
        roots.push_back({r, std::fabs(p.SlopeAt(r))});
      }
    }
  }
  return roots;
}

std::vector<long double> ReferenceTurningPoints(long double c3, long double c2, long double c1) {
  return TurningPoints(3 * c3, 2 * c2, c1);
}
