// SPDX-License-Identifier: GPL-3.0-or-later
// The exact analysis of a cubic, all in FLINT: the polynomial in x and y
// (fmpq_mpoly) gives the shears, derivatives, discriminants and the greatest
// common divisor that finds a double line; the one-variable polynomials whose
// roots matter (discriminants and leading coefficients) are factored over
// the integers; each irreducible factor m is then studied once, in the number
// field Q[a]/(m) (number_field.h), and its real roots are isolated once and
// every sign at them decided exactly (real_root.h).
#include "plotter/analysis/curve_facts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <stdexcept>

#include "plotter/analysis/number_field.h"
#include "plotter/analysis/plane_polynomial.h"
#include "plotter/analysis/real_root.h"

namespace velmora::plotter {

namespace {

// The variables of PlaneVariables().
constexpr slong kX = 0, kY = 1;

// The shears x -> x - t y tried in turn until no two singular points share
// their first coordinate; a cubic has at most three singular points off a
// double line, so at most three values of t can fail.
constexpr int kShears[] = {0, 1, -1, 2, -2, 3, -3, 5, -5, 7};

// The most digits the ten coefficients may have in all, numerators and
// denominators together: within it the analysis takes well under a second
// (bench/analysis_bench), beyond it the time grows with their square.
constexpr std::size_t kMostDigits = 24000;

// The decimal digits of |n| (1 for 0).
std::size_t DecimalDigits(const fmpz_t n) {
  // FLINT's count is exact or one too many.
  std::size_t digits = fmpz_sizeinbase(n, 10);
  fmpz_t power;
  fmpz_init(power);
  fmpz_set_ui(power, 10);
  fmpz_pow_ui(power, power, digits - 1);
  if (digits > 1 && fmpz_cmpabs(n, power) < 0) --digits;
  fmpz_clear(power);
  return digits;
}

std::size_t DigitsOf(const ExactCubic& cubic) {
  std::size_t digits = 0;
  for (const Fraction& c : cubic.coefficients) {
    digits += DecimalDigits(fmpq_numref(c.p)) + DecimalDigits(fmpq_denref(c.p));
  }
  return digits;
}

// FLINT's greatest common divisor, composition and discriminant return 0
// when they decline, which FLINT leaves possible but the small exponents of
// a cubic give no reason for; should one decline, the analysis stops and
// says what could not be computed.
void Require(int done, const char* what) {
  if (!done) throw std::runtime_error(std::string("FLINT could not compute ") + what);
}

// An irreducible factor with at least one real root, its number field and
// its real roots.
struct RootFactor {
  NumberField k;
  std::vector<RealRoot> roots;
};

PlanePolynomial PolynomialOf(const ExactCubic& cubic) {
  PlanePolynomial f;
  for (int k = 0; k < kCoefficientCount; ++k) {
    const ulong powers[2] = {ulong(kCoefficientPowers[k][0]), ulong(kCoefficientPowers[k][1])};
    fmpq_mpoly_set_coeff_fmpq_ui(f.get(), cubic.coefficients[k].p, powers, PlaneVariables());
  }
  return f;
}

// The coefficient of x^i y^j of f.
Fraction CoefficientOf(const PlanePolynomial& f, int i, int j) {
  const ulong powers[2] = {ulong(i), ulong(j)};
  Fraction c;
  fmpq_mpoly_get_coeff_fmpq_ui(c.p, f.get(), powers, PlaneVariables());
  return c;
}

// The derivative of f by the variable, `times` times over.
PlanePolynomial Derived(const PlanePolynomial& f, slong variable, int times = 1) {
  PlanePolynomial d = f;
  for (int i = 0; i < times; ++i) {
    fmpq_mpoly_derivative(d.get(), d.get(), variable, PlaneVariables());
  }
  return d;
}

// f(x - t y, y).
PlanePolynomial Sheared(const PlanePolynomial& f, int t) {
  PlanePolynomial u, v, ty, sheared;
  fmpq_mpoly_gen(u.get(), kX, PlaneVariables());
  fmpq_mpoly_gen(v.get(), kY, PlaneVariables());
  fmpq_mpoly_scalar_mul_si(ty.get(), v.get(), t, PlaneVariables());
  fmpq_mpoly_sub(u.get(), u.get(), ty.get(), PlaneVariables());
  fmpq_mpoly_struct* const images[2] = {u.get(), v.get()};
  Require(fmpq_mpoly_compose_fmpq_mpoly(sheared.get(), f.get(), images, PlaneVariables(),
                                        PlaneVariables()),
          "a shear of the curve");
  return sheared;
}

// The monic greatest common divisor (0 when both are 0).
PlanePolynomial CommonDivisor(const PlanePolynomial& a, const PlanePolynomial& b) {
  PlanePolynomial g;
  Require(fmpq_mpoly_gcd(g.get(), a.get(), b.get(), PlaneVariables()), "a greatest common divisor");
  return g;
}

// f as a polynomial in `second` whose coefficients are polynomials in `first`.
QPolyPoly InSecond(const PlanePolynomial& f, slong first, slong second) {
  QPolyPoly poly(std::size_t(
      std::max<slong>(fmpq_mpoly_degree_si(f.get(), second, PlaneVariables()), -1) + 1));
  Fraction c;
  ulong powers[2];
  for (slong i = 0; i < fmpq_mpoly_length(f.get(), PlaneVariables()); ++i) {
    fmpq_mpoly_get_term_exp_ui(powers, f.get(), i, PlaneVariables());
    fmpq_mpoly_get_term_coeff_fmpq(c.p, f.get(), i, PlaneVariables());
    fmpq_poly_set_coeff_fmpq(poly[powers[second]].p, slong(powers[first]), c.p);
  }
  Trim(poly);
  return poly;
}

// p, a polynomial in the variable alone, as a QPoly.
QPoly UnivariateOf(const PlanePolynomial& p, slong variable) {
  const QPolyPoly in_other = InSecond(p, variable, 1 - variable);
  return in_other.empty() ? QPoly() : in_other[0];
}

// The distinct irreducible factors with real roots of the nonzero polynomials.
std::vector<RootFactor> FactorsWithRealRoots(const std::vector<QPoly>& polys) {
  std::vector<RootFactor> factors;
  for (const QPoly& q : polys) {
    if (IsZero(q)) continue;
    for (const IrreducibleFactor& factor : IrreducibleFactors(q)) {
      const ZPoly& m = factor.m;
      const bool known = std::any_of(factors.begin(), factors.end(), [&](const RootFactor& f) {
        return fmpz_poly_equal(f.roots.front().m.p, m.p);
      });
      if (known) continue;
      std::vector<RealRoot> roots = RealRootsOf(m.p);
      if (roots.empty()) continue;
      factors.push_back({FieldOf(m.p), std::move(roots)});
    }
  }
  return factors;
}

// The polynomials whose roots are the critical values of the first
// variable: the leading coefficient and the discriminant in the second (for
// a polynomial free of the second variable, the polynomial itself).
std::vector<QPoly> CriticalPolynomials(const PlanePolynomial& f, slong first, slong second) {
  const slong degree = fmpq_mpoly_degree_si(f.get(), second, PlaneVariables());
  if (degree <= 0) return {UnivariateOf(f, first)};
  PlanePolynomial lead, discriminant;
  const slong variables[1] = {second};
  const ulong powers[1] = {ulong(degree)};
  fmpq_mpoly_get_coeff_vars_ui(lead.get(), f.get(), variables, powers, 1, PlaneVariables());
  Require(fmpq_mpoly_discriminant(discriminant.get(), f.get(), second, PlaneVariables()),
          "a discriminant");
  return {UnivariateOf(lead, first), UnivariateOf(discriminant, first)};
}

// A polynomial of degree at most 2 over Q(a) with the same roots as g, each
// once: a square (t - r)^2 becomes t - r.
QPolyPoly DistinctRoots(const NumberField& k, const QPolyPoly& g) {
  if (Degree(g) != 2) return g;
  const QPolyPoly h = Gcd(k, g, Derivative(k, g));
  return Degree(h) == 1 ? h : g;
}

// lo <= root <= hi, exactly.
bool RootInRange(RealRoot& root, const Fraction& lo, const Fraction& hi) {
  return CompareWith(root, lo.p) >= 0 && CompareWith(root, hi.p) <= 0;
}

// The critical lines first = s of f for s in [lo, hi]: the real roots of its
// critical polynomials, each with the points where f, a polynomial in
// `second` over Q[s], has a multiple root on it.
std::vector<CriticalLine> CriticalLines(const PlanePolynomial& f, slong first, slong second,
                                        const Fraction& lo, const Fraction& hi) {
  std::vector<CriticalLine> lines;
  const QPolyPoly in_second = InSecond(f, first, second);
  for (RootFactor& factor : FactorsWithRealRoots(CriticalPolynomials(f, first, second))) {
    const NumberField& k = factor.k;
    const QPolyPoly on_line = InField(k, in_second);
    // The multiple roots in t: the distinct roots of gcd(f, f').
    QPolyPoly g;
    if (!on_line.empty()) g = DistinctRoots(k, Gcd(k, on_line, Derivative(k, on_line)));
    for (RealRoot& root : factor.roots) {
      if (!RootInRange(root, lo, hi)) continue;
      CriticalLine line;
      line.value = ValueAt(k, root, GeneratorPoly());
      line.whole_line = on_line.empty();
      if (Degree(g) == 1) {
        line.touching.push_back(0.0 - ValueAt(k, root, g[0]));
      } else if (Degree(g) == 2) {
        // t^2 + p t + q with two distinct roots: real when p^2 - 4q > 0.
        const QPoly discriminant =
            Subtract(k, Multiply(k, g[1], g[1]), Multiply(k, ConstantPoly(4), g[0]));
        if (SignAt(k, root, discriminant) > 0) {
          const double p = ValueAt(k, root, g[1]);
          const double square_root = std::sqrt(ValueAt(k, root, discriminant));
          line.touching.push_back((-p - square_root) / 2);
          line.touching.push_back((-p + square_root) / 2);
        }
      }
      lines.push_back(line);
    }
  }
  std::sort(lines.begin(), lines.end(),
            [](const CriticalLine& a, const CriticalLine& b) { return a.value < b.value; });
  return lines;
}

// The derivatives of f that tell the kinds of its singular points: those
// of second order, polynomials in x and y, and those of third order, which
// are constants for a cubic; mixed ones as f_xy = d/dx d/dy f.
struct HigherDerivatives {
  QPolyPoly fxx, fxy, fyy;
  QPoly fxxx, fxxy, fxyy, fyyy;
};

HigherDerivatives HigherDerivativesOf(const PlanePolynomial& f) {
  const auto second = [&](int in_x, int in_y) {
    return InSecond(Derived(Derived(f, kX, in_x), kY, in_y), kX, kY);
  };
  const auto third = [&](int in_x, int in_y) {
    return ConstantPoly(CoefficientOf(Derived(Derived(f, kX, in_x), kY, in_y), 0, 0));
  };
  return {second(2, 0), second(1, 1), second(0, 2), third(3, 0),
          third(2, 1),  third(1, 2),  third(0, 3)};
}

// The kind of the singular point (x0, y0), exact in Q(a), of a curve
// without a double line. Near it f is q + c, the quadratic part q (half the
// Hessian form) and the cubic part c. All of q zero: a triple point. Else
// the sign of the Hessian's determinant: negative for two real tangents (a
// node), positive for none (an isolated point). At zero q is a multiple of
// L^2 for a line L with zero direction d: if c(d) != 0 the point is a cusp;
// if c(d) = 0 then L divides c and f = L (L + Q) near it, the line L and a
// conic tangent to it, a tacnode (the conic cannot split, since a double
// line would be its other half).
SingularKind KindAt(const NumberField& k, RealRoot& root, const HigherDerivatives& d,
                    const QPoly& x0, const QPoly& y0) {
  const QPoly hxx = Evaluate(k, d.fxx, x0, y0);
  const QPoly hxy = Evaluate(k, d.fxy, x0, y0);
  const QPoly hyy = Evaluate(k, d.fyy, x0, y0);
  if (IsZero(hxx) && IsZero(hxy) && IsZero(hyy)) return SingularKind::Triple;
  const int sign = SignAt(k, root, Subtract(k, Multiply(k, hxx, hyy), Multiply(k, hxy, hxy)));
  if (sign < 0) return SingularKind::Node;
  if (sign > 0) return SingularKind::Isolated;
  // q(u, v) = hxx u^2 + 2 hxy u v + hyy v^2 is 0 along (-hxy, hxx), or
  // along (1, 0) when hxx (and with it hxy) is 0.
  const QPoly du = IsZero(hxx) ? ConstantPoly(1) : Subtract(k, QPoly(), hxy);
  const QPoly dv = IsZero(hxx) ? QPoly() : hxx;
  const auto term = [&](long factor, const QPoly& third, int power_of_du) {
    QPoly product = Multiply(k, ConstantPoly(factor), third);
    for (int i = 0; i < 3; ++i) product = Multiply(k, product, i < power_of_du ? du : dv);
    return product;
  };
  const QPoly along = Add(k, Add(k, term(1, d.fxxx, 3), term(3, d.fxxy, 2)),
                          Add(k, term(3, d.fxyy, 1), term(1, d.fyyy, 0)));
  return IsZero(along) ? SingularKind::Tacnode : SingularKind::Cusp;
}

// lo <= e <= hi at the root, exactly.
bool ElementInRange(const NumberField& k, RealRoot& root, const QPoly& e, const Fraction& lo,
                    const Fraction& hi) {
  return SignAt(k, root, Subtract(k, e, ConstantPoly(lo))) >= 0 &&
         SignAt(k, root, Subtract(k, e, ConstantPoly(hi))) <= 0;
}

// The singular points in the region of a curve without a double line.
// Under the shear u = x + t y (so x = u - t y) the first coordinates of the
// singular points are critical values of u; for each irreducible factor of
// those, the common roots of F, F_u and F_v in Q(a)[v] are the singular
// points above its roots. A common divisor of degree 2 means two singular
// points share u, and the next shear is tried; with degree 1 the point is
// (a - t v0, v0), exact in Q(a).
bool SingularPoints(const PlanePolynomial& f, const ExactRegion& region,
                    std::vector<SingularPoint>& points) {
  const HigherDerivatives derivatives = HigherDerivativesOf(f);
  for (int t : kShears) {
    const PlanePolynomial sheared = Sheared(f, t);
    const QPolyPoly F = InSecond(sheared, kX, kY);
    const QPolyPoly Fu = InSecond(Derived(sheared, kX), kX, kY);
    const QPolyPoly Fv = InSecond(Derived(sheared, kY), kX, kY);
    points.clear();
    // Free of v: parallel lines, which meet nowhere.
    if (Degree(F) <= 0) return true;
    bool separated = true;
    for (RootFactor& factor : FactorsWithRealRoots(CriticalPolynomials(sheared, kX, kY))) {
      const NumberField& k = factor.k;
      const QPolyPoly g =
          DistinctRoots(k, Gcd(k, InField(k, F), Gcd(k, InField(k, Fu), InField(k, Fv))));
      if (Degree(g) >= 2) {
        separated = false;
        break;
      }
      if (Degree(g) != 1) continue;
      const QPoly y0 = Subtract(k, QPoly(), g[0]);
      const QPoly x0 = Subtract(k, GeneratorPoly(), Multiply(k, ConstantPoly(t), y0));
      for (RealRoot& root : factor.roots) {
        if (!ElementInRange(k, root, x0, region.x_min, region.x_max) ||
            !ElementInRange(k, root, y0, region.y_min, region.y_max)) {
          continue;
        }
        points.push_back(
            {ValueAt(k, root, x0), ValueAt(k, root, y0), KindAt(k, root, derivatives, x0, y0)});
      }
    }
    if (!separated) continue;
    std::sort(points.begin(), points.end(), [](const SingularPoint& a, const SingularPoint& b) {
      return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return true;
  }
  return false;
}

// The double line of the curve, when it has one: the linear factor of
// gcd(f, f_x, f_y), which is g or g^2 when f = g^2 h or g^3; and f without
// its repeated factor, g h or g.
bool DoubleLine(const PlanePolynomial& f, PlanePolynomial& line, PlanePolynomial& reduced) {
  const PlanePolynomial common = CommonDivisor(f, CommonDivisor(Derived(f, kX), Derived(f, kY)));
  if (fmpq_mpoly_total_degree_si(common.get(), PlaneVariables()) <= 0) return false;
  const PlanePolynomial repeated =
      CommonDivisor(common, CommonDivisor(Derived(common, kX), Derived(common, kY)));
  // Both divisions are exact: each divisor divides its dividend.
  fmpq_mpoly_div(line.get(), common.get(), repeated.get(), PlaneVariables());
  fmpq_mpoly_div(reduced.get(), f.get(), common.get(), PlaneVariables());
  return true;
}

// Whether a x + b y + c takes both signs, or 0, on the region's corners.
bool LineMeetsRegion(const Fraction& a, const Fraction& b, const Fraction& c,
                     const ExactRegion& region) {
  bool below = false, above = false;
  for (const Fraction* px : {&region.x_min, &region.x_max}) {
    for (const Fraction* py : {&region.y_min, &region.y_max}) {
      Fraction value = c;
      fmpq_addmul(value.p, a.p, px->p);
      fmpq_addmul(value.p, b.p, py->p);
      if (fmpq_sgn(value.p) <= 0) below = true;
      if (fmpq_sgn(value.p) >= 0) above = true;
    }
  }
  return below && above;
}

// The unit vector (dx, dy), dx >= 0, of the slope dy / dx = root: read
// from the slope when it is at most 1 in magnitude, else from its inverse,
// so that a slope beyond the doubles still gives its direction.
std::array<double, 2> DirectionOfSlope(const NumberField& k, RealRoot& root) {
  const QPoly slope = Reduce(k, GeneratorPoly());
  if (CompareWith(root, RationalOf(1).p) <= 0 && CompareWith(root, RationalOf(-1).p) >= 0) {
    const double s = ValueAt(k, root, slope);
    const double length = std::hypot(1.0, s);
    return {1.0 / length, s / length};
  }
  const double t = ValueAt(k, root, Inverse(k, slope));
  const double length = std::hypot(1.0, t);
  return {std::fabs(t) / length, std::copysign(1.0, t) / length};
}

std::vector<std::array<double, 2>> AsymptoticDirections(const PlanePolynomial& f) {
  std::vector<std::array<double, 2>> directions;
  const slong degree = fmpq_mpoly_total_degree_si(f.get(), PlaneVariables());
  if (degree <= 0) return directions;
  // H(1, s) for the part H of highest degree.
  QPoly h;
  for (int j = 0; j <= degree; ++j) {
    fmpq_poly_set_coeff_fmpq(h.p, j, CoefficientOf(f, int(degree) - j, j).p);
  }
  for (RootFactor& factor : FactorsWithRealRoots({h})) {
    for (RealRoot& root : factor.roots) directions.push_back(DirectionOfSlope(factor.k, root));
  }
  // Ascending slope is ascending angle, dx being positive.
  std::sort(directions.begin(), directions.end(),
            [](const std::array<double, 2>& a, const std::array<double, 2>& b) {
              return std::atan2(a[1], a[0]) < std::atan2(b[1], b[0]);
            });
  if (Sign(CoefficientOf(f, 0, int(degree))) == 0) directions.push_back({0.0, 1.0});
  return directions;
}

}  // namespace

const char* SingularKindName(SingularKind kind) {
  switch (kind) {
    case SingularKind::Node:
      return "node";
    case SingularKind::Cusp:
      return "cusp";
    case SingularKind::Isolated:
      return "isolated";
    case SingularKind::Tacnode:
      return "tacnode";
    case SingularKind::Triple:
      return "triple";
  }
  return "";
}

bool AnalyseCurve(const ExactCubic& cubic, const ExactRegion& region, CurveFacts& facts,
                  std::string& error) {
  facts = CurveFacts();
  const std::size_t digits = DigitsOf(cubic);
  if (digits > kMostDigits) {
    error = "the coefficients have " + std::to_string(digits) +
            " digits in all (numerators and denominators), more than the " +
            std::to_string(kMostDigits) + " the exact analysis takes";
    return false;
  }
  // The containers report exhausted memory, and FLINT a computation it
  // declines, by exceptions, which end here.
  try {
    const PlanePolynomial f = PolynomialOf(cubic);
    facts.asymptotic_directions = AsymptoticDirections(f);
    // A double line touches every sweep line; the critical lines are those
    // of the curve with the line counted once.
    PlanePolynomial line, reduced;
    const bool double_line = DoubleLine(f, line, reduced);
    const PlanePolynomial& simple = double_line ? reduced : f;
    facts.critical_x = CriticalLines(simple, kX, kY, region.x_min, region.x_max);
    facts.critical_y = CriticalLines(simple, kY, kX, region.y_min, region.y_max);
    if (double_line) {
      Fraction a = CoefficientOf(line, 1, 0), b = CoefficientOf(line, 0, 1),
               c = CoefficientOf(line, 0, 0);
      const Fraction scale = Sign(a) == 0 ? b : a;
      for (Fraction* coefficient : {&a, &b, &c}) fmpq_div(coefficient->p, coefficient->p, scale.p);
      if (LineMeetsRegion(a, b, c, region)) {
        facts.singular_lines.push_back({NearestDouble(a), NearestDouble(b), NearestDouble(c)});
      }
      return true;
    }
    if (!SingularPoints(f, region, facts.singular_points)) {
      error = "no shear separates the singular points";
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace velmora::plotter
