// SPDX-License-Identifier: GPL-3.0-or-later
// The equation's terms in order and its conversion to long double: every
// coefficient arrives exactly and in its own place, for random six-byte
// reals across their range.
#include "program/state/cubic_equation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <random>

#include "support/exact_curve.h"

namespace velmora::program {

namespace {

// The long double fields in the order their names say, read independently of
// kEquationTerms.
constexpr long double CurveCoefficients::*kCurveTerms[] = {
    &CurveCoefficients::X3,   &CurveCoefficients::XY2, &CurveCoefficients::X2Y,
    &CurveCoefficients::Y3,   &CurveCoefficients::X2,  &CurveCoefficients::XY,
    &CurveCoefficients::Y2,   &CurveCoefficients::X1,  &CurveCoefficients::Y1,
    &CurveCoefficients::Const};

TEST(EquationTerms, FollowTheFieldsInTermOrder) {
  ASSERT_EQ(std::size(kEquationTerms), std::size(kCurveTerms));
  const std::size_t step = sizeof(Real);
  // Each term's field lies k reals from the start: the term order is the
  // declaration order.
  CubicEquation e{};
  for (std::size_t k = 0; k < std::size(kEquationTerms); ++k) {
    const auto* base = reinterpret_cast<const unsigned char*>(&e);
    const auto* field = reinterpret_cast<const unsigned char*>(&(e.*kEquationTerms[k]));
    EXPECT_EQ(static_cast<std::size_t>(field - base), k * step) << "term " << k;
  }
}

TEST(EquationConversion, GivesEveryCoefficientExactlyInItsPlace) {
  std::mt19937_64 rng(20261225);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-120, 120);
  const int cases = exact_test::CaseCount(200);
  for (int n = 0; n < cases; ++n) {
    CubicEquation e{};
    for (auto term : kEquationTerms) e.*term = std::ldexp(mantissa(rng), exponent(rng));
    const CurveCoefficients curve = CurveOf(e);
    for (std::size_t k = 0; k < std::size(kEquationTerms); ++k) {
      const Real value = e.*kEquationTerms[k];
      EXPECT_EQ(curve.*kCurveTerms[k], static_cast<long double>(value.ToDouble()))
          << "case " << n << ", term " << k;
      // The six-byte real is the long double read back: nothing was lost.
      EXPECT_EQ(Real(static_cast<double>(curve.*kCurveTerms[k])), value)
          << "case " << n << ", term " << k;
    }
  }
}

}  // namespace

}  // namespace velmora::program
