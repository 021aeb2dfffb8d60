// SPDX-License-Identifier: GPL-3.0-or-later
// Real roots of irreducible polynomials, kept as isolating intervals: the
// roots of s x^3 - n (x = (n / s)^(1/3), one real root) and s x^2 - n
// (two), for scales s from 1 to 10^600, against exact oracles: a rational
// r is below the root exactly when s r^3 < n, and an element a^2 - r of
// Q(a), a^3 = n / s, is positive exactly when (n / s)^2 > r^3. Rationals
// within 2^-6000 of the root force the exact sign past the balls.
#include "plotter/analysis/real_root.h"

#include <arb.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace velmora::plotter {

namespace {

int Scale() {
  const char* text = std::getenv("VELMORA_TEST_SCALE");
  const int scale = text == nullptr ? 1 : std::atoi(text);
  return scale < 1 ? 1 : scale;
}

// s x^degree - n with s = 10^exponent.
ZPoly Binomial(int degree, long n, int exponent) {
  ZPoly m;
  fmpz_t s;
  fmpz_init(s);
  fmpz_ui_pow_ui(s, 10, static_cast<ulong>(exponent));
  fmpz_poly_set_coeff_fmpz(m.p, degree, s);
  fmpz_poly_set_coeff_si(m.p, 0, -n);
  fmpz_clear(s);
  return m;
}

// n / s at the power `power`, exactly.
Fraction RatioPower(long n, int exponent, int power) {
  Fraction q;
  fmpz_t s;
  fmpz_init(s);
  fmpz_ui_pow_ui(s, 10, static_cast<ulong>(exponent));
  fmpq_set_si(q.p, n, 1);
  fmpq_div_fmpz(q.p, q.p, s);
  fmpq_pow_si(q.p, q.p, power);
  fmpz_clear(s);
  return q;
}

// The cube root of n / s to `bits` bits as a dyadic rational, moved by
// `nudge` units of its last place.
Fraction NearCubeRoot(long n, int exponent, slong bits, int nudge) {
  arb_t x;
  arb_init(x);
  const Fraction ratio = RatioPower(n, exponent, 1);
  arb_set_fmpq(x, ratio.p, bits + 64);
  arb_root_ui(x, x, 3, bits + 64);
  arf_t r, ulp;
  arf_init(r);
  arf_init(ulp);
  arf_set_round(r, arb_midref(x), bits, ARF_RND_DOWN);
  arf_one(ulp);
  arf_mul_2exp_si(ulp, ulp, arf_abs_bound_lt_2exp_si(r) - bits);
  arf_mul_si(ulp, ulp, nudge, ARF_PREC_EXACT, ARF_RND_DOWN);
  arf_add(r, r, ulp, ARF_PREC_EXACT, ARF_RND_DOWN);
  Fraction q;
  arf_get_fmpq(q.p, r);
  arf_clear(r);
  arf_clear(ulp);
  arb_clear(x);
  return q;
}

// The sign of a - r for a^3 = n / s: that of n / s - r^3, exactly.
int CubeOracle(const Fraction& r, long n, int exponent) {
  Fraction cube;
  fmpq_pow_si(cube.p, r.p, 3);
  const int order = fmpq_cmp(RatioPower(n, exponent, 1).p, cube.p);
  return (order > 0) - (order < 0);
}

TEST(RealRoots, OfBinomialsAreFoundAtEveryScale) {
  for (int exponent : {0, 1, 30, 299, 600}) {
    for (long n : {2L, 3L, 7L}) {
      const std::vector<RealRoot> cube_roots = RealRootsOf(Binomial(3, n, exponent).p);
      ASSERT_EQ(cube_roots.size(), 1u) << n << " " << exponent;
      std::vector<RealRoot> square_roots = RealRootsOf(Binomial(2, n, exponent).p);
      ASSERT_EQ(square_roots.size(), 2u) << n << " " << exponent;
      const NumberField k = FieldOf(square_roots[0].m.p);
      const double expected = std::sqrt(double(n)) * std::pow(10.0, -exponent / 2.0);
      EXPECT_NEAR(ValueAt(k, square_roots[0], GeneratorPoly()) / -expected, 1, 1e-15);
      EXPECT_NEAR(ValueAt(k, square_roots[1], GeneratorPoly()) / expected, 1, 1e-15);
    }
  }
}

TEST(RealRoots, CompareWithRationalsNearThemExactly) {
  std::mt19937 rng(7);
  const int rounds = 20 * Scale();
  for (int round = 0; round < rounds; ++round) {
    // Primes, so that s x^3 - n is irreducible.
    constexpr long kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    const long n = kPrimes[std::uniform_int_distribution<int>(0, 11)(rng)];
    const int exponent = 3 * std::uniform_int_distribution<int>(0, 200)(rng);
    const slong bits = std::uniform_int_distribution<slong>(10, 6000)(rng);
    const int nudge = std::uniform_int_distribution<int>(-3, 3)(rng);
    std::vector<RealRoot> roots = RealRootsOf(Binomial(3, n, exponent).p);
    ASSERT_EQ(roots.size(), 1u);
    const Fraction r = NearCubeRoot(n, exponent, bits, nudge);
    const int expected = CubeOracle(r, n, exponent);
    EXPECT_EQ(CompareWith(roots[0], r.p), expected) << n << " " << exponent << " " << bits;
    // a^2 - r^2 > 0 exactly when a > r, r > 0: a sign of an element of
    // degree 2, which the balls cannot settle once r is that close.
    const NumberField k = FieldOf(roots[0].m.p);
    QPoly element;
    fmpq_poly_set_coeff_si(element.p, 2, 1);
    Fraction square;
    fmpq_mul(square.p, r.p, r.p);
    QPoly constant;
    fmpq_poly_set_fmpq(constant.p, square.p);
    fmpq_poly_sub(element.p, element.p, constant.p);
    EXPECT_EQ(SignAt(k, roots[0], element), expected) << n << " " << exponent << " " << bits;
  }
}

}  // namespace

}  // namespace velmora::plotter
