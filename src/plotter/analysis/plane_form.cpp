// SPDX-License-Identifier: GPL-3.0-or-later
// Forms in X, Y, Z on FLINT's fmpq_mpoly, and the real points where two
// curves meet: the resultant in Y after a change of coordinates that puts
// the centre of projection (0 : 1 : 0) off both curves, factored over Q;
// each irreducible factor m is one number field Q(a), and the common root
// in Y of the two curves on the line X = a Z is their greatest common
// divisor over Q(a). When that divisor is linear for every factor, every
// line through the centre holds one common point, so the real roots of the
// resultant are the real points, each once.
#include "plotter/analysis/plane_form.h"

#include <flint/fmpq_mpoly_factor.h>
#include <flint/fmpz_poly_factor.h>

#include <cmath>
#include <cstdlib>

namespace velmora::plotter {

namespace plane {

namespace {

struct RingHolder {
  fmpq_mpoly_ctx_t ctx;
  RingHolder() { fmpq_mpoly_ctx_init(ctx, 3, ORD_LEX); }
  ~RingHolder() { fmpq_mpoly_ctx_clear(ctx); }
};

// Centres of projection (s : 1 : t) tried in turn; a pair of curves has
// finitely many bad centres (on the lines through two of their common
// points or tangent to both), and these are not on few lines.
constexpr int kCentres[][2] = {{0, 0},  {1, 0},  {0, 1},   {1, 1},  {2, -1}, {-1, 2},
                               {3, 1},  {1, -3}, {5, 2},   {-2, 5}, {7, -4}, {4, 7},
                               {-6, 9}, {11, 3}, {-9, -8}, {13, -5}};

// The polynomial of degree 1 whose root is the generator of Q itself.
ZPoly RationalModulus() {
  ZPoly m;
  fmpz_poly_set_coeff_si(m.p, 1, 1);
  return m;
}

// The term of f with index i: its coefficient and exponents.
void Term(const Form& f, slong i, fmpq_t coefficient, ulong exponents[3]) {
  fmpq_mpoly_get_term_coeff_fmpq(coefficient, f.p, i, Ring());
  fmpq_mpoly_get_term_exp_ui(exponents, f.p, i, Ring());
}

// f(x, y, z) as a polynomial in `second` whose coefficients are polynomials
// in `first`, the third variable set to `third_value` (0 or 1); at 0 the
// first is set to 1 as well (the point (1 : y : 0)).
QPolyPoly InTwoVariables(const Form& f, Variable first, Variable second, Variable third,
                         int third_value) {
  QPolyPoly poly;
  Fraction c;
  ulong e[3];
  for (slong i = 0; i < fmpq_mpoly_length(f.p, Ring()); ++i) {
    Term(f, i, c.p, e);
    if (third_value == 0 && e[third] > 0) continue;
    if (poly.size() <= e[second]) poly.resize(e[second] + 1);
    QPoly& q = poly[e[second]];
    const slong power = third_value == 0 ? 0 : static_cast<slong>(e[first]);
    Fraction sum;
    fmpq_poly_get_coeff_fmpq(sum.p, q.p, power);
    fmpq_add(sum.p, sum.p, c.p);
    fmpq_poly_set_coeff_fmpq(q.p, power, sum.p);
  }
  Trim(poly);
  return poly;
}

Point Normalised(Point point) {
  for (int i = 2; i >= 0; --i) {
    if (IsZero(point.coords[i])) continue;
    const QPoly inverse = Inverse(point.k, point.coords[i]);
    for (QPoly& c : point.coords) c = Multiply(point.k, c, inverse);
    return point;
  }
  return point;
}

// M v for a rational matrix and a vector over Q(a).
std::array<QPoly, 3> Apply(const NumberField& k, const Matrix& m, const std::array<QPoly, 3>& v) {
  std::array<QPoly, 3> r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      QPoly term;
      fmpq_poly_scalar_mul_fmpq(term.p, v[j].p, m[i][j].p);
      r[i] = Add(k, r[i], term);
    }
  }
  return r;
}

// The one root r of a monic polynomial that is (Y - r)^n: r = -c[n-1] / n,
// checked against the whole polynomial. False for two distinct roots.
bool OnlyRoot(const NumberField& k, const QPolyPoly& monic, QPoly& r) {
  const int n = Degree(monic);
  if (n < 1) return false;
  r = Multiply(k, monic[n - 1], ConstantPoly(RationalOf(-1)));
  Fraction inverse;
  fmpq_set_si(inverse.p, 1, n);
  fmpq_poly_scalar_mul_fmpq(r.p, r.p, inverse.p);
  // (Y - r)^n by repeated products.
  QPolyPoly power{ConstantPoly(1)};
  for (int i = 0; i < n; ++i) {
    QPolyPoly next(power.size() + 1);
    for (size_t j = 0; j < power.size(); ++j) {
      next[j + 1] = Add(k, next[j + 1], power[j]);
      next[j] = Subtract(k, next[j], Multiply(k, r, power[j]));
    }
    power = next;
  }
  for (int j = 0; j <= n; ++j) {
    if (!IsZero(Subtract(k, power[j], monic[j]))) return false;
  }
  return true;
}

enum class Outcome { kDone, kNotGeneric, kCommonComponent };

Outcome IntersectFrom(const Form& f, const Form& g, const Matrix& m, Intersection& result) {
  const Form a = Transformed(f, m), b = Transformed(g, m);
  if (DegreeIn(a, kY) != TotalDegree(a) || DegreeIn(b, kY) != TotalDegree(b)) {
    return Outcome::kNotGeneric;
  }
  Form r;
  if (TotalDegree(b) == 0) return Outcome::kDone;
  if (!fmpq_mpoly_resultant(r.p, a.p, b.p, kY, Ring())) return Outcome::kNotGeneric;
  if (IsZero(r)) return Outcome::kCommonComponent;
  result = Intersection();
  const QPolyPoly in_x = InTwoVariables(r, kY, kX, kZ, 1);
  // The resultant is a form in X and Z of degree deg f deg g; a lower
  // degree in X is a root at Z = 0.
  QPoly resultant;
  for (int e = 0; e <= Degree(in_x); ++e) {
    if (!IsZero(in_x[e])) {
      Fraction c;
      fmpq_poly_get_coeff_fmpq(c.p, in_x[e].p, 0);
      fmpq_poly_set_coeff_fmpq(resultant.p, e, c.p);
    }
  }
  struct Line {
    ZPoly m;
    bool at_infinity;
  };
  std::vector<Line> lines;
  if (fmpq_poly_degree(resultant.p) < TotalDegree(r)) lines.push_back({RationalModulus(), true});
  for (const IrreducibleFactor& factor : IrreducibleFactors(resultant)) {
    lines.push_back({factor.m, false});
  }
  for (const Line& line : lines) {
    const NumberField k = FieldOf(line.m.p);
    // On the line X = a Z (or the point (1 : y : 0) at Z = 0) both curves
    // are polynomials in Y over Q(a).
    const QPolyPoly on_a = InField(
        k, line.at_infinity ? InTwoVariables(a, kX, kY, kZ, 0) : InTwoVariables(a, kX, kY, kZ, 1));
    const QPolyPoly on_b = InField(
        k, line.at_infinity ? InTwoVariables(b, kX, kY, kZ, 0) : InTwoVariables(b, kX, kY, kZ, 1));
    // A common point where the curves touch is a multiple root.
    QPoly y;
    if (!OnlyRoot(k, Gcd(k, on_a, on_b), y)) return Outcome::kNotGeneric;
    result.distinct += static_cast<int>(fmpz_poly_degree(line.m.p));
    for (RealRoot& root : RealRootsOf(line.m.p)) {
      Point point;
      point.k = k;
      point.root = root;
      const std::array<QPoly, 3> v =
          line.at_infinity ? std::array<QPoly, 3>{ConstantPoly(1), y, QPoly()}
                           : std::array<QPoly, 3>{GeneratorPoly(), y, ConstantPoly(1)};
      point.coords = Apply(k, m, v);
      for (QPoly& c : point.coords) c = Reduce(k, c);
      result.real.push_back(Normalised(point));
    }
  }
  return Outcome::kDone;
}

}  // namespace

const fmpq_mpoly_ctx_struct* Ring() {
  static const RingHolder ring;
  return ring.ctx;
}

Form::Form() { fmpq_mpoly_init(p, Ring()); }
Form::Form(const Form& other) {
  fmpq_mpoly_init(p, Ring());
  fmpq_mpoly_set(p, other.p, Ring());
}
Form& Form::operator=(const Form& other) {
  if (this != &other) fmpq_mpoly_set(p, other.p, Ring());
  return *this;
}
Form::~Form() { fmpq_mpoly_clear(p, Ring()); }

bool IsZero(const Form& f) { return fmpq_mpoly_is_zero(f.p, Ring()); }

int TotalDegree(const Form& f) {
  return IsZero(f) ? -1 : static_cast<int>(fmpq_mpoly_total_degree_si(f.p, Ring()));
}

int DegreeIn(const Form& f, Variable v) {
  return IsZero(f) ? -1 : static_cast<int>(fmpq_mpoly_degree_si(f.p, v, Ring()));
}

Form VariableForm(Variable v) {
  Form f;
  fmpq_mpoly_gen(f.p, v, Ring());
  return f;
}

Form Sum(const Form& a, const Form& b) {
  Form r;
  fmpq_mpoly_add(r.p, a.p, b.p, Ring());
  return r;
}

Form Product(const Form& a, const Form& b) {
  Form r;
  fmpq_mpoly_mul(r.p, a.p, b.p, Ring());
  return r;
}

Form Scaled(const Form& a, const fmpq_t factor) {
  Form r;
  fmpq_mpoly_scalar_mul_fmpq(r.p, a.p, factor, Ring());
  return r;
}

Form ScaledBy(const Form& a, long factor) {
  Form r;
  fmpq_mpoly_scalar_mul_si(r.p, a.p, factor, Ring());
  return r;
}

Form Partial(const Form& f, Variable v) {
  Form r;
  fmpq_mpoly_derivative(r.p, f.p, v, Ring());
  return r;
}

Form Hessian(const Form& f) {
  std::array<std::array<Form, 3>, 3> h;
  for (int i = 0; i < 3; ++i) {
    const Form first = Partial(f, static_cast<Variable>(i));
    for (int j = 0; j < 3; ++j) h[i][j] = Partial(first, static_cast<Variable>(j));
  }
  const auto minor = [&](int r1, int r2, int c1, int c2) {
    return Sum(Product(h[r1][c1], h[r2][c2]), ScaledBy(Product(h[r1][c2], h[r2][c1]), -1));
  };
  return Sum(
      Sum(Product(h[0][0], minor(1, 2, 1, 2)), ScaledBy(Product(h[0][1], minor(1, 2, 0, 2)), -1)),
      Product(h[0][2], minor(1, 2, 0, 1)));
}

bool Divide(const Form& a, const Form& b, Form& q) {
  if (IsZero(b)) return false;
  return fmpq_mpoly_divides(q.p, a.p, b.p, Ring()) != 0;
}

bool Proportional(const Form& a, const Form& b) {
  Form q;
  return !IsZero(a) && Divide(a, b, q) && TotalDegree(q) == 0;
}

Form FormOfEquation(const ExactCubic& cubic) {
  int degree = -1;
  for (int k = 0; k < kCoefficientCount; ++k) {
    if (Sign(cubic.coefficients[k]) != 0) {
      degree = std::max(degree, kCoefficientPowers[k][0] + kCoefficientPowers[k][1]);
    }
  }
  Form f;
  for (int k = 0; k < kCoefficientCount && degree >= 0; ++k) {
    const int i = kCoefficientPowers[k][0], j = kCoefficientPowers[k][1];
    if (Sign(cubic.coefficients[k]) == 0) continue;
    const ulong e[3] = {static_cast<ulong>(i), static_cast<ulong>(j),
                        static_cast<ulong>(degree - i - j)};
    fmpq_mpoly_set_coeff_fmpq_ui(f.p, cubic.coefficients[k].p, e, Ring());
  }
  return f;
}

Matrix Identity() {
  Matrix m;
  for (int i = 0; i < 3; ++i) fmpq_one(m[i][i].p);
  return m;
}

Form Transformed(const Form& f, const Matrix& m) {
  std::array<Form, 3> linear;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      linear[i] = Sum(linear[i], Scaled(VariableForm(static_cast<Variable>(j)), m[i][j].p));
    }
  }
  fmpq_mpoly_struct* values[3] = {linear[0].p, linear[1].p, linear[2].p};
  Form r;
  fmpq_mpoly_compose_fmpq_mpoly(r.p, f.p, values, Ring(), Ring());
  return r;
}

Fraction Coefficient(const Form& f, int i, int j) {
  const int degree = TotalDegree(f);
  if (degree < i + j) return RationalOf(0);
  const ulong e[3] = {static_cast<ulong>(i), static_cast<ulong>(j),
                      static_cast<ulong>(degree - i - j)};
  Fraction c;
  fmpq_mpoly_get_coeff_fmpq_ui(c.p, f.p, e, Ring());
  return c;
}

std::string Text(const Form& f, bool projective) {
  Form affine = f;
  if (!projective) {
    Fraction one;
    fmpq_one(one.p);
    fmpq_mpoly_evaluate_one_fmpq(affine.p, f.p, kZ, one.p, Ring());
  }
  const char* names[3] = {projective ? "X" : "x", projective ? "Y" : "y", "Z"};
  char* text = fmpq_mpoly_get_str_pretty(affine.p, names, Ring());
  std::string result(text);
  flint_free(text);
  return result;
}

int Point::Degree() const { return static_cast<int>(fmpq_poly_degree(k.modulus.p)); }

std::array<double, 3> Point::Values() {
  std::array<double, 3> v;
  for (int i = 0; i < 3; ++i) v[i] = plotter::ValueAt(k, root, coords[i]);
  return v;
}

std::string MinimalPolynomialText(const NumberField& k, const QPoly& e, const char* variable) {
  // The characteristic polynomial of e, Res_a(m(a), t - e(a)), is a power of
  // its minimal polynomial since m is irreducible; t is Y here, a is X.
  Form m, shifted = VariableForm(kY);
  Fraction c;
  for (slong i = 0; i <= fmpq_poly_degree(k.modulus.p); ++i) {
    fmpq_poly_get_coeff_fmpq(c.p, k.modulus.p, i);
    Form term;
    const ulong exponents[3] = {static_cast<ulong>(i), 0, 0};
    fmpq_mpoly_set_coeff_fmpq_ui(term.p, c.p, exponents, Ring());
    m = Sum(m, term);
  }
  const QPoly reduced = Reduce(k, e);
  for (slong i = 0; i <= fmpq_poly_degree(reduced.p); ++i) {
    fmpq_poly_get_coeff_fmpq(c.p, reduced.p, i);
    fmpq_neg(c.p, c.p);
    Form term;
    const ulong exponents[3] = {static_cast<ulong>(i), 0, 0};
    fmpq_mpoly_set_coeff_fmpq_ui(term.p, c.p, exponents, Ring());
    shifted = Sum(shifted, term);
  }
  Form characteristic;
  if (fmpq_poly_degree(k.modulus.p) < 1 ||
      !fmpq_mpoly_resultant(characteristic.p, m.p, shifted.p, kX, Ring())) {
    return "";
  }
  const QPolyPoly in_t = InTwoVariables(characteristic, kX, kY, kZ, 1);
  ZPoly polynomial;
  {
    QPoly q;
    for (int j = 0; j <= Degree(in_t); ++j) {
      if (IsZero(in_t[j])) continue;
      fmpq_poly_get_coeff_fmpq(c.p, in_t[j].p, 0);
      fmpq_poly_set_coeff_fmpq(q.p, j, c.p);
    }
    fmpq_poly_get_numerator(polynomial.p, q.p);
  }
  fmpz_poly_factor_t found;
  fmpz_poly_factor_init(found);
  fmpz_poly_factor(found, polynomial.p);
  ZPoly minimal;
  fmpz_poly_set(minimal.p, found->p + 0);
  fmpz_poly_factor_clear(found);
  if (fmpz_sgn(fmpz_poly_lead(minimal.p)) < 0) fmpz_poly_neg(minimal.p, minimal.p);
  char* text = fmpz_poly_get_str_pretty(minimal.p, variable);
  std::string result(text);
  flint_free(text);
  return result;
}

std::array<double, 3> Point::Homogeneous() { return FiniteMultiple(k, root, coords); }

std::array<double, 3> FiniteMultiple(const NumberField& k, RealRoot& root,
                                     const std::array<QPoly, 3>& v) {
  std::array<double, 3> values;
  for (int i = 0; i < 3; ++i) values[i] = plotter::ValueAt(k, root, v[i]);
  for (int i = 0; i < 3; ++i) {
    if (std::isfinite(values[i])) continue;
    // Divided by its largest entry the vector is at most 1 in size.
    const QPoly inverse = Inverse(k, v[i]);
    for (int j = 0; j < 3; ++j) values[j] = plotter::ValueAt(k, root, Multiply(k, v[j], inverse));
    return values;
  }
  return values;
}

QPoly ValueAt(const Form& f, const Point& point) {
  const int degree = std::max(TotalDegree(f), 0);
  // powers[i][e] = coords[i]^e.
  std::array<std::vector<QPoly>, 3> powers;
  for (int i = 0; i < 3; ++i) {
    powers[i].push_back(ConstantPoly(1));
    for (int e = 1; e <= degree; ++e) {
      powers[i].push_back(Multiply(point.k, powers[i].back(), point.coords[i]));
    }
  }
  QPoly sum;
  Fraction c;
  ulong e[3];
  for (slong i = 0; i < fmpq_mpoly_length(f.p, Ring()); ++i) {
    Term(f, i, c.p, e);
    QPoly term =
        Multiply(point.k, Multiply(point.k, powers[0][e[0]], powers[1][e[1]]), powers[2][e[2]]);
    fmpq_poly_scalar_mul_fmpq(term.p, term.p, c.p);
    sum = Add(point.k, sum, term);
  }
  return sum;
}

Point RationalPoint(const fmpq_t x, const fmpq_t y, const fmpq_t z) {
  Point point;
  const ZPoly m = RationalModulus();
  point.k = FieldOf(m.p);
  point.root = RealRootsOf(m.p).front();
  const fmpq* c[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) fmpq_poly_set_fmpq(point.coords[i].p, c[i]);
  return Normalised(point);
}

bool Intersect(const Form& f, const Form& g, Intersection& result, std::string& error) {
  for (const auto& [s, t] : kCentres) {
    Matrix m = Identity();
    fmpq_set_si(m[0][1].p, s, 1);
    fmpq_set_si(m[2][1].p, t, 1);
    result = Intersection();
    switch (IntersectFrom(f, g, m, result)) {
      case Outcome::kDone:
        return true;
      case Outcome::kCommonComponent:
        error = "the two curves share a component";
        return false;
      case Outcome::kNotGeneric:
        break;
    }
  }
  error = "no centre of projection separates the common points";
  return false;
}

}  // namespace plane

}  // namespace velmora::plotter
