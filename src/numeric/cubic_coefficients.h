// SPDX-License-Identifier: GPL-3.0-or-later
// The one record of the ten coefficients of a plane cubic curve, whatever
// number holds them: the program's six-byte reals (its equation), long
// doubles (the sound line roots and the figures). The terms in order, for
// code that runs over them, and the one conversion from one number to
// another. Leans on the six-byte Real.
#pragma once

#include "numeric/real.h"

namespace velmora {

// f(x, y) = X3 x^3 + XY2 x y^2 + X2Y x^2 y + Y3 y^3 + X2 x^2 + XY x y + Y2 y^2
//         + X1 x + Y1 y + Const
template <typename Number>
struct CubicCoefficients {
  Number X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const;
};

// The fields in the order above.
template <typename Number>
inline constexpr Number CubicCoefficients<Number>::*kCubicTerms[] = {
    &CubicCoefficients<Number>::X3,  &CubicCoefficients<Number>::XY2,
    &CubicCoefficients<Number>::X2Y, &CubicCoefficients<Number>::Y3,
    &CubicCoefficients<Number>::X2,  &CubicCoefficients<Number>::XY,
    &CubicCoefficients<Number>::Y2,  &CubicCoefficients<Number>::X1,
    &CubicCoefficients<Number>::Y1,  &CubicCoefficients<Number>::Const};

inline constexpr int kCubicTermCount = 10;

// The same cubic with each coefficient c given as convert(c), term by term.
template <typename To, typename From, typename Convert>
CubicCoefficients<To> ConvertedCubic(const CubicCoefficients<From>& from, Convert convert) {
  CubicCoefficients<To> to{};
  for (int k = 0; k < kCubicTermCount; ++k) {
    to.*kCubicTerms<To>[k] = convert(from.*kCubicTerms<From>[k]);
  }
  return to;
}

// The cubic of six-byte reals in long double; every Real converts exactly.
inline CubicCoefficients<long double> CurveOf(const CubicCoefficients<Real>& equation) {
  return ConvertedCubic<long double>(equation, [](Real c) -> long double { return c.ToDouble(); });
}

}  // namespace velmora
