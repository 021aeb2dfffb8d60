// SPDX-License-Identifier: GPL-3.0-or-later
// Singular points by their tangent cone. Near a point P, F(P + v) =
// (1/2) v^T H(P) v + F(v) when F and its gradient vanish at P; the lines
// through P are P + t v for v in a plane u, w that misses P, so the kind
// is read off the binary quadratic q(s, t) = v^T H(P) v, v = s u + t w: two
// real roots a node, none an isolated point, a double one a cusp when F(v)
// is not 0 along it and otherwise a line of the curve tangent to the rest
// (a tacnode); q = 0 a triple point, whose tangents are the roots of the
// binary cubic F(s u + t w).
#include "plotter/analysis/point_study.h"

#include <cmath>
#include <limits>

namespace velmora::plotter {

namespace plane {

namespace {

// The two coordinate vectors that with P span the space: u, w as indices.
std::array<int, 2> ComplementOf(const Point& p) {
  if (!IsZero(p.coords[2])) return {0, 1};
  if (!IsZero(p.coords[1])) return {0, 2};
  return {1, 2};
}

std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// F at a vector with small integer coordinates.
Fraction AtIntegers(const Form& f, const std::array<long, 3>& v) {
  std::array<Fraction, 3> values;
  for (int i = 0; i < 3; ++i) fmpq_set_si(values[i].p, v[i], 1);
  fmpq* args[3] = {values[0].p, values[1].p, values[2].p};
  Fraction r;
  fmpq_mpoly_evaluate_all_fmpq(r.p, f.p, args, Ring());
  return r;
}

// The real roots t of the binary cubic c3 s^3 + c2 s^2 t + c1 s t^2 + c0 t^3
// as directions (s, t), each once, and the multiplicities of its factors.
struct BinaryRoots {
  std::vector<std::array<double, 2>> real;
  int largest_multiplicity = 0;
  int distinct = 0;
};

BinaryRoots RootsOfBinaryCubic(const std::array<Fraction, 4>& c) {
  BinaryRoots roots;
  // The polynomial in s with t = 1; a drop of degree is the root t = 0.
  QPoly poly;
  for (int i = 0; i < 4; ++i) fmpq_poly_set_coeff_fmpq(poly.p, i, c[i].p);
  const int drop = 3 - static_cast<int>(fmpq_poly_degree(poly.p));
  if (drop > 0) {
    roots.real.push_back({1, 0});
    roots.largest_multiplicity = drop;
    roots.distinct = 1;
  }
  for (const IrreducibleFactor& factor : IrreducibleFactors(poly)) {
    roots.largest_multiplicity = std::max(roots.largest_multiplicity, factor.multiplicity);
    roots.distinct += static_cast<int>(fmpz_poly_degree(factor.m.p));
    const NumberField k = FieldOf(factor.m.p);
    for (RealRoot& root : RealRootsOf(factor.m.p)) {
      roots.real.push_back({plotter::ValueAt(k, root, GeneratorPoly()), 1});
    }
  }
  return roots;
}

}  // namespace

Derivatives DerivativesOf(const Form& f) {
  Derivatives d;
  d.f = f;
  for (int i = 0; i < 3; ++i) {
    d.first[i] = Partial(f, static_cast<Variable>(i));
    for (int j = 0; j < 3; ++j) d.second[i][j] = Partial(d.first[i], static_cast<Variable>(j));
  }
  return d;
}

std::array<QPoly, 3> Gradient(const Derivatives& d, const Point& p) {
  return {ValueAt(d.first[0], p), ValueAt(d.first[1], p), ValueAt(d.first[2], p)};
}

bool IsSingular(const Derivatives& d, const Point& p) {
  for (const QPoly& g : Gradient(d, p)) {
    if (!IsZero(g)) return false;
  }
  return true;
}

StudySingularPoint SingularPointStudy(const Derivatives& d, Point& p, const PointContext& context) {
  StudySingularPoint s;
  s.point = StudyPointOf(p, context);
  const std::array<int, 2> complement = ComplementOf(p);
  const int u = complement[0], w = complement[1];
  const NumberField& k = p.k;
  const QPoly a = ValueAt(d.second[u][u], p), b = ValueAt(d.second[u][w], p),
              c = ValueAt(d.second[w][w], p);
  const std::array<double, 3> at = p.Homogeneous();
  // The point P + (s u + t w) as the direction (s, t) from P.
  const auto tangent = [&](double s_part, double t_part) {
    std::array<double, 3> v{0, 0, 0};
    v[u] = s_part;
    v[w] = t_part;
    return LineThrough(at, v);
  };
  if (IsZero(a) && IsZero(b) && IsZero(c)) {
    s.kind = "triple";
    std::array<long, 3> eu{0, 0, 0}, ew{0, 0, 0}, sum{0, 0, 0}, difference{0, 0, 0};
    eu[u] = 1;
    ew[w] = 1;
    sum[u] = sum[w] = 1;
    difference[u] = 1;
    difference[w] = -1;
    // F(s u + t w) = c3 s^3 + c2 s^2 t + c1 s t^2 + c0 t^3, from its values
    // at (1, 0), (0, 1), (1, 1) and (1, -1).
    const Fraction c3 = AtIntegers(d.f, eu), c0 = AtIntegers(d.f, ew);
    const Fraction plus = AtIntegers(d.f, sum), minus = AtIntegers(d.f, difference);
    Fraction even, odd, c2, c1;
    fmpq_add(even.p, plus.p, minus.p);
    fmpq_div_2exp(even.p, even.p, 1);
    fmpq_sub(odd.p, plus.p, minus.p);
    fmpq_div_2exp(odd.p, odd.p, 1);
    fmpq_sub(c1.p, even.p, c3.p);
    fmpq_sub(c2.p, odd.p, c0.p);
    const BinaryRoots roots = RootsOfBinaryCubic({c0, c1, c2, c3});
    for (const auto& [sp, tp] : roots.real) s.tangents.push_back(tangent(sp, tp));
    if (roots.largest_multiplicity == 3) {
      s.triple_kind = "a triple line";
    } else if (roots.largest_multiplicity == 2) {
      s.triple_kind = "a double line and a line";
    } else if (roots.real.size() == 3) {
      s.triple_kind = "three real lines";
    } else {
      s.triple_kind = "one real line and two complex lines";
    }
    return s;
  }
  const QPoly discriminant = Subtract(k, Multiply(k, b, b), Multiply(k, a, c));
  const int sign = SignAt(k, p.root, discriminant);
  const double av = plotter::ValueAt(k, p.root, a), bv = plotter::ValueAt(k, p.root, b),
               cv = plotter::ValueAt(k, p.root, c);
  if (sign > 0) {
    s.kind = "node";
    if (IsZero(a)) {
      // q = t (2 b s + c t): the directions (1, 0) and (-c, 2 b).
      s.tangents = {tangent(1, 0), tangent(-cv, 2 * bv)};
    } else {
      const double root = std::sqrt(plotter::ValueAt(k, p.root, discriminant));
      s.tangents = {tangent(-bv - root, av), tangent(-bv + root, av)};
    }
  } else if (sign < 0) {
    s.kind = "isolated";
  } else {
    // q = 0 along (-b, a), or along (1, 0) when a (and with it b) is 0.
    const bool along_u = IsZero(a);
    std::array<QPoly, 3> v;
    v[u] = along_u ? ConstantPoly(1) : Subtract(k, QPoly(), b);
    v[w] = along_u ? QPoly() : a;
    Point direction = p;
    direction.coords = v;
    s.kind = IsZero(ValueAt(d.f, direction)) ? "tacnode" : "cusp";
    s.tangents = {along_u ? tangent(1, 0) : tangent(-bv, av)};
  }
  return s;
}

StudyPoint StudyPointOf(Point& p, const PointContext& context) {
  StudyPoint s;
  s.field_degree = p.Degree();
  const std::array<double, 3> v = p.Values();
  s.at_infinity = p.AtInfinity();
  if (s.at_infinity) {
    double dx = v[0], dy = v[1];
    if (dx < 0 || (dx == 0 && dy < 0)) {
      dx = -dx;
      dy = -dy;
    }
    const double length = std::hypot(dx, dy);
    s.x = dx / length + 0.0;
    s.y = dy / length + 0.0;
    return s;
  }
  s.x = v[0];
  s.y = v[1];
  if (context.minimal_polynomials) {
    s.x_polynomial = MinimalPolynomialText(p.k, p.coords[0], "x");
    s.y_polynomial = MinimalPolynomialText(p.k, p.coords[1], "y");
  }
  const auto within = [&](const QPoly& c, const Fraction& lo, const Fraction& hi) {
    return SignAt(p.k, p.root, Subtract(p.k, c, ConstantPoly(lo))) >= 0 &&
           SignAt(p.k, p.root, Subtract(p.k, c, ConstantPoly(hi))) <= 0;
  };
  s.in_region = within(p.coords[0], context.region.x_min, context.region.x_max) &&
                within(p.coords[1], context.region.y_min, context.region.y_max);
  return s;
}

StudyLine NormalisedLine(double a, double b, double c) {
  const double lead = a != 0 ? a : b;
  if (lead == 0) return {0, 0, 1};
  return {a / lead + 0.0, b / lead + 0.0, c / lead + 0.0};
}

StudyLine StudyLineOf(Point& p, const std::array<QPoly, 3>& l) {
  if (IsZero(l[0]) && IsZero(l[1])) return {0, 0, 1};
  const std::array<double, 3> v = FiniteMultiple(p.k, p.root, l);
  return NormalisedLine(v[0], v[1], v[2]);
}

StudyLine LineThrough(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  std::array<double, 3> l = Cross(a, b);
  // A component within the rounding error of its two products (a few units
  // in the last place of the coordinates) is 0 as far as they can tell: a
  // line through the origin gets c = 0, not 1e-16.
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    const double size = std::fabs(a[j] * b[k]) + std::fabs(a[k] * b[j]);
    if (std::fabs(l[i]) <= 8 * std::numeric_limits<double>::epsilon() * size) l[i] = 0;
  }
  if (l[0] == 0 && l[1] == 0) return {0, 0, 1};
  return NormalisedLine(l[0], l[1], l[2]);
}

}  // namespace plane

}  // namespace velmora::plotter
