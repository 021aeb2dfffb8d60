// SPDX-License-Identifier: GPL-3.0-or-later
// The study of a cubic: FLINT factors the form over Q; the kind follows
// from the factors, the invariants and the Hessian (a cubic irreducible over
// Q is three lines exactly when its Hessian is 0, three concurrent lines,
// or a multiple of it, a triangle); singular points are the points where
// the curve meets a polar conic and every partial derivative vanishes,
// flexes those where it meets its Hessian and is smooth, points at infinity
// those where it meets Z = 0 (plane_form.h finds each intersection).
#include "plotter/analysis/cubic_study.h"

#include <flint/fmpq_mpoly_factor.h>

#include <algorithm>
#include <cstddef>

#include "plotter/analysis/point_study.h"
#include "plotter/analysis/weierstrass_change.h"

namespace velmora::plotter {

namespace {

using plane::Derivatives;
using plane::Form;
using plane::Point;

// The most digits the ten coefficients may have in all, numerators and
// denominators together: within it the study takes a few seconds at most
// (velmora-plot --describe under /usr/bin/time: 0.4 s for twenty 48-digit
// numbers, 4.8 s for a cubic of 165-digit numbers whose real flex lies far
// beyond the double range), beyond it the points found on resultants of
// degree 9 grow as the cube.
constexpr std::size_t kMostDigits = 1000;
// Up to this many digits the minimal polynomials of the points' coordinates
// are found too: beyond it their resultants would take most of the time
// (2 s of 2.4 for twenty 48-digit numbers).
constexpr std::size_t kPolynomialDigits = 200;

// Poles of the polar conics and lines meeting the curve, tried in turn
// until one misses every line of the curve and every singular point.
constexpr long kGenericVectors[][3] = {{1, 2, 3},  {2, -1, 5}, {3, 5, -2},  {-4, 1, 7},
                                       {5, 7, 11}, {7, -3, 2}, {1, -6, -5}, {9, 4, -7}};

std::size_t DigitsOf(const ExactCubic& cubic) {
  std::size_t digits = 0;
  for (const Fraction& c : cubic.coefficients) {
    digits += DecimalText(fmpq_numref(c.p)).size() + DecimalText(fmpq_denref(c.p)).size();
  }
  return digits;
}

Form LinearForm(const long (&v)[3]) {
  Form l;
  for (int i = 0; i < 3; ++i) {
    l = plane::Sum(l, plane::ScaledBy(plane::VariableForm(static_cast<plane::Variable>(i)), v[i]));
  }
  return l;
}

// The coefficients of a line as a rational vector.
std::array<Fraction, 3> LineVector(const Form& line) {
  std::array<Fraction, 3> v;
  for (int i = 0; i < 3; ++i) {
    const Form d = plane::Partial(line, static_cast<plane::Variable>(i));
    if (!plane::IsZero(d)) fmpq_mpoly_get_term_coeff_fmpq(v[i].p, d.p, 0, plane::Ring());
  }
  return v;
}

StudyLine RationalLine(const Form& line) {
  const std::array<Fraction, 3> v = LineVector(line);
  if (fmpq_is_zero(v[0].p) && fmpq_is_zero(v[1].p)) return {0, 0, 1};
  return plane::NormalisedLine(fmpq_get_d(v[0].p), fmpq_get_d(v[1].p), fmpq_get_d(v[2].p));
}

// The point where two distinct rational lines meet.
Point Meeting(const Form& l, const Form& m) {
  const std::array<Fraction, 3> a = LineVector(l), b = LineVector(m);
  std::array<Fraction, 3> c;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    Fraction t;
    fmpq_mul(c[i].p, a[j].p, b[k].p);
    fmpq_mul(t.p, a[k].p, b[j].p);
    fmpq_sub(c[i].p, c[i].p, t.p);
  }
  return plane::RationalPoint(c[0].p, c[1].p, c[2].p);
}

// The symmetric matrix of a conic: half its second partial derivatives.
using ConicMatrix = std::array<std::array<Fraction, 3>, 3>;
ConicMatrix MatrixOf(const Form& conic) {
  ConicMatrix m;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Form d = plane::Partial(plane::Partial(conic, static_cast<plane::Variable>(i)),
                                    static_cast<plane::Variable>(j));
      if (!plane::IsZero(d)) fmpq_mpoly_get_term_coeff_fmpq(m[i][j].p, d.p, 0, plane::Ring());
      fmpq_div_2exp(m[i][j].p, m[i][j].p, 1);
    }
  }
  return m;
}

Fraction Minor(const ConicMatrix& m, int r1, int r2, int c1, int c2) {
  Fraction a, b;
  fmpq_mul(a.p, m[r1][c1].p, m[r2][c2].p);
  fmpq_mul(b.p, m[r1][c2].p, m[r2][c1].p);
  fmpq_sub(a.p, a.p, b.p);
  return a;
}

Fraction Determinant(const ConicMatrix& m) {
  Fraction d, t;
  fmpq_mul(d.p, m[0][0].p, Minor(m, 1, 2, 1, 2).p);
  fmpq_mul(t.p, m[0][1].p, Minor(m, 1, 2, 0, 2).p);
  fmpq_sub(d.p, d.p, t.p);
  fmpq_mul(t.p, m[0][2].p, Minor(m, 1, 2, 0, 1).p);
  fmpq_add(d.p, d.p, t.p);
  return d;
}

// ellipse, parabola, hyperbola or empty for a conic of rank 3; two_lines,
// two_complex_lines (meeting in a real point) for rank 2; double_line.
std::string ConicType(const Form& conic) {
  const ConicMatrix m = MatrixOf(conic);
  const Fraction det = Determinant(m);
  const int quadratic = fmpq_sgn(Minor(m, 0, 1, 0, 1).p);
  if (!fmpq_is_zero(det.p)) {
    if (quadratic < 0) return "hyperbola";
    if (quadratic == 0) return "parabola";
    // A definite form has no real zero but 0.
    return fmpq_sgn(m[0][0].p) * fmpq_sgn(det.p) > 0 ? "empty" : "ellipse";
  }
  // Rank 2: the sum of the principal minors is the product of the two
  // nonzero eigenvalues.
  Fraction sum = Minor(m, 0, 1, 0, 1);
  fmpq_add(sum.p, sum.p, Minor(m, 0, 2, 0, 2).p);
  fmpq_add(sum.p, sum.p, Minor(m, 1, 2, 1, 2).p);
  if (fmpq_sgn(sum.p) < 0) return "two_lines";
  if (fmpq_sgn(sum.p) > 0) return "two_complex_lines";
  return "double_line";
}

// How a rational line meets a conic: secant, tangent or missing, by the
// discriminant of the conic on two points p, q spanning the line.
std::string LineMeetsConic(const Form& line, const Form& conic) {
  const std::array<Fraction, 3> l = LineVector(line);
  // Two independent vectors orthogonal to l: crosses with unit vectors.
  std::vector<std::array<Fraction, 3>> spanning;
  for (int e = 0; e < 3 && spanning.size() < 2; ++e) {
    std::array<Fraction, 3> v;
    // l x e_e.
    const int j = (e + 1) % 3, k = (e + 2) % 3;
    fmpq_set(v[j].p, l[k].p);
    fmpq_neg(v[k].p, l[j].p);
    if (fmpq_is_zero(v[j].p) && fmpq_is_zero(v[k].p)) continue;
    if (spanning.size() == 1) {
      // Skip a multiple of the first.
      bool parallel = true;
      for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
          Fraction x, y;
          fmpq_mul(x.p, spanning[0][a].p, v[b].p);
          fmpq_mul(y.p, spanning[0][b].p, v[a].p);
          if (!fmpq_equal(x.p, y.p)) parallel = false;
        }
      }
      if (parallel) continue;
    }
    spanning.push_back(v);
  }
  const ConicMatrix m = MatrixOf(conic);
  const auto bilinear = [&](const std::array<Fraction, 3>& a, const std::array<Fraction, 3>& b) {
    Fraction sum, t;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        fmpq_mul(t.p, a[i].p, m[i][j].p);
        fmpq_mul(t.p, t.p, b[j].p);
        fmpq_add(sum.p, sum.p, t.p);
      }
    }
    return sum;
  };
  const Fraction a = bilinear(spanning[0], spanning[0]), b = bilinear(spanning[0], spanning[1]),
                 c = bilinear(spanning[1], spanning[1]);
  Fraction d, t;
  fmpq_mul(d.p, b.p, b.p);
  fmpq_mul(t.p, a.p, c.p);
  fmpq_sub(d.p, d.p, t.p);
  if (fmpq_sgn(d.p) > 0) return "secant";
  if (fmpq_sgn(d.p) == 0) return "tangent";
  return "missing";
}

// The real singular points of a reduced curve: where it meets a polar
// conic (which shares no component with it for a pole off its lines) and
// every partial derivative vanishes.
[[nodiscard]] bool SingularPointsOf(const Derivatives& d, std::vector<Point>& points,
                                    std::string& error) {
  for (const auto& pole : kGenericVectors) {
    Form polar;
    for (int i = 0; i < 3; ++i) polar = plane::Sum(polar, plane::ScaledBy(d.first[i], pole[i]));
    plane::Intersection meeting;
    if (!plane::Intersect(d.f, polar, meeting, error)) continue;
    points.clear();
    for (Point& p : meeting.real) {
      if (plane::IsSingular(d, p)) points.push_back(p);
    }
    return true;
  }
  return false;
}

// The real lines of a reduced curve made of lines: the tangent at each
// real point where a line that misses the singular points meets it.
std::vector<StudyLine> RealLinesOf(const Derivatives& d) {
  for (const auto& vector : kGenericVectors) {
    plane::Intersection meeting;
    std::string error;
    if (!plane::Intersect(d.f, LinearForm(vector), meeting, error)) continue;
    std::vector<StudyLine> lines;
    bool misses = true;
    for (Point& p : meeting.real) {
      if (plane::IsSingular(d, p)) misses = false;
      if (misses) lines.push_back(plane::StudyLineOf(p, plane::Gradient(d, p)));
    }
    if (misses) return lines;
  }
  return {};
}

// The points at infinity of a reduced curve, with asymptotes and branches.
[[nodiscard]] bool InfinityOf(const Derivatives& d, const plane::PointContext& context,
                              CubicStudy& study, std::string& error) {
  plane::Intersection meeting;
  if (!plane::Intersect(d.f, plane::VariableForm(plane::kZ), meeting, error)) return false;
  study.complex_points_at_infinity = meeting.distinct - static_cast<int>(meeting.real.size());
  for (Point& p : meeting.real) {
    StudyInfinity at;
    at.point = plane::StudyPointOf(p, context);
    at.singular = plane::IsSingular(d, p);
    const std::vector<StudyLine> tangents =
        at.singular ? plane::SingularPointStudy(d, p, context).tangents
                    : std::vector<StudyLine>{plane::StudyLineOf(p, plane::Gradient(d, p))};
    for (const StudyLine& l : tangents) {
      if (l.a == 0 && l.b == 0) {
        at.parabolic = true;
      } else {
        at.asymptotes.push_back(l);
      }
    }
    study.at_infinity.push_back(at);
  }
  return true;
}

// Flexes of an irreducible cubic: smooth points on its Hessian.
[[nodiscard]] bool FlexesOf(const Derivatives& d, const plane::PointContext& context,
                            CubicStudy& study, std::string& error) {
  plane::Intersection meeting;
  if (!plane::Intersect(d.f, plane::Hessian(d.f), meeting, error)) return false;
  study.complex_flexes = meeting.distinct - static_cast<int>(meeting.real.size());
  std::vector<std::array<double, 3>> places;
  for (Point& p : meeting.real) {
    if (plane::IsSingular(d, p)) continue;
    study.flexes.push_back(
        {plane::StudyPointOf(p, context), plane::StudyLineOf(p, plane::Gradient(d, p))});
    places.push_back(p.Homogeneous());
  }
  if (study.kind == "smooth" && places.size() == 3) {
    study.has_flex_line = true;
    study.flex_line = plane::LineThrough(places[0], places[1]);
  }
  return true;
}

struct Factor {
  Form form;
  int multiplicity = 1;
};

std::vector<Factor> FactorsOf(const Form& f, bool& ok) {
  fmpq_mpoly_factor_t found;
  fmpq_mpoly_factor_init(found, plane::Ring());
  ok = fmpq_mpoly_factor(found, f.p, plane::Ring()) != 0;
  std::vector<Factor> factors;
  for (slong i = 0; ok && i < found->num; ++i) {
    Factor factor;
    fmpq_mpoly_factor_get_base(factor.form.p, found, i, plane::Ring());
    factor.multiplicity = static_cast<int>(fmpq_mpoly_factor_get_exp_si(found, i, plane::Ring()));
    factors.push_back(factor);
  }
  fmpq_mpoly_factor_clear(found, plane::Ring());
  // Higher degrees first, then higher multiplicities.
  std::stable_sort(factors.begin(), factors.end(), [](const Factor& a, const Factor& b) {
    const int da = plane::TotalDegree(a.form), db = plane::TotalDegree(b.form);
    return da != db ? da > db : a.multiplicity > b.multiplicity;
  });
  return factors;
}

// The kind of a reduced curve of degree 2 or 3 from its factors over Q, and
// the number of singular points it has over C.
int Classify(const Form& f, const std::vector<Factor>& factors, CubicStudy& study) {
  const int degree = plane::TotalDegree(f);
  if (degree == 1) {
    study.kind = "line";
    return 0;
  }
  if (degree == 2) {
    study.conic_type = ConicType(f);
    study.kind = study.conic_type == "empty" ? "empty_conic" : study.conic_type;
    return study.conic_type.find("lines") != std::string::npos ? 1 : 0;
  }
  if (factors.size() == 1) {
    if (study.invariants.smooth) {
      study.kind = "smooth";
      study.real_components = fmpq_sgn(study.invariants.discriminant.p) < 0 ? 2 : 1;
      return 0;
    }
    const Form hessian = plane::Hessian(f);
    if (plane::IsZero(hessian)) {
      study.kind = "three_concurrent_lines";
      return 1;
    }
    if (plane::Proportional(hessian, f)) {
      study.kind = "three_lines";
      return 3;
    }
    // The one singular point's kind names the cubic (set by the caller).
    study.kind = "irreducible_singular";
    return 1;
  }
  if (factors.size() == 2) {
    const Form &conic = factors[0].form, &line = factors[1].form;
    study.conic_type = ConicType(conic);
    if (study.conic_type == "two_lines" || study.conic_type == "two_complex_lines") {
      // The conic's vertex is its one singular point.
      const Derivatives d = plane::DerivativesOf(conic);
      std::vector<Point> vertex;
      std::string error;
      const bool concurrent = SingularPointsOf(d, vertex, error) && vertex.size() == 1 &&
                              plotter::IsZero(plane::ValueAt(line, vertex[0]));
      study.kind = concurrent ? "three_concurrent_lines" : "three_lines";
      return concurrent ? 1 : 3;
    }
    study.kind = "conic_and_line";
    study.line_meets_conic = LineMeetsConic(line, conic);
    return study.line_meets_conic == "tangent" ? 1 : 2;
  }
  // Three rational lines: concurrent when the determinant of their
  // coefficients vanishes.
  ConicMatrix rows;
  for (int i = 0; i < 3; ++i) rows[i] = LineVector(factors[i].form);
  const bool concurrent = fmpq_is_zero(Determinant(rows).p);
  study.kind = concurrent ? "three_concurrent_lines" : "three_lines";
  return concurrent ? 1 : 3;
}

// A curve with a multiple line: L^2 M, L^3 or (a conic) L^2.
void StudyMultipleLine(const std::vector<Factor>& factors, const plane::PointContext& context,
                       CubicStudy& study) {
  const Form& l = factors[0].form;
  study.has_singular_line = true;
  study.singular_line = RationalLine(l);
  study.singular_line_multiplicity = factors[0].multiplicity;
  study.kind = factors[0].multiplicity == 3 ? "triple_line" : "double_line";
  for (const Factor& factor : factors) {
    study.real_lines.push_back(RationalLine(factor.form));
    const StudyLine& line = study.real_lines.back();
    // The line's point at infinity, (b : -a : 0), is its own asymptote.
    const std::array<Fraction, 3> v = LineVector(factor.form);
    Fraction minus_a, zero;
    fmpq_neg(minus_a.p, v[0].p);
    Point p = plane::RationalPoint(v[1].p, minus_a.p, zero.p);
    StudyInfinity at;
    at.point = plane::StudyPointOf(p, context);
    at.singular = factor.multiplicity > 1;
    at.asymptotes.push_back(line);
    const bool known = std::any_of(
        study.at_infinity.begin(), study.at_infinity.end(), [&](const StudyInfinity& other) {
          return other.point.x == at.point.x && other.point.y == at.point.y;
        });
    if (!known) {
      study.at_infinity.push_back(at);
    } else {
      study.at_infinity.back().asymptotes.push_back(line);
      study.at_infinity.back().singular = true;
    }
  }
  if (factors.size() == 2) {
    study.kind = "double_line_and_line";
    Point p = Meeting(l, factors[1].form);
    StudySingularPoint triple;
    triple.point = plane::StudyPointOf(p, context);
    triple.kind = "triple";
    triple.triple_kind = "a double line and a line";
    triple.tangents = study.real_lines;
    study.singular_points.push_back(triple);
  }
}

// The real components in the projective plane, by kind: a conic with real
// points is one oval there (a parabola and a hyperbola close at infinity),
// a node joins the branches through it, the two complex lines of an
// isolated singular point leave that point alone.
std::vector<std::string> ComponentsOf(const CubicStudy& s) {
  const std::string& k = s.kind;
  const bool real_conic =
      s.conic_type == "ellipse" || s.conic_type == "parabola" || s.conic_type == "hyperbola";
  if (k == "smooth") {
    return s.real_components == 2 ? std::vector<std::string>{"odd branch", "oval"}
                                  : std::vector<std::string>{"odd branch"};
  }
  if (k == "nodal") return {"odd branch with a node"};
  if (k == "acnodal") return {"odd branch", "isolated point"};
  if (k == "cuspidal") return {"odd branch with a cusp"};
  if (k == "conic_and_line") {
    if (!real_conic) return {"line"};
    if (s.line_meets_conic == "missing") return {"line", "oval"};
    return {"line and conic"};
  }
  if (k == "three_lines") {
    return s.complex_lines == 0 ? std::vector<std::string>{"lines"}
                                : std::vector<std::string>{"line", "isolated point"};
  }
  if (k == "three_concurrent_lines") {
    return {s.complex_lines == 0 ? "lines" : "line"};
  }
  if (k == "double_line_and_line" || k == "two_lines") return {"lines"};
  if (k == "triple_line" || k == "double_line" || k == "line") return {"line"};
  if (k == "ellipse" || k == "parabola" || k == "hyperbola") return {"oval"};
  if (k == "two_complex_lines") return {"isolated point"};
  return {};
}

}  // namespace

bool StudyCubic(const ExactCubic& cubic, const ExactRegion& region, CubicStudy& study,
                std::string& error) {
  study = CubicStudy();
  if (DigitsOf(cubic) > kMostDigits) {
    error = "the coefficients have more than 1000 digits in all";
    return false;
  }
  const plane::PointContext context{region, DigitsOf(cubic) <= kPolynomialDigits};
  const Form f = plane::FormOfEquation(cubic);
  study.degree = plane::TotalDegree(f);
  if (study.degree < 0) {
    error = "the equation is 0 = 0, which every point satisfies: not a curve";
    return false;
  }
  study.has_region_topology =
      StudyRegionTopology(cubic, region, study.region_topology, study.region_topology_error);
  if (study.degree == 0) {
    study.kind = "no_points";
    return true;
  }
  bool factored = false;
  const std::vector<Factor> factors = FactorsOf(f, factored);
  if (!factored) {
    error = "the factorisation of the equation failed";
    return false;
  }
  for (const Factor& factor : factors) {
    study.rational_factors.push_back(
        {plane::Text(factor.form), plane::TotalDegree(factor.form), factor.multiplicity});
  }
  study.irreducible_over_q = factors.size() == 1 && factors[0].multiplicity == 1;
  if (study.degree == 3) {
    study.has_invariants = true;
    study.invariants = InvariantsOf(f);
  }
  if (factors[0].multiplicity > 1 || (factors.size() > 1 && factors[1].multiplicity > 1)) {
    // Sorted by degree, so a multiple factor is a line and comes first or
    // follows the other line.
    std::vector<Factor> lines = factors;
    if (lines[0].multiplicity == 1) std::swap(lines[0], lines[1]);
    StudyMultipleLine(lines, context, study);
    study.component_kinds = ComponentsOf(study);
    study.real_components = static_cast<int>(study.component_kinds.size());
    return true;
  }
  const int singular_count = Classify(f, factors, study);
  const Derivatives d = plane::DerivativesOf(f);
  std::vector<Point> singular;
  if (singular_count > 0 && !SingularPointsOf(d, singular, error)) return false;
  for (Point& p : singular) {
    study.singular_points.push_back(plane::SingularPointStudy(d, p, context));
  }
  study.complex_singular_points = singular_count - static_cast<int>(singular.size());
  if (study.kind == "irreducible_singular") {
    const std::string& kind = study.singular_points.front().kind;
    study.kind = kind == "node" ? "nodal" : kind == "isolated" ? "acnodal" : "cuspidal";
  }
  const bool lines = study.kind == "line" || study.kind.find("lines") != std::string::npos;
  if (lines) {
    study.real_lines = RealLinesOf(d);
    const int total = study.degree;
    study.complex_lines = total - static_cast<int>(study.real_lines.size());
  }
  if (!InfinityOf(d, context, study, error)) return false;
  const bool irreducible = study.kind == "smooth" || study.kind == "nodal" ||
                           study.kind == "acnodal" || study.kind == "cuspidal";
  if (irreducible && !FlexesOf(d, context, study, error)) return false;
  study.component_kinds = ComponentsOf(study);
  study.real_components = static_cast<int>(study.component_kinds.size());
  if (study.kind == "smooth" && !study.flexes.empty()) {
    study.has_weierstrass_change =
        WeierstrassChange(f, study.flexes.front(), study.invariants.weierstrass_a,
                          study.invariants.weierstrass_b, study.weierstrass_change);
  }
  return true;
}

}  // namespace velmora::plotter
