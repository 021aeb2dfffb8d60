// SPDX-License-Identifier: GPL-3.0-or-later
// Property tests of SetCubic + SolveCubic over many seeded random cubics of
// every root class: each slot put back into the polynomial is a root to
// within the accuracy of a 40-bit real, real slots are the generating roots
// in the documented order, complex slots come in conjugate pairs, and no
// slot keeps a value from before the solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <ostream>
#include <random>
#include <string>

#include "numeric/poly.h"
#include "support/numeric_checks.h"

namespace velmora {

namespace {

using Wide = std::complex<long double>;

constexpr int kCubicsPerClass = 4000;
constexpr double kUnitRoundoff = 0x1p-40;
// Allowed residual in units of what a 40-bit computation of the roots can
// miss by; see ResidualBound.
constexpr double kResidualFactor = 16;
// Distance of a slot from the root it stands for, relative to the largest
// root; generous against the conditioning of roots at least 0.5 apart.
constexpr double kRootTolerance = 1e-6;

// The kind of slots a class must produce.
enum class Expect {
  kOneRealAndPair,  // Root1 real, Root2 and Root3 a conjugate pair
  kThreeReal,       // Root1 largest, Root2 smallest, Root3 middle
  kDoubleRoot,      // Root1 the single root, Root2 = Root3 the double one
  kQuadraticPair,   // Root1 and Root2 a pair, Root3 = Root2
  kQuadraticReal,   // Root1, Root2 in the order of the sign of A2, Root3 = Root2
  kAllSame,         // linear and no equation: three equal real slots
};

struct Generated {
  double a3, a2, a1, a0;
  // Generating roots: for a complex pair roots[1] +- i*imag.
  double roots[3];
  double imag;
  // How much Cardano's cube roots amplify rounding for this cubic (1 for
  // the other methods); see CardanoSpread.
  double spread = 1;
};

struct ClassCase {
  const char* name;
  Expect expect;
  bool has_roots;  // false when no x solves the equation
  Generated (*make)(std::mt19937_64& rng);
};

double Uniform(std::mt19937_64& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

int UniformInt(std::mt19937_64& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

double Sign(std::mt19937_64& rng) { return UniformInt(rng, 0, 1) ? 1.0 : -1.0; }

double Leading(std::mt19937_64& rng) { return Sign(rng) * Uniform(rng, 0.25, 4); }

// A leading coefficient that the setter flushes: 0 or a tiny value.
double Vanishing(std::mt19937_64& rng) {
  return UniformInt(rng, 0, 1) ? 0.0 : Sign(rng) * Uniform(rng, 0, 9.9e-11);
}

double PowerOfTwo(std::mt19937_64& rng) {
  return Sign(rng) * std::ldexp(1.0, UniformInt(rng, -2, 2));
}

// Three roots in [-10, 10], at least 0.5 apart.
void SpreadRoots(std::mt19937_64& rng, double roots[3]) {
  do {
    for (int i = 0; i < 3; ++i) roots[i] = Uniform(rng, -10, 10);
  } while (std::fabs(roots[0] - roots[1]) < 0.5 || std::fabs(roots[0] - roots[2]) < 0.5 ||
           std::fabs(roots[1] - roots[2]) < 0.5);
}

Generated FromRealRoots(double a3, double r1, double r2, double r3) {
  return {a3,
          -a3 * (r1 + r2 + r3),
          a3 * (r1 * r2 + r1 * r3 + r2 * r3),
          -a3 * (r1 * r2 * r3),
          {r1, r2, r3},
          0};
}

// Cardano writes the depressed cubic's roots with two real cube roots u and
// v: the real root is u + v, the pair -(u + v)/2 +- i(u - v)*sqrt(3)/2. The
// smaller of the two is the cube root of a difference of two numbers of
// the size of the larger one cubed, so rounding errors of that size reach
// it amplified by (larger / smaller)^2.
double CardanoSpread(double t1, double beta) {
  const double u = (t1 + 2 * beta / std::sqrt(3.0)) / 2, v = (t1 - 2 * beta / std::sqrt(3.0)) / 2;
  const double larger = std::max(std::fabs(u), std::fabs(v)),
               smaller = std::min(std::fabs(u), std::fabs(v));
  return std::min(1e12, std::pow(larger / smaller, 2));
}

// a3 (x - r)(x^2 - 2 alpha x + alpha^2 + beta^2).
Generated FromPair(double a3, double r, double alpha, double beta) {
  const double norm = alpha * alpha + beta * beta;
  const double mean = (r + 2 * alpha) / 3;
  return {a3,
          a3 * (-r - 2 * alpha),
          a3 * (2 * alpha * r + norm),
          -a3 * r * norm,
          {r, alpha, alpha},
          beta,
          CardanoSpread(r - mean, beta)};
}

Generated ReducedOneReal(std::mt19937_64& rng) {
  return FromPair(Leading(rng), Uniform(rng, -10, 10), Uniform(rng, -10, 10), Uniform(rng, 0.5, 5));
}

Generated ReducedThreeReal(std::mt19937_64& rng) {
  double r[3];
  SpreadRoots(rng, r);
  return FromRealRoots(Leading(rng), r[0], r[1], r[2]);
}

// Double root r and single root s with 2r + s = 3c: the reduced cubic then
// has exact coefficients and the discriminant is exactly 0.
Generated ReducedDoubleRoot(std::mt19937_64& rng) {
  const int c = UniformInt(rng, -3, 3);
  int d = 0;
  while (d == 0) d = UniformInt(rng, -4, 4);
  return FromRealRoots(PowerOfTwo(rng), c - 2 * d, c + d, c + d);
}

Generated DepressedOneReal(std::mt19937_64& rng) {
  const double r = Uniform(rng, -10, 10);
  Generated g = FromPair(Leading(rng), r, -r / 2, Uniform(rng, 0.5, 5));
  g.a2 = 0;
  return g;
}

Generated DepressedThreeReal(std::mt19937_64& rng) {
  double r[3];
  do {
    r[0] = Uniform(rng, -10, 10);
    r[1] = Uniform(rng, -10, 10);
    r[2] = -(r[0] + r[1]);
  } while (std::fabs(r[0] - r[1]) < 0.5 || std::fabs(r[0] - r[2]) < 0.5 ||
           std::fabs(r[1] - r[2]) < 0.5);
  Generated g = FromRealRoots(Leading(rng), r[0], r[1], r[2]);
  g.a2 = 0;
  return g;
}

// Roots -2r, r, r with r a multiple of 1/4: every intermediate is exact.
Generated DepressedDoubleRoot(std::mt19937_64& rng) {
  int k = 0;
  while (k == 0) k = UniformInt(rng, -20, 20);
  const double r = k / 4.0;
  Generated g = FromRealRoots(PowerOfTwo(rng), -2 * r, r, r);
  g.a2 = 0;
  return g;
}

Generated QuadraticPair(std::mt19937_64& rng) {
  const double a2 = Leading(rng), alpha = Uniform(rng, -10, 10), beta = Uniform(rng, 0.5, 5);
  return {Vanishing(rng),    a2,  -2 * a2 * alpha, a2 * (alpha * alpha + beta * beta),
          {0, alpha, alpha}, beta};
}

Generated QuadraticReal(std::mt19937_64& rng) {
  const double a2 = Leading(rng);
  double r[3];
  SpreadRoots(rng, r);
  return {Vanishing(rng), a2, -a2 * (r[0] + r[1]), a2 * r[0] * r[1], {r[0], r[1], 0}, 0};
}

// a2 (x - r)^2 with r a multiple of 1/8: D is exactly 0.
Generated QuadraticDouble(std::mt19937_64& rng) {
  const double a2 = PowerOfTwo(rng), r = UniformInt(rng, -80, 80) / 8.0;
  return {Vanishing(rng), a2, -2 * a2 * r, a2 * r * r, {r, r, 0}, 0};
}

Generated Linear(std::mt19937_64& rng) {
  const double a1 = Leading(rng), r = Uniform(rng, -10, 10);
  return {Vanishing(rng), Vanishing(rng), a1, -a1 * r, {r, r, r}, 0};
}

Generated NoEquation(std::mt19937_64& rng) {
  return {Vanishing(rng), Vanishing(rng), Vanishing(rng), Uniform(rng, -10, 10), {0, 0, 0}, 0};
}

// How far a slot may lie from the root it stands for: a few units in the
// largest intermediate (about the largest root), amplified for Cardano,
// plus the 1e-10 flush of each part.
double RootError(const Generated& g, double largest_root) {
  return kResidualFactor * kUnitRoundoff * largest_root * g.spread + 2e-10;
}

// |P(z)| that a 40-bit solve may leave: the rounding of the evaluation
// itself and the slot's distance from the root times the slope.
long double ResidualBound(const CubicPoly& p, Wide z, double root_error) {
  const long double m = std::abs(z);
  const long double a3 = std::fabs(p.A3.ToDouble()), a2 = std::fabs(p.A2.ToDouble());
  const long double a1 = std::fabs(p.A1.ToDouble()), a0 = std::fabs(p.A0.ToDouble());
  const long double size = ((a3 * m + a2) * m + a1) * m + a0;
  const Wide slope =
      (3.0L * p.A3.ToDouble() * z + 2.0L * p.A2.ToDouble()) * z + (long double)p.A1.ToDouble();
  return kResidualFactor * kUnitRoundoff * size + std::abs(slope) * root_error;
}

Wide Evaluate(const CubicPoly& p, Wide z) {
  return ((Wide(p.A3.ToDouble()) * z + Wide(p.A2.ToDouble())) * z + Wide(p.A1.ToDouble())) * z +
         Wide(p.A0.ToDouble());
}

bool Flushed(Real part) { return part == Real(0) || Abs(part) >= Epsilon; }

bool SameSlot(const Complex& a, const Complex& b) { return a.Re == b.Re && a.Im == b.Im; }

bool ConjugatePair(const Complex& a, const Complex& b) {
  return !IsReal(a) && a.Re == b.Re && a.Im == -b.Im;
}

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class PolyProperty : public testing::TestWithParam<ClassCase> {
 protected:
  void SetUp() override { InitNumericConstants(); }
};

// The roots of the stored polynomial differ from the generating ones by
// the rounding of the coefficients, on top of the solver's own error.
void ExpectNear(Real actual, double expected, double tolerance, const char* what) {
  EXPECT_LE(std::fabs(actual.ToDouble() - expected), tolerance)
      << what << " " << actual.ToDouble() << " should be " << expected;
}

void CheckClass(Expect expect, const CubicPoly& p, const Generated& g, double largest_root) {
  const double tolerance = kRootTolerance * largest_root + RootError(g, largest_root);
  const Complex& r1 = p.Root1;
  const Complex& r2 = p.Root2;
  const Complex& r3 = p.Root3;
  switch (expect) {
    case Expect::kOneRealAndPair:
      EXPECT_TRUE(IsReal(r1));
      EXPECT_TRUE(ConjugatePair(r2, r3));
      ExpectNear(r1.Re, g.roots[0], tolerance, "real root");
      ExpectNear(r2.Re, g.roots[1], tolerance, "real part of the pair");
      ExpectNear(Abs(r2.Im), g.imag, tolerance, "imaginary part of the pair");
      break;
    case Expect::kThreeReal: {
      EXPECT_TRUE(IsReal(r1) && IsReal(r2) && IsReal(r3));
      double sorted[3] = {g.roots[0], g.roots[1], g.roots[2]};
      std::sort(sorted, sorted + 3);
      ExpectNear(r1.Re, sorted[2], tolerance, "Root1, the largest");
      ExpectNear(r2.Re, sorted[0], tolerance, "Root2, the smallest");
      ExpectNear(r3.Re, sorted[1], tolerance, "Root3, the middle");
      break;
    }
    case Expect::kDoubleRoot:
      EXPECT_TRUE(IsReal(r1) && IsReal(r2));
      EXPECT_TRUE(SameSlot(r2, r3));
      ExpectNear(r1.Re, g.roots[0], tolerance, "single root");
      ExpectNear(r2.Re, g.roots[1], tolerance, "double root");
      break;
    case Expect::kQuadraticPair:
      EXPECT_TRUE(ConjugatePair(r1, r2));
      EXPECT_TRUE(SameSlot(r2, r3));
      EXPECT_EQ(r1.Im<Real(0), p.A2> Real(0))
          << "Root1 has the negative imaginary part when A2 > 0";
      ExpectNear(r1.Re, g.roots[1], tolerance, "real part of the pair");
      ExpectNear(Abs(r1.Im), g.imag, tolerance, "imaginary part of the pair");
      break;
    case Expect::kQuadraticReal: {
      EXPECT_TRUE(IsReal(r1) && IsReal(r2));
      EXPECT_TRUE(SameSlot(r2, r3));
      const double lo = std::min(g.roots[0], g.roots[1]), hi = std::max(g.roots[0], g.roots[1]);
      const bool rising = p.A2 > Real(0);
      ExpectNear(r1.Re, rising ? lo : hi, tolerance, "Root1");
      ExpectNear(r2.Re, rising ? hi : lo, tolerance, "Root2");
      break;
    }
    case Expect::kAllSame:
      EXPECT_TRUE(IsReal(r1));
      EXPECT_TRUE(SameSlot(r1, r2) && SameSlot(r2, r3));
      ExpectNear(r1.Re, g.roots[0], tolerance, "root");
      break;
  }
}

double LargestRoot(const CubicPoly& p) {
  double largest = 1;
  for (const Complex* s : {&p.Root1, &p.Root2, &p.Root3}) {
    largest = std::max(largest, std::hypot(s->Re.ToDouble(), s->Im.ToDouble()));
  }
  return largest;
}

// Solves g in a record that holds values from an earlier solve and checks
// what holds for every class: each slot written, finite and flushed, each
// complex slot with its conjugate among the slots, each slot a root (when
// the equation has any), and a second solve giving the same slots.
CubicPoly SolveAndCheck(const Generated& g, bool has_roots, std::mt19937_64& rng) {
  CubicPoly p;
  p.Root1 = {Real(Uniform(rng, -10, 10)), Real(0)};
  p.Root2 = {Real(Uniform(rng, -10, 10)), Real(1)};
  p.Root3 = {Real::OutOfRange(), Real(0)};
  SetCubic(g.a3, g.a2, g.a1, g.a0, p);
  SolveCubic(p);

  const double root_error = RootError(g, LargestRoot(p));
  const Complex* slots[3] = {&p.Root1, &p.Root2, &p.Root3};
  for (int i = 0; i < 3; ++i) {
    const Complex& s = *slots[i];
    SCOPED_TRACE(testing::Message()
                 << "Root" << i + 1 << " = " << s.Re.ToDouble() << " + " << s.Im.ToDouble() << "i");
    EXPECT_FALSE(s.Re.IsOutOfRange() || s.Im.IsOutOfRange());
    EXPECT_TRUE(Flushed(s.Re) && Flushed(s.Im));
    if (!IsReal(s)) {
      EXPECT_TRUE(ConjugatePair(s, p.Root1) || ConjugatePair(s, p.Root2) ||
                  ConjugatePair(s, p.Root3))
          << "a complex slot without its conjugate";
    }
    const Wide z(s.Re.ToDouble(), s.Im.ToDouble());
    if (has_roots) {
      EXPECT_LE(std::abs(Evaluate(p, z)), ResidualBound(p, z, root_error));
    }
  }

  CubicPoly again = p;
  SolveCubic(again);
  const Complex* repeated[3] = {&again.Root1, &again.Root2, &again.Root3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(SameSlot(*repeated[i], *slots[i])) << "a second solve changed Root" << i + 1;
  }
  return p;
}

testing::Message Describe(int n, const Generated& g) {
  return testing::Message() << "cubic " << n << ": " << g.a3 << ", " << g.a2 << ", " << g.a1 << ", "
                            << g.a0;
}

TEST_P(PolyProperty, EverySlotIsARootOfItsClass) {
  const ClassCase& c = GetParam();
  std::mt19937_64 rng(20240601);
  for (int n = 0; n < kCubicsPerClass && !HasFailure(); ++n) {
    const Generated g = c.make(rng);
    SCOPED_TRACE(Describe(n, g));
    const CubicPoly p = SolveAndCheck(g, c.has_roots, rng);
    CheckClass(c.expect, p, g, LargestRoot(p));
  }
}

// (t - t0)^2 (t + 2 t0) stored with rounded coefficients: the discriminant
// is rounding noise around 0, so every class occurs, and in the
// three-real-roots class the computed K often lies just beyond [-1, 1].
// No root may get lost.
TEST(PolyNearDoubleRoot, KeepsEveryRoot) {
  InitNumericConstants();
  std::mt19937_64 rng(19700101);
  for (int n = 0; n < kCubicsPerClass && !testing::Test::HasFailure(); ++n) {
    const double a3 = Leading(rng), t0 = Sign(rng) * Uniform(rng, 5, 50);
    const Generated g = FromRealRoots(a3, t0, t0, -2 * t0);
    SCOPED_TRACE(Describe(n, {a3, 0, g.a1, g.a0, {}, 0}));
    SolveAndCheck({a3, 0, g.a1, g.a0, {}, 0}, true, rng);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RootClasses, PolyProperty,
    testing::Values(ClassCase{"ReducedOneReal", Expect::kOneRealAndPair, true, ReducedOneReal},
                    ClassCase{"ReducedThreeReal", Expect::kThreeReal, true, ReducedThreeReal},
                    ClassCase{"ReducedDoubleRoot", Expect::kDoubleRoot, true, ReducedDoubleRoot},
                    ClassCase{"DepressedOneReal", Expect::kOneRealAndPair, true, DepressedOneReal},
                    ClassCase{"DepressedThreeReal", Expect::kThreeReal, true, DepressedThreeReal},
                    ClassCase{"DepressedDoubleRoot", Expect::kDoubleRoot, true,
                              DepressedDoubleRoot},
                    ClassCase{"QuadraticPair", Expect::kQuadraticPair, true, QuadraticPair},
                    ClassCase{"QuadraticReal", Expect::kQuadraticReal, true, QuadraticReal},
                    ClassCase{"QuadraticDouble", Expect::kQuadraticReal, true, QuadraticDouble},
                    ClassCase{"Linear", Expect::kAllSame, true, Linear},
                    ClassCase{"NoEquation", Expect::kAllSame, false, NoEquation}),
    [](const testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace velmora
