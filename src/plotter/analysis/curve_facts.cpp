// SPDX-License-Identifier: GPL-3.0-or-later
// The exact analysis of a cubic. GiNaC builds the polynomials (shears,
// derivatives, the greatest common divisor that finds a double line); FLINT
// factors the one-variable polynomials whose roots matter (discriminants and
// leading coefficients); each irreducible factor m is then studied once, in
// the number field Q[a]/(m) (number_field.h), and its real roots are
// isolated once and every sign at them decided exactly (real_root.h).
#include "plotter/analysis/curve_facts.h"

#include <flint/fmpz_poly_factor.h>
#include <ginac/ginac.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <sstream>

#include "plotter/analysis/number_field.h"
#include "plotter/analysis/real_root.h"

namespace {

using GiNaC::ex;
using GiNaC::symbol;

// The shears x -> x - t y tried in turn until no two singular points share
// their first coordinate; a cubic has at most three singular points off a
// double line, so at most three values of t can fail.
constexpr int kShears[] = {0, 1, -1, 2, -2, 3, -3, 5, -5, 7};

// The most digits the ten coefficients may have in all, numerators and
// denominators together: within it the analysis takes well under a second
// (bench/analysis_bench), beyond it the time grows with their square.
constexpr std::size_t kMostDigits = 24000;

std::size_t DigitsOf(const ExactCubic& cubic) {
  std::size_t digits = 0;
  for (const ExactRational& c : cubic.coefficients) {
    digits += c.numerator.size() + c.denominator.size() - (c.numerator[0] == '-' ? 1 : 0);
  }
  return digits;
}

// An irreducible factor with at least one real root, its number field and
// its real roots.
struct RootFactor {
  NumberField k;
  std::vector<RealRoot> roots;
};

std::string Text(const GiNaC::numeric& n) {
  std::ostringstream text;
  text << n;
  return text.str();
}

ExactRational RationalOf(const ex& e) {
  const GiNaC::numeric n = GiNaC::ex_to<GiNaC::numeric>(e);
  return {Text(n.numer()), Text(n.denom())};
}

ex NumberOf(const ExactRational& r) {
  return GiNaC::numeric(cln::cl_I(r.numerator.c_str())) /
         GiNaC::numeric(cln::cl_I(r.denominator.c_str()));
}

ex PolynomialOf(const ExactCubic& cubic, const symbol& x, const symbol& y) {
  ex f = 0;
  for (int k = 0; k < kCoefficientCount; ++k) {
    f += NumberOf(cubic.coefficients[k]) * GiNaC::pow(x, kCoefficientPowers[k][0]) *
         GiNaC::pow(y, kCoefficientPowers[k][1]);
  }
  return f;
}

// The expanded polynomial p(s) as a QPoly.
QPoly UnivariateOf(const ex& p, const symbol& s) {
  QPoly q;
  const ex e = GiNaC::expand(p);
  for (int i = 0; i <= e.degree(s); ++i) {
    const ex c = e.coeff(s, i);
    if (c.is_zero()) continue;
    fmpq_poly_set_coeff_fmpq(q.p, i, FractionOf(RationalOf(c)).p);
  }
  return q;
}

// f as a polynomial in `second` whose coefficients are polynomials in `first`.
QPolyPoly InSecond(const ex& f, const symbol& first, const symbol& second) {
  const ex e = GiNaC::expand(f);
  QPolyPoly poly;
  for (int j = 0; j <= e.degree(second); ++j)
    poly.push_back(UnivariateOf(e.coeff(second, j), first));
  Trim(poly);
  return poly;
}

QPoly Times(const QPoly& a, const QPoly& b) {
  QPoly r;
  fmpq_poly_mul(r.p, a.p, b.p);
  return r;
}

QPoly Combination(const std::vector<std::pair<long, QPoly>>& terms) {
  QPoly sum;
  for (const auto& [factor, term] : terms) {
    QPoly scaled;
    fmpq_poly_scalar_mul_si(scaled.p, term.p, factor);
    fmpq_poly_add(sum.p, sum.p, scaled.p);
  }
  return sum;
}

// The discriminant in t of sum c[j] t^j, for degrees 2 and 3 (1 otherwise).
QPoly Discriminant(const QPolyPoly& c) {
  if (Degree(c) == 2) {
    return Combination({{1, Times(c[1], c[1])}, {-4, Times(c[2], c[0])}});
  }
  if (Degree(c) == 3) {
    const QPoly &a = c[3], &b = c[2], &cc = c[1], &d = c[0];
    return Combination({{1, Times(Times(b, b), Times(cc, cc))},
                        {-4, Times(a, Times(cc, Times(cc, cc)))},
                        {-4, Times(Times(b, Times(b, b)), d)},
                        {-27, Times(Times(a, a), Times(d, d))},
                        {18, Times(Times(a, b), Times(cc, d))}});
  }
  return ConstantPoly(1);
}

// The distinct irreducible factors with real roots of the nonzero polynomials.
std::vector<RootFactor> FactorsWithRealRoots(const std::vector<QPoly>& polys) {
  std::vector<RootFactor> factors;
  for (const QPoly& q : polys) {
    if (IsZero(q) || fmpq_poly_degree(q.p) < 1) continue;
    ZPoly numerator;
    fmpq_poly_get_numerator(numerator.p, q.p);
    fmpz_poly_factor_t found;
    fmpz_poly_factor_init(found);
    fmpz_poly_factor(found, numerator.p);
    for (slong i = 0; i < found->num; ++i) {
      ZPoly m;
      fmpz_poly_set(m.p, found->p + i);
      if (fmpz_sgn(fmpz_poly_lead(m.p)) < 0) fmpz_poly_neg(m.p, m.p);
      const bool known = std::any_of(factors.begin(), factors.end(), [&](const RootFactor& f) {
        return fmpz_poly_equal(f.roots.front().m.p, m.p);
      });
      if (known) continue;
      std::vector<RealRoot> roots = RealRootsOf(m.p);
      if (roots.empty()) continue;
      factors.push_back({FieldOf(m.p), std::move(roots)});
    }
    fmpz_poly_factor_clear(found);
  }
  return factors;
}

// The polynomials whose roots are the critical values of the first
// variable: the leading coefficient and the discriminant in the second (for
// a polynomial free of the second variable, the polynomial itself).
std::vector<QPoly> CriticalPolynomials(const QPolyPoly& f) {
  if (Degree(f) <= 0) return {f.empty() ? ConstantPoly(1) : f[0]};
  return {f.back(), Discriminant(f)};
}

// A polynomial of degree at most 2 over Q(a) with the same roots as g, each
// once: a square (t - r)^2 becomes t - r.
QPolyPoly DistinctRoots(const NumberField& k, const QPolyPoly& g) {
  if (Degree(g) != 2) return g;
  const QPolyPoly h = Gcd(k, g, Derivative(k, g));
  return Degree(h) == 1 ? h : g;
}

// lo <= root <= hi, exactly.
bool RootInRange(RealRoot& root, const ExactRational& lo, const ExactRational& hi) {
  return CompareWith(root, FractionOf(lo).p) >= 0 && CompareWith(root, FractionOf(hi).p) <= 0;
}

// The critical lines s = value of f (a polynomial in t over Q[s]) for s in [lo, hi].
std::vector<CriticalLine> CriticalLines(const QPolyPoly& f, const ExactRational& lo,
                                        const ExactRational& hi) {
  std::vector<CriticalLine> lines;
  for (RootFactor& factor : FactorsWithRealRoots(CriticalPolynomials(f))) {
    const NumberField& k = factor.k;
    const QPolyPoly on_line = InField(k, f);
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

QPolyPoly Derived(const ex& f, const symbol& by, int times, const symbol& x, const symbol& y) {
  return InSecond(GiNaC::diff(f, by, times), x, y);
}

// The derivatives of f that tell the kinds of its singular points: those
// of second order, polynomials in x and y, and those of third order, which
// are constants for a cubic; mixed ones as f_xy = d/dx d/dy f.
struct HigherDerivatives {
  QPolyPoly fxx, fxy, fyy;
  QPoly fxxx, fxxy, fxyy, fyyy;
};

HigherDerivatives HigherDerivativesOf(const ex& f, const symbol& x, const symbol& y) {
  const auto constant = [&](int in_x, int in_y) {
    return ConstantPoly(RationalOf(GiNaC::diff(GiNaC::diff(f, x, in_x), y, in_y)));
  };
  return {Derived(f, x, 2, x, y), InSecond(GiNaC::diff(GiNaC::diff(f, x), y), x, y),
          Derived(f, y, 2, x, y), constant(3, 0),
          constant(2, 1),         constant(1, 2),
          constant(0, 3)};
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
bool ElementInRange(const NumberField& k, RealRoot& root, const QPoly& e, const ExactRational& lo,
                    const ExactRational& hi) {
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
bool SingularPoints(const ex& f, const symbol& x, const symbol& y, const ExactRegion& region,
                    std::vector<SingularPoint>& points) {
  const HigherDerivatives derivatives = HigherDerivativesOf(f, x, y);
  for (int t : kShears) {
    const ex sheared = GiNaC::expand(f.subs(x == x - t * y));
    const QPolyPoly F = InSecond(sheared, x, y);
    const QPolyPoly Fu = Derived(sheared, x, 1, x, y);
    const QPolyPoly Fv = Derived(sheared, y, 1, x, y);
    points.clear();
    // Free of v: parallel lines, which meet nowhere.
    if (Degree(F) <= 0) return true;
    bool separated = true;
    for (RootFactor& factor : FactorsWithRealRoots(CriticalPolynomials(F))) {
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
bool DoubleLine(const ex& f, const symbol& x, const symbol& y, ex& line, ex& reduced) {
  const ex common = GiNaC::gcd(f, GiNaC::gcd(GiNaC::diff(f, x), GiNaC::diff(f, y)));
  if (common.degree(x) == 0 && common.degree(y) == 0) return false;
  const ex repeated =
      GiNaC::gcd(common, GiNaC::gcd(GiNaC::diff(common, x), GiNaC::diff(common, y)));
  if (!GiNaC::divide(common, repeated, line)) line = common;
  line = GiNaC::expand(line);
  if (!GiNaC::divide(f, common, reduced)) reduced = f;
  reduced = GiNaC::expand(reduced);
  return true;
}

// Whether a x + b y + c takes both signs, or 0, on the region's corners.
bool LineMeetsRegion(const ex& a, const ex& b, const ex& c, const ExactRegion& region) {
  bool below = false, above = false;
  for (const ExactRational* px : {&region.x_min, &region.x_max}) {
    for (const ExactRational* py : {&region.y_min, &region.y_max}) {
      const ex value = a * NumberOf(*px) + b * NumberOf(*py) + c;
      const GiNaC::numeric n = GiNaC::ex_to<GiNaC::numeric>(value);
      if (n <= 0) below = true;
      if (n >= 0) above = true;
    }
  }
  return below && above;
}

// The unit vector (dx, dy), dx >= 0, of the slope dy / dx = root: read
// from the slope when it is at most 1 in magnitude, else from its inverse,
// so that a slope beyond the doubles still gives its direction.
std::array<double, 2> DirectionOfSlope(const NumberField& k, RealRoot& root) {
  const QPoly slope = Reduce(k, GeneratorPoly());
  if (CompareWith(root, FractionOf(RationalOf(1)).p) <= 0 &&
      CompareWith(root, FractionOf(RationalOf(-1)).p) >= 0) {
    const double s = ValueAt(k, root, slope);
    const double length = std::hypot(1.0, s);
    return {1.0 / length, s / length};
  }
  const double t = ValueAt(k, root, Inverse(k, slope));
  const double length = std::hypot(1.0, t);
  return {std::fabs(t) / length, std::copysign(1.0, t) / length};
}

std::vector<std::array<double, 2>> AsymptoticDirections(const ex& f, const symbol& x,
                                                        const symbol& y) {
  std::vector<std::array<double, 2>> directions;
  int degree = 0;
  for (int i = 0; i <= f.degree(x); ++i) {
    const ex c = f.coeff(x, i);
    if (!c.is_zero()) degree = std::max(degree, i + c.degree(y));
  }
  if (degree == 0) return directions;
  // H(1, s) for the part H of highest degree.
  const symbol s("s");
  ex h = 0;
  for (int j = 0; j <= degree; ++j) h += f.coeff(x, degree - j).coeff(y, j) * GiNaC::pow(s, j);
  for (RootFactor& factor : FactorsWithRealRoots({UnivariateOf(h, s)})) {
    for (RealRoot& root : factor.roots) directions.push_back(DirectionOfSlope(factor.k, root));
  }
  // Ascending slope is ascending angle, dx being positive.
  std::sort(directions.begin(), directions.end(),
            [](const std::array<double, 2>& a, const std::array<double, 2>& b) {
              return std::atan2(a[1], a[0]) < std::atan2(b[1], b[0]);
            });
  if (f.coeff(y, degree).is_zero()) directions.push_back({0.0, 1.0});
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
  // GiNaC and FLINT report exhausted memory and similar troubles by
  // exceptions or aborts; the exceptions end here.
  try {
    const symbol x("x"), y("y");
    const ex f = PolynomialOf(cubic, x, y);
    facts.asymptotic_directions = AsymptoticDirections(f, x, y);
    // A double line touches every sweep line; the critical lines are those
    // of the curve with the line counted once.
    ex line, reduced;
    const bool double_line = DoubleLine(f, x, y, line, reduced);
    const ex& simple = double_line ? reduced : f;
    facts.critical_x = CriticalLines(InSecond(simple, x, y), region.x_min, region.x_max);
    facts.critical_y = CriticalLines(InSecond(simple, y, x), region.y_min, region.y_max);
    if (double_line) {
      ex a = line.coeff(x, 1), b = line.coeff(y, 1), c = line.coeff(x, 0).coeff(y, 0);
      const ex scale = a.is_zero() ? b : a;
      a = a / scale;
      b = b / scale;
      c = c / scale;
      if (LineMeetsRegion(a, b, c, region)) {
        facts.singular_lines.push_back({NearestDouble(RationalOf(a)), NearestDouble(RationalOf(b)),
                                        NearestDouble(RationalOf(c))});
      }
      return true;
    }
    if (!SingularPoints(f, x, y, region, facts.singular_points)) {
      error = "no shear separates the singular points";
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}
