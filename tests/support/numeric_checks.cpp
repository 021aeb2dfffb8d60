// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the numeric tests (see numeric_checks.h).
#include "support/numeric_checks.h"

#include <cmath>

namespace velmora {

// Expresses closeness in the spacing of six-byte reals: for x from 1 up to 2 the step is 2^-39,
// and it doubles with each power of two. Zero has no such exponent, so NearInSteps treats an
// expected 0 apart.
double SixByteStep(double x) { return std::ldexp(1.0, std::ilogb(x) - 39); }

Real JustBelow(Real x) {
  // Just below a power of two the spacing halves, so the step is taken from the neighbouring
  // double: for 1.0 it is 2^-40.
  const double below = std::nextafter(x.ToDouble(), 0.0);
  return Real(x.ToDouble() - SixByteStep(below));
}

testing::AssertionResult NearInSteps(Real actual, double expected, double steps) {
  const double a = actual.ToDouble();
  if (expected == 0.0) {
    if (a == 0.0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " is not exactly 0";
  }
  const double allowed = steps * SixByteStep(expected);
  if (std::fabs(a - expected) <= allowed) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << a << " differs from " << expected << " by " << std::fabs(a - expected) << ", more than "
         << steps << " steps (" << allowed << ")";
}

}  // namespace velmora
