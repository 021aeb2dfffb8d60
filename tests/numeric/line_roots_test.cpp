// SPDX-License-Identifier: GPL-3.0-or-later
// The sound line roots: cubics whose roots are known exactly (built from
// their roots with dyadic values, so every coefficient is exact), near
// tangencies on either side, identically zero and constant cubics, sizes far
// beyond the fast paths, wrong hints; seeded random cubics against the
// roots they were built from; and the line families of the sweeps against
// the same cubic given by its four coefficients.
#include "numeric/line_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace velmora {

namespace {

struct Expected {
  long double value;
  int multiplicity;
};

struct KnownCase {
  const char* what;
  long double a[4];  // a[0] t^3 + a[1] t^2 + a[2] t + a[3]
  std::vector<Expected> roots;
  bool identically_zero = false;
};

void PrintTo(const KnownCase& c, std::ostream* out) { *out << c.what; }

constexpr long double kTolerance = 1e-6L;

// roots has exactly the expected roots, in order, each enclosed, narrow and
// of the right multiplicity, the enclosures apart.
testing::AssertionResult HasRoots(const LineRoots& roots, const std::vector<Expected>& expected,
                                  long double tolerance) {
  if (roots.Count != static_cast<int>(expected.size())) {
    auto failure = testing::AssertionFailure() << roots.Count << " roots:";
    for (int i = 0; i < roots.Count; ++i) failure << " " << roots.Roots[i].Value;
    return failure;
  }
  for (int i = 0; i < roots.Count; ++i) {
    const LineRoot& r = roots.Roots[i];
    const Expected& e = expected[i];
    if (!(r.Low <= e.value && e.value <= r.High)) {
      return testing::AssertionFailure()
             << "root " << i << " " << e.value << " not in [" << r.Low << ", " << r.High << "]";
    }
    if (!(r.Low <= r.Value && r.Value <= r.High)) {
      return testing::AssertionFailure() << "root " << i << " value outside its enclosure";
    }
    const long double steps = std::ldexp(std::fabs(r.Value), -58);
    if (r.High - r.Low > std::max(tolerance, steps)) {
      return testing::AssertionFailure() << "root " << i << " enclosure " << r.High - r.Low;
    }
    if (r.Multiplicity != e.multiplicity) {
      return testing::AssertionFailure()
             << "root " << i << " multiplicity " << r.Multiplicity << ", not " << e.multiplicity;
    }
    if (i > 0 && !(roots.Roots[i - 1].High < r.Low)) {
      return testing::AssertionFailure() << "enclosures " << i - 1 << " and " << i << " meet";
    }
  }
  return testing::AssertionSuccess();
}

class KnownRoots : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownRoots, AreFoundWithTheirMultiplicity) {
  const KnownCase& c = GetParam();
  LineRoots roots;
  ASSERT_TRUE(FindCubicRoots(c.a, kTolerance, nullptr, 0, roots));
  EXPECT_EQ(roots.IdenticallyZero, c.identically_zero);
  EXPECT_TRUE(HasRoots(roots, c.roots, kTolerance));
}

// Hints never change what is found, even when they are wrong.
TEST_P(KnownRoots, AreTheSameWithWrongHints) {
  const KnownCase& c = GetParam();
  const long double hints[3] = {0.5L, NAN, 1e30L};
  LineRoots roots;
  ASSERT_TRUE(FindCubicRoots(c.a, kTolerance, hints, 3, roots));
  EXPECT_EQ(roots.IdenticallyZero, c.identically_zero);
  EXPECT_TRUE(HasRoots(roots, c.roots, kTolerance));
}

// Split distance of a tangency, far below the tolerance: its square is
// still exact beside 1 in a long double.
constexpr long double kSplit = 0x1p-30L;
constexpr long double kSquare = kSplit * kSplit;
constexpr long double kScale = 0x1p-3000L;

INSTANTIATE_TEST_SUITE_P(
    Cubics, KnownRoots,
    testing::Values(
        KnownCase{"ThreeSimple", {1, -6, 11, -6}, {{1, 1}, {2, 1}, {3, 1}}},
        KnownCase{"SimpleAndDouble", {1, 0, -3, 2}, {{-2, 1}, {1, 2}}},
        KnownCase{"TripleAtZero", {1, 0, 0, 0}, {{0, 3}}},
        KnownCase{"TripleAtAHalf", {8, -12, 6, -1}, {{0.5L, 3}}},
        KnownCase{"OneRealAndAPair", {1, 0, 0, -8}, {{2, 1}}},
        KnownCase{"ThreeAroundZero", {1, 0, -1, 0}, {{-1, 1}, {0, 1}, {1, 1}}},
        KnownCase{"QuadraticTwo", {0, -1, 0, 1}, {{-1, 1}, {1, 1}}},
        KnownCase{"QuadraticDouble", {0, 1, -2, 1}, {{1, 2}}},
        KnownCase{"QuadraticNone", {0, 1, 0, 1}, {}}, KnownCase{"Linear", {0, 0, 2, -4}, {{2, 1}}},
        KnownCase{"NonZeroConstant", {0, 0, 0, 5}, {}},
        KnownCase{"IdenticallyZero", {0, 0, 0, 0}, {}, true},
        // Just off a tangency: (t - 1)^2 -+ kSplit^2 has two roots or none.
        KnownCase{"QuadraticJustTwo", {0, 1, -2, 1 - kSquare}, {{1 - kSplit, 1}, {1 + kSplit, 1}}},
        KnownCase{"QuadraticJustNone", {0, 1, -2, 1 + kSquare}, {}},
        // (t + 2)((t - 1)^2 -+ kSplit^2).
        KnownCase{"CubicTangentJustSplit",
                  {1, 0, -3 - kSquare, 2 - 2 * kSquare},
                  {{-2, 1}, {1 - kSplit, 1}, {1 + kSplit, 1}}},
        KnownCase{"CubicTangentJustMissed", {1, 0, -3 + kSquare, 2 + 2 * kSquare}, {{-2, 1}}},
        // A double root whose halves are far apart in size.
        KnownCase{"DoubleRootNearZero", {1, -1, 0, 0}, {{0, 2}, {1, 1}}},
        // A small leading coefficient: 2^-30 (t + 2^30)(t^2 - 1), one root
        // very far out.
        KnownCase{"FarRoot", {0x1p-30L, 1, -0x1p-30L, -1}, {{-0x1p30L, 1}, {-1, 1}, {1, 1}}},
        // Coefficients that are no doubles: the double path must allow for
        // rounding them. (1 + 2^-60)(t - 1)(t - 2)(t - 3).
        KnownCase{"CoefficientsNotDoubles",
                  {1 + 0x1p-60L, -6 * (1 + 0x1p-60L), 11 * (1 + 0x1p-60L), -6 * (1 + 0x1p-60L)},
                  {{1, 1}, {2, 1}, {3, 1}}},
        // Beyond the double path's range, within the long double one's.
        KnownCase{"HugeCoefficients",
                  {0x1p300L, -6 * 0x1p300L, 11 * 0x1p300L, -6 * 0x1p300L},
                  {{1, 1}, {2, 1}, {3, 1}}},
        // Coefficients far below the range of the fast paths.
        KnownCase{"TinyCoefficients",
                  {kScale, -6 * kScale, 11 * kScale, -6 * kScale},
                  {{1, 1}, {2, 1}, {3, 1}}},
        KnownCase{"TinyDoubleRoot", {0, kScale, -2 * kScale, kScale}, {{1, 2}}}),
    NameByWhat());

// The two roots of a split tangency are far closer than the tolerance; the
// enclosures must still keep them apart.
TEST(LineRoots, TwoRootsCloserThanTheToleranceStayApart) {
  const long double a[4] = {0, 1, -2, 1 - kSquare};
  LineRoots roots;
  ASSERT_TRUE(FindCubicRoots(a, kTolerance, nullptr, 0, roots));
  ASSERT_EQ(roots.Count, 2);
  EXPECT_LT(roots.Roots[0].High, roots.Roots[1].Low);
  EXPECT_EQ(roots.Roots[0].Multiplicity, 1);
  EXPECT_EQ(roots.Roots[1].Multiplicity, 1);
}

TEST(LineRoots, RefusesInputsThatAreNotFinite) {
  LineRoots roots;
  const long double bad[4] = {1, INFINITY, 0, 0};
  const long double good[4] = {1, 0, 0, 0};
  EXPECT_FALSE(FindCubicRoots(bad, kTolerance, nullptr, 0, roots));
  EXPECT_EQ(roots.Count, 0);
  EXPECT_FALSE(roots.IdenticallyZero);
  EXPECT_FALSE(FindCubicRoots(good, 0, nullptr, 0, roots));
  EXPECT_FALSE(FindCubicRoots(good, NAN, nullptr, 0, roots));
  const LineFamily family = ColumnFamily({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(FindLineRoots(family, INFINITY, kTolerance, nullptr, 0, roots));
}

// ---- Seeded random cubics built from their roots.

// A dyadic value k / 64 with |k| < 64 * range: products of three stay exact.
long double Dyadic(std::mt19937_64& rng, int range) {
  return std::uniform_int_distribution<int>(-64 * range, 64 * range)(rng) / 64.0L;
}

// lead (t - r0)(t - r1)(t - r2), exactly.
void FromRoots(long double lead, long double r0, long double r1, long double r2, long double a[4]) {
  a[0] = lead;
  a[1] = -lead * (r0 + r1 + r2);
  a[2] = lead * (r0 * r1 + r0 * r2 + r1 * r2);
  a[3] = -lead * r0 * r1 * r2;
}

std::vector<Expected> Distinct(std::vector<long double> roots) {
  std::sort(roots.begin(), roots.end());
  std::vector<Expected> distinct;
  for (long double r : roots) {
    if (!distinct.empty() && distinct.back().value == r) {
      ++distinct.back().multiplicity;
    } else {
      distinct.push_back({r, 1});
    }
  }
  return distinct;
}

TEST(LineRoots, RandomCubicsFromTheirRoots) {
  std::mt19937_64 rng(11);
  for (int n = 0; n < 20000; ++n) {
    SCOPED_TRACE(testing::Message() << "cubic " << n);
    const long double lead = Dyadic(rng, 4);
    if (lead == 0) continue;
    long double r[3] = {Dyadic(rng, 8), Dyadic(rng, 8), Dyadic(rng, 8)};
    // Make repeated roots common: a quarter double, a few triple.
    if (n % 4 == 1) r[1] = r[0];
    if (n % 16 == 3) r[2] = r[1] = r[0];
    long double a[4];
    FromRoots(lead, r[0], r[1], r[2], a);
    // Hints as a closed form might give them: slightly off, or missing.
    long double hints[3] = {r[0] + 1e-9L, r[1] - 1e-9L, r[2]};
    LineRoots roots;
    ASSERT_TRUE(FindCubicRoots(a, kTolerance, hints, n % 3, roots));
    ASSERT_TRUE(HasRoots(roots, Distinct({r[0], r[1], r[2]}), kTolerance));
  }
}

// One real root and a pair: lead (t - r)(t^2 + b t + c) with b^2 < 4c, the
// pair sometimes very close to the real axis.
TEST(LineRoots, RandomCubicsWithAComplexPair) {
  std::mt19937_64 rng(12);
  for (int n = 0; n < 20000; ++n) {
    SCOPED_TRACE(testing::Message() << "cubic " << n);
    const long double r = Dyadic(rng, 8), m = Dyadic(rng, 8);
    // The pair m +- i s: t^2 - 2 m t + m^2 + s^2.
    const long double s = n % 2 ? 0x1p-20L : 1 + std::fabs(Dyadic(rng, 2));
    const long double b = -2 * m, c = m * m + s * s;
    const long double a[4] = {1, b - r, c - r * b, -r * c};
    const long double hints[3] = {r, m, m};
    LineRoots roots;
    ASSERT_TRUE(FindCubicRoots(a, kTolerance, hints, 3, roots));
    ASSERT_TRUE(HasRoots(roots, {{r, 1}}, kTolerance));
  }
}

// ---- Line families.

// The curve on a line is the cubic of the line's four coefficients.
TEST(LineRoots, LineFamiliesGiveTheCubicOfTheirLine) {
  // (x - 2) y^2 + x^2 y - y - 1 + x^3 / 4, read along columns and rows.
  const CurveCoefficients curve{0.25, 1, 1, 0, 0, 0, -2, 0, -1, -1};
  std::mt19937_64 rng(13);
  for (int n = 0; n < 2000; ++n) {
    const long double v = Dyadic(rng, 4);
    const LineFamily columns = ColumnFamily(curve), rows = RowFamily(curve);
    // In y on the column x = v; in x on the row y = v.
    const long double in_y[4] = {0, v - 2, v * v - 1, v * v * v / 4 - 1};
    const long double in_x[4] = {0.25L, v, v * v, -2 * v * v - v - 1};
    LineRoots by_family, by_cubic;
    ASSERT_TRUE(FindLineRoots(columns, v, kTolerance, nullptr, 0, by_family));
    ASSERT_TRUE(FindCubicRoots(in_y, kTolerance, nullptr, 0, by_cubic));
    ASSERT_EQ(by_family.IdenticallyZero, by_cubic.IdenticallyZero) << v;
    ASSERT_EQ(by_family.Count, by_cubic.Count) << v;
    for (int i = 0; i < by_family.Count; ++i) {
      EXPECT_NEAR(by_family.Roots[i].Value, by_cubic.Roots[i].Value, 2 * kTolerance) << v;
    }
    ASSERT_TRUE(FindLineRoots(rows, v, kTolerance, nullptr, 0, by_family));
    ASSERT_TRUE(FindCubicRoots(in_x, kTolerance, nullptr, 0, by_cubic));
    ASSERT_EQ(by_family.Count, by_cubic.Count) << v;
    for (int i = 0; i < by_family.Count; ++i) {
      EXPECT_NEAR(by_family.Roots[i].Value, by_cubic.Roots[i].Value, 2 * kTolerance) << v;
    }
  }
}

// The column x = 2 of (x - 2) y^2 = 0 is identically zero; x = 1 leaves the
// double root y = 0.
TEST(LineRoots, AColumnOnWhichTheCurveVanishes) {
  const LineFamily columns = ColumnFamily({0, 1, 0, 0, 0, 0, -2, 0, 0, 0});
  LineRoots roots;
  ASSERT_TRUE(FindLineRoots(columns, 2, kTolerance, nullptr, 0, roots));
  EXPECT_TRUE(roots.IdenticallyZero);
  EXPECT_EQ(roots.Count, 0);
  ASSERT_TRUE(FindLineRoots(columns, 1, kTolerance, nullptr, 0, roots));
  EXPECT_FALSE(roots.IdenticallyZero);
  EXPECT_TRUE(HasRoots(roots, {{0, 2}}, kTolerance));
}

// A prepared family and double arguments give what the plain call gives.
TEST(LineRoots, PreparedFamiliesAndDoubleArgumentsAgree) {
  const CurveCoefficients curve{1, 3, -2, -1, 4, 2, 0, -6, 1, 0.1076};
  PreparedLineFamily prepared;
  PrepareLineFamily(ColumnFamily(curve), prepared);
  for (int k = 0; k <= 477; ++k) {
    const double x = -5 + k * (10.0 / 477);
    LineRoots plain, long_args, double_args;
    ASSERT_TRUE(FindLineRoots(ColumnFamily(curve), x, 0x1p-10L, nullptr, 0, plain));
    ASSERT_TRUE(FindPreparedLineRoots(prepared, static_cast<long double>(x), 0x1p-10L, nullptr, 0,
                                      long_args));
    ASSERT_TRUE(FindPreparedLineRoots(prepared, x, 0x1p-10, nullptr, 0, double_args));
    ASSERT_EQ(plain.Count, long_args.Count);
    ASSERT_EQ(plain.Count, double_args.Count);
    for (int i = 0; i < plain.Count; ++i) {
      EXPECT_EQ(plain.Roots[i].Value, long_args.Roots[i].Value);
      EXPECT_EQ(plain.Roots[i].Value, double_args.Roots[i].Value);
    }
  }
}

// The long double paths settle ordinary lines; the exact one is for the rare
// line they cannot decide.
TEST(LineRoots, OrdinaryLinesNeedNoExactArithmetic) {
  const CurveCoefficients curve{1, 3, -2, -1, 4, 2, 0, -6, 1, 0.1076};
  PreparedLineFamily columns, rows;
  PrepareLineFamily(ColumnFamily(curve), columns);
  PrepareLineFamily(RowFamily(curve), rows);
  LineRootStatistics counts{0, 0};
  for (int k = 0; k <= 999; ++k) {
    const double v = -5 + k * 0.01;
    LineRoots roots;
    ASSERT_TRUE(FindPreparedLineRoots(columns, v, 1e-4, nullptr, 0, roots));
    CountLine(roots, counts);
    ASSERT_TRUE(FindPreparedLineRoots(rows, v, 1e-4, nullptr, 0, roots));
    CountLine(roots, counts);
  }
  EXPECT_EQ(counts.Fast, 2000u);
  EXPECT_EQ(counts.Exact, 0u);
}

}  // namespace

}  // namespace velmora
