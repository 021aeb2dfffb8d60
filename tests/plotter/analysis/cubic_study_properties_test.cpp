// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of the study of a cubic over seeded random cubics, each
// against an exact oracle: S and T of F(M v) are det(M)^4 and det(M)^6 times
// those of F, and of a x^3 + b y^3 + c z^3 + 6 m x y z they are
// m abc - m^4 and (abc)^2 - 20 m^3 abc - 8 m^6; y^2 = x^3 + a x + b has
// j = 1728 * 4a^3 / (4a^3 + 27b^2), is its own Weierstrass form and has two
// components exactly when 4a^3 + 27b^2 < 0, whatever real change of
// coordinates it is seen through; every smooth cubic has three real flexes,
// which lie on the curve and its Hessian exactly and on one line; a
// singular point built with a kind is found with that kind, and a change of
// coordinates carries the singular points to those of the image; the real
// points at infinity are the real roots of the cubic part.
#include <flint/fmpz_poly.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plotter/analysis/cubic_invariants.h"
#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/equation_parser.h"
#include "plotter/analysis/plane_form.h"
#include "plotter/analysis/weierstrass_change.h"
#include "support/exact_curve.h"

namespace velmora::plotter {

namespace {

using plane::Form;

const ExactRegion kRegion{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};

Fraction FractionOfInts(long p, long q) {
  Fraction f;
  fmpq_set_si(f.p, p, static_cast<ulong>(q));
  return f;
}

// A small random rational, zero about one time in `zero_odds`.
Fraction RandomFraction(std::mt19937& random, int zero_odds = 0) {
  if (zero_odds > 0 && random() % zero_odds == 0) return Fraction();
  const long p = static_cast<long>(random() % 19) - 9;
  const long q = static_cast<long>(random() % 4) + 1;
  return FractionOfInts(p, q);
}

Form Monomial(const Fraction& c, int i, int j, int k) {
  Form f;
  const ulong e[3] = {static_cast<ulong>(i), static_cast<ulong>(j), static_cast<ulong>(k)};
  fmpq_mpoly_set_coeff_fmpq_ui(f.p, c.p, e, plane::Ring());
  return f;
}

// A random ternary cubic with every term of degree 3.
Form RandomCubic(std::mt19937& random, int zero_odds = 0) {
  Form f;
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; i + j <= 3; ++j) {
      f = plane::Sum(f, Monomial(RandomFraction(random, zero_odds), i, j, 3 - i - j));
    }
  }
  return f;
}

Fraction Determinant(const plane::Matrix& m) {
  Fraction d, t;
  for (int c = 0; c < 3; ++c) {
    Fraction plus, minus;
    fmpq_mul(plus.p, m[0][c].p, m[1][(c + 1) % 3].p);
    fmpq_mul(plus.p, plus.p, m[2][(c + 2) % 3].p);
    fmpq_mul(minus.p, m[0][c].p, m[1][(c + 2) % 3].p);
    fmpq_mul(minus.p, minus.p, m[2][(c + 1) % 3].p);
    fmpq_add(d.p, d.p, plus.p);
    fmpq_sub(d.p, d.p, minus.p);
  }
  return d;
}

plane::Matrix RandomInvertible(std::mt19937& random) {
  for (;;) {
    plane::Matrix m;
    for (auto& row : m) {
      for (Fraction& entry : row) entry = RandomFraction(random, 3);
    }
    if (!fmpq_is_zero(Determinant(m).p)) return m;
  }
}

Fraction Power(const Fraction& x, int n) {
  Fraction r = FractionOfInts(1, 1);
  for (int i = 0; i < n; ++i) fmpq_mul(r.p, r.p, x.p);
  return r;
}

Fraction Times(const Fraction& a, const Fraction& b) {
  Fraction r;
  fmpq_mul(r.p, a.p, b.p);
  return r;
}

bool Equal(const Fraction& a, const Fraction& b) { return fmpq_equal(a.p, b.p) != 0; }

// The equation f(x, y) = F(x, y, 1) of a cubic form.
ExactCubic EquationOf(const Form& f) {
  ExactCubic cubic;
  for (int k = 0; k < kCoefficientCount; ++k) {
    cubic.coefficients[k] =
        plane::Coefficient(f, kCoefficientPowers[k][0], kCoefficientPowers[k][1]);
  }
  return cubic;
}

// F(x, y, 1) keeps degree 3: Z does not divide F.
bool KeepsDegree(const Form& f) {
  return plane::TotalDegree(plane::FormOfEquation(EquationOf(f))) == 3;
}

CubicStudy Studied(const Form& f) {
  CubicStudy study;
  std::string error;
  EXPECT_TRUE(StudyCubic(EquationOf(f), kRegion, study, error)) << error;
  return study;
}

// y^2 z - x^3 - a x z^2 - b z^3.
Form WeierstrassForm(const Fraction& a, const Fraction& b) {
  Fraction minus_a, minus_b;
  fmpq_neg(minus_a.p, a.p);
  fmpq_neg(minus_b.p, b.p);
  Form f =
      plane::Sum(Monomial(FractionOfInts(1, 1), 0, 2, 1), Monomial(FractionOfInts(-1, 1), 3, 0, 0));
  return plane::Sum(f, plane::Sum(Monomial(minus_a, 1, 0, 2), Monomial(minus_b, 0, 0, 3)));
}

TEST(CubicInvariantProperties, ScaleWithTheDeterminantOfAChange) {
  std::mt19937 random(20261225);
  for (int n = 0; n < exact_test::CaseCount(40); ++n) {
    const Form f = RandomCubic(random, 3);
    if (plane::TotalDegree(f) != 3) continue;
    const plane::Matrix m = RandomInvertible(random);
    const CubicInvariants before = InvariantsOf(f), after = InvariantsOf(plane::Transformed(f, m));
    const Fraction det = Determinant(m);
    EXPECT_TRUE(Equal(after.s, Times(Power(det, 4), before.s))) << plane::Text(f, true);
    EXPECT_TRUE(Equal(after.t, Times(Power(det, 6), before.t))) << plane::Text(f, true);
    // F multiplied by lambda: S by lambda^4, T by lambda^6.
    const Fraction lambda = FractionOfInts(static_cast<long>(random() % 7) + 2, 3);
    const CubicInvariants scaled = InvariantsOf(plane::Scaled(f, lambda.p));
    EXPECT_TRUE(Equal(scaled.s, Times(Power(lambda, 4), before.s)));
    EXPECT_TRUE(Equal(scaled.t, Times(Power(lambda, 6), before.t)));
  }
}

// a x^3 + b y^3 + c z^3 + 6m x y z is, by the scaling of each coordinate
// to 1 / cube root of its coefficient (det^3 = 1 / abc), the Hesse cubic of
// m' = m / cube root(abc): S = m abc - m^4, T = (abc)^2 - 20 m^3 abc - 8 m^6,
// and (for abc = 1) a discriminant (1 + 8m^3)^3.
TEST(CubicInvariantProperties, OfTheDiagonalCubicsAreSalmons) {
  std::mt19937 random(7);
  for (int n = 0; n < exact_test::CaseCount(30); ++n) {
    const Fraction m = RandomFraction(random), a = RandomFraction(random, 4),
                   b = RandomFraction(random, 4);
    // c = 1 / (a b) every other time: the Hesse cubics up to scaling.
    Fraction c = RandomFraction(random, 4);
    const bool hesse = n % 2 == 0 && !fmpq_is_zero(a.p) && !fmpq_is_zero(b.p);
    if (hesse) fmpq_inv(c.p, Times(a, b).p);
    Fraction six_m;
    fmpq_mul_si(six_m.p, m.p, 6);
    const Form f = plane::Sum(plane::Sum(Monomial(a, 3, 0, 0), Monomial(b, 0, 3, 0)),
                              plane::Sum(Monomial(c, 0, 0, 3), Monomial(six_m, 1, 1, 1)));
    if (plane::TotalDegree(f) != 3) continue;
    const CubicInvariants v = InvariantsOf(f);
    const Fraction abc = Times(Times(a, b), c);
    Fraction s = Times(m, abc), t = Times(abc, abc), term = Times(Power(m, 3), abc);
    fmpq_sub(s.p, s.p, Power(m, 4).p);
    fmpq_mul_si(term.p, term.p, 20);
    fmpq_sub(t.p, t.p, term.p);
    term = Power(m, 6);
    fmpq_mul_si(term.p, term.p, 8);
    fmpq_sub(t.p, t.p, term.p);
    EXPECT_TRUE(Equal(v.s, s)) << plane::Text(f, true);
    EXPECT_TRUE(Equal(v.t, t)) << plane::Text(f, true);
    if (hesse) {
      Fraction d = Power(m, 3);
      fmpq_mul_si(d.p, d.p, 8);
      fmpq_add(d.p, d.p, FractionOfInts(1, 1).p);
      EXPECT_TRUE(Equal(v.discriminant, Power(d, 3))) << plane::Text(f, true);
      EXPECT_EQ(v.smooth, !fmpq_is_zero(d.p));
    }
  }
}

TEST(CubicStudyProperties, WeierstrassCubicsKeepTheirFactsThroughAChange) {
  std::mt19937 random(1728);
  for (int n = 0; n < exact_test::CaseCount(12); ++n) {
    const Fraction a = RandomFraction(random, 4), b = RandomFraction(random, 4);
    // 4a^3 + 27b^2.
    Fraction delta = Power(a, 3), b2 = Power(b, 2);
    fmpq_mul_si(delta.p, delta.p, 4);
    fmpq_mul_si(b2.p, b2.p, 27);
    fmpq_add(delta.p, delta.p, b2.p);
    if (fmpq_is_zero(delta.p)) continue;
    Fraction j = Power(a, 3);
    fmpq_mul_si(j.p, j.p, 1728 * 4);
    fmpq_div(j.p, j.p, delta.p);
    const Form w = WeierstrassForm(a, b);
    const CubicInvariants own = InvariantsOf(w);
    EXPECT_TRUE(Equal(own.weierstrass_a, a) && Equal(own.weierstrass_b, b));
    const int components = fmpq_sgn(delta.p) < 0 ? 2 : 1;
    const Form seen = plane::Transformed(w, RandomInvertible(random));
    if (!KeepsDegree(seen)) continue;
    const CubicStudy study = Studied(seen);
    ASSERT_EQ(study.kind, "smooth") << plane::Text(seen, true);
    EXPECT_EQ(study.real_components, components) << plane::Text(seen, true);
    EXPECT_TRUE(Equal(study.invariants.j, j)) << plane::Text(seen, true);
    EXPECT_EQ(study.flexes.size(), 3u);
    EXPECT_EQ(study.complex_flexes, 6);
  }
}

TEST(CubicStudyProperties, SmoothCubicsHaveThreeRealFlexesOnTheCurveTheHessianAndALine) {
  std::mt19937 random(33);
  int smooth = 0;
  for (int n = 0; n < exact_test::CaseCount(12); ++n) {
    const Form f = RandomCubic(random);
    if (plane::TotalDegree(f) != 3 || !InvariantsOf(f).smooth) continue;
    const Form hessian = plane::Hessian(f);
    plane::Intersection flexes;
    std::string error;
    ASSERT_TRUE(plane::Intersect(f, hessian, flexes, error)) << error;
    EXPECT_EQ(flexes.distinct, 9) << plane::Text(f, true);
    ASSERT_EQ(flexes.real.size(), 3u) << plane::Text(f, true);
    for (const plane::Point& p : flexes.real) {
      EXPECT_TRUE(IsZero(plane::ValueAt(f, p)));
      EXPECT_TRUE(IsZero(plane::ValueAt(hessian, p)));
    }
    const CubicStudy study = Studied(f);
    ASSERT_TRUE(study.has_flex_line);
    const StudyLine& l = study.flex_line;
    for (const StudyFlex& flex : study.flexes) {
      const double scale = std::fabs(l.a) + std::fabs(l.b) + std::fabs(l.c);
      const double x = flex.point.x, y = flex.point.y;
      const double off = flex.point.at_infinity ? l.a * x + l.b * y : l.a * x + l.b * y + l.c;
      const double size = flex.point.at_infinity ? 1 : 1 + std::fabs(x) + std::fabs(y);
      EXPECT_LE(std::fabs(off), 1e-9 * scale * size) << plane::Text(f, true);
    }
    ++smooth;
  }
  EXPECT_GT(smooth, 0);
}

// f at a vector of doubles, and the sum of its terms' sizes there.
double ValueNear(const Form& f, const std::array<double, 3>& v, double& size) {
  double sum = 0;
  size = 0;
  Fraction c;
  ulong e[3];
  for (slong i = 0; i < fmpq_mpoly_length(f.p, plane::Ring()); ++i) {
    fmpq_mpoly_get_term_coeff_fmpq(c.p, f.p, i, plane::Ring());
    fmpq_mpoly_get_term_exp_ui(e, f.p, i, plane::Ring());
    const double term = fmpq_get_d(c.p) * std::pow(v[0], double(e[0])) *
                        std::pow(v[1], double(e[1])) * std::pow(v[2], double(e[2]));
    sum += term;
    size += std::fabs(term);
  }
  return sum;
}

TEST(CubicStudyProperties, TheWeierstrassChangeTakesTheCurveToItsForm) {
  std::mt19937 random(5150);
  int changed = 0;
  for (int n = 0; n < exact_test::CaseCount(12); ++n) {
    const Form f = RandomCubic(random);
    if (plane::TotalDegree(f) != 3 || !InvariantsOf(f).smooth || !KeepsDegree(f)) continue;
    const CubicStudy study = Studied(f);
    ASSERT_TRUE(study.has_weierstrass_change) << plane::Text(f, true);
    const auto& m = study.weierstrass_change;
    const Form w = WeierstrassForm(study.invariants.weierstrass_a, study.invariants.weierstrass_b);
    // F(M v) = kappa W(v) at random v: kappa from one, the others checked.
    std::uniform_real_distribution<double> coordinate(-2, 2);
    double kappa = 0;
    for (int k = 0; k < 6; ++k) {
      const std::array<double, 3> v{coordinate(random), coordinate(random), coordinate(random)};
      std::array<double, 3> mv{};
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) mv[i] += m[i][j] * v[j];
      }
      double size_f = 0, size_w = 0;
      const double at_f = ValueNear(f, mv, size_f), at_w = ValueNear(w, v, size_w);
      if (k == 0) {
        ASSERT_GT(std::fabs(at_w), 1e-3 * size_w);
        kappa = at_f / at_w;
        continue;
      }
      EXPECT_NEAR(at_f, kappa * at_w, 1e-8 * (size_f + std::fabs(kappa) * size_w))
          << plane::Text(f, true);
    }
    ++changed;
  }
  EXPECT_GT(changed, 0);
}

// A cubic with a singular point of a chosen kind at (p, q): z Q(u, v) +
// C(u, v) with u = x - p z, v = y - q z, Q indefinite for a node, definite
// for an isolated point, a square L^2 with C not 0 along L for a cusp.
struct BuiltSingular {
  Form f;
  const char* kind;
  Fraction p, q;
};

BuiltSingular RandomSingularCubic(std::mt19937& random) {
  BuiltSingular built;
  built.p = RandomFraction(random);
  built.q = RandomFraction(random);
  Fraction minus_p, minus_q;
  fmpq_neg(minus_p.p, built.p.p);
  fmpq_neg(minus_q.p, built.q.p);
  const Form z = plane::VariableForm(plane::kZ);
  const Form u = plane::Sum(plane::VariableForm(plane::kX), plane::Scaled(z, minus_p.p));
  const Form v = plane::Sum(plane::VariableForm(plane::kY), plane::Scaled(z, minus_q.p));
  const int choice = static_cast<int>(random() % 3);
  Form quadratic;
  // The direction (-beta, alpha) along which a cusp's square vanishes.
  Fraction alpha = FractionOfInts(static_cast<long>(random() % 5) + 1, 1);
  Fraction beta = RandomFraction(random);
  if (choice == 0) {
    built.kind = "node";
    // u^2 - k v^2 + c u v with k > 0: discriminant c^2 + 4k > 0.
    quadratic =
        plane::Sum(plane::Product(u, u),
                   plane::ScaledBy(plane::Product(v, v), -(static_cast<long>(random() % 4) + 1)));
    quadratic =
        plane::Sum(quadratic, plane::Scaled(plane::Product(u, v), RandomFraction(random).p));
  } else if (choice == 1) {
    built.kind = "isolated";
    // u^2 + u v + k v^2 with k >= 1: discriminant 1 - 4k < 0.
    quadratic =
        plane::Sum(plane::Sum(plane::Product(u, u), plane::Product(u, v)),
                   plane::ScaledBy(plane::Product(v, v), static_cast<long>(random() % 4) + 1));
  } else {
    built.kind = "cusp";
    const Form l = plane::Sum(plane::Scaled(u, alpha.p), plane::Scaled(v, beta.p));
    quadratic = plane::Product(l, l);
  }
  Form cubic;
  Form terms[4] = {plane::Product(u, plane::Product(u, u)), plane::Product(u, plane::Product(u, v)),
                   plane::Product(u, plane::Product(v, v)),
                   plane::Product(v, plane::Product(v, v))};
  for (;;) {
    cubic = Form();
    for (const Form& t : terms)
      cubic = plane::Sum(cubic, plane::Scaled(t, RandomFraction(random).p));
    // C(-beta, alpha) != 0 keeps the cusp a cusp (a zero there is a
    // tacnode); every C will do for the others.
    Fraction value;
    Fraction minus_beta;
    fmpq_neg(minus_beta.p, beta.p);
    Fraction zero;
    fmpq* at[3] = {minus_beta.p, alpha.p, zero.p};
    // At z = 0, u = x and v = y.
    fmpq_mpoly_evaluate_all_fmpq(value.p, cubic.p, at, plane::Ring());
    if (!plane::IsZero(cubic) && (choice != 2 || !fmpq_is_zero(value.p))) break;
  }
  built.f = plane::Sum(plane::Product(z, quadratic), cubic);
  return built;
}

TEST(CubicStudyProperties, FindBuiltSingularPointsWithTheirKindThroughAChange) {
  std::mt19937 random(4242);
  for (int n = 0; n < exact_test::CaseCount(24); ++n) {
    const BuiltSingular built = RandomSingularCubic(random);
    const CubicStudy study = Studied(built.f);
    const double p = fmpq_get_d(built.p.p), q = fmpq_get_d(built.q.p);
    const auto has = [&](const CubicStudy& s, const std::array<double, 3>& at) {
      return std::any_of(
          s.singular_points.begin(), s.singular_points.end(), [&](const StudySingularPoint& sp) {
            if (sp.kind != built.kind) return false;
            // The same projective point: the cross product is 0.
            const std::array<double, 3> v = sp.point.at_infinity
                                                ? std::array<double, 3>{sp.point.x, sp.point.y, 0}
                                                : std::array<double, 3>{sp.point.x, sp.point.y, 1};
            const double scale = (std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2])) *
                                 (std::fabs(at[0]) + std::fabs(at[1]) + std::fabs(at[2]));
            return std::fabs(v[0] * at[1] - v[1] * at[0]) <= 1e-9 * scale &&
                   std::fabs(v[1] * at[2] - v[2] * at[1]) <= 1e-9 * scale &&
                   std::fabs(v[0] * at[2] - v[2] * at[0]) <= 1e-9 * scale;
          });
    };
    EXPECT_TRUE(has(study, {p, q, 1})) << built.kind << " " << plane::Text(built.f, true);
    // Through F(M v) the point goes to M^-1 (p, q, 1): solve M w = (p, q, 1).
    const plane::Matrix m = RandomInvertible(random);
    const Form seen = plane::Transformed(built.f, m);
    if (!KeepsDegree(seen)) continue;
    const CubicStudy image = Studied(seen);
    EXPECT_EQ(image.kind, study.kind) << plane::Text(seen, true);
    EXPECT_EQ(image.flexes.size(), study.flexes.size()) << plane::Text(seen, true);
    // Cramer's rule in doubles for the preimage.
    double md[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) md[i][j] = fmpq_get_d(m[i][j].p);
    }
    const double rhs[3] = {p, q, 1};
    const auto det3 = [](const double a[3][3]) {
      return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
             a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
             a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    std::array<double, 3> w;
    for (int c = 0; c < 3; ++c) {
      double mc[3][3];
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) mc[i][j] = j == c ? rhs[i] : md[i][j];
      }
      w[c] = det3(mc) / det3(md);
    }
    EXPECT_TRUE(has(image, w)) << built.kind << " " << plane::Text(seen, true);
  }
}

// A real projective change keeps what a curve is: its kind, how its line
// meets its conic, its real lines and its real singular points with their
// kinds (over the whole plane), and its real flexes.
TEST(CubicStudyProperties, AChangeOfCoordinatesKeepsTheKindOfEveryCurve) {
  const char* const curves[] = {
      "y^2 = x^3 - x",     "x^3 + y^3 - 3xy", "y^2 = x^2 (x - 1)",      "y = x^3",
      "y (x^2 + y^2 - 1)", "(y - x^2) y",     "(y - 2)(x^2 + y^2 - 1)", "x y (x + y - 1)",
      "x^2 y - y^3",       "x (x^2 + y^2)",   "x^3 + y^3 + 1 - 3xy",    "x^3 - 2y^3",
      "(x - y)^2 (x + y)", "(x - y)^3",       "y (x^2 + y^2 + 1)"};
  std::mt19937 random(606);
  for (const char* equation : curves) {
    ExactCubic cubic;
    EquationError parse_error;
    ASSERT_TRUE(ParseEquation(equation, cubic, parse_error)) << equation;
    const Form f = plane::FormOfEquation(cubic);
    const CubicStudy before = Studied(f);
    for (int n = 0; n < exact_test::CaseCount(3); ++n) {
      const Form seen = plane::Transformed(f, RandomInvertible(random));
      if (!KeepsDegree(seen)) continue;
      const CubicStudy after = Studied(seen);
      const std::string what = std::string(equation) + " seen as " + plane::Text(seen);
      EXPECT_EQ(after.kind, before.kind) << what;
      EXPECT_EQ(after.line_meets_conic, before.line_meets_conic) << what;
      EXPECT_EQ(after.real_lines.size(), before.real_lines.size()) << what;
      EXPECT_EQ(after.singular_line_multiplicity, before.singular_line_multiplicity) << what;
      EXPECT_EQ(after.flexes.size(), before.flexes.size()) << what;
      std::vector<std::string> kinds_before, kinds_after;
      for (const StudySingularPoint& p : before.singular_points)
        kinds_before.push_back(p.kind + p.triple_kind);
      for (const StudySingularPoint& p : after.singular_points)
        kinds_after.push_back(p.kind + p.triple_kind);
      std::sort(kinds_before.begin(), kinds_before.end());
      std::sort(kinds_after.begin(), kinds_after.end());
      EXPECT_EQ(kinds_after, kinds_before) << what;
      EXPECT_EQ(after.complex_singular_points, before.complex_singular_points) << what;
    }
  }
}

TEST(CubicStudyProperties, PointsAtInfinityAreTheRealRootsOfTheCubicPart) {
  std::mt19937 random(99);
  for (int n = 0; n < exact_test::CaseCount(40); ++n) {
    const Form f = RandomCubic(random, 3);
    if (plane::TotalDegree(f) != 3) continue;
    // The cubic part c(t, 1) = sum of the x^i y^(3-i) coefficients t^i.
    fmpz_poly_t part, derivative, common;
    fmpz_poly_init(part);
    fmpz_poly_init(derivative);
    fmpz_poly_init(common);
    std::vector<Fraction> c(4);
    for (int i = 0; i <= 3; ++i) c[i] = FractionOfInts(0, 1);
    for (int i = 0; i <= 3; ++i) {
      c[i] = plane::Coefficient(f, i, 3 - i);
    }
    // Clear denominators: every coefficient has a denominator below 5, so
    // 12^3 covers them.
    for (int i = 0; i <= 3; ++i) {
      Fraction scaled;
      fmpq_mul_si(scaled.p, c[i].p, 1728);
      fmpz_poly_set_coeff_fmpz(part, i, fmpq_numref(scaled.p));
    }
    const bool none = fmpz_poly_is_zero(part);
    int expected = 0;
    if (!none) {
      fmpz_poly_derivative(derivative, part);
      fmpz_poly_gcd(common, part, derivative);
      fmpz_poly_div(part, part, common);
      expected =
          static_cast<int>(fmpz_poly_num_real_roots_sturm(part)) + (fmpq_is_zero(c[3].p) ? 1 : 0);
    }
    fmpz_poly_clear(part);
    fmpz_poly_clear(derivative);
    fmpz_poly_clear(common);
    if (none) continue;
    const CubicStudy study = Studied(f);
    EXPECT_EQ(static_cast<int>(study.at_infinity.size()), expected) << plane::Text(f, true);
  }
}

}  // namespace

}  // namespace velmora::plotter
