// SPDX-License-Identifier: GPL-3.0-or-later
// The exact graph of a cubic in a region. The cubic is factored over Q
// (FLINT's multivariate polynomials): factors free of y are vertical lines,
// the others, each once, form the traced curve R. The cuts are the real
// roots in [XMin, XMax] of R's leading coefficient and discriminant in y, of
// R on the lines y = YMin and y = YMax, and of the vertical lines, with XMin
// and XMax: real algebraic numbers, each an isolated root of an irreducible
// integer polynomial. Above each cut x = e the curve's points are the roots
// of R(e, y), a polynomial over the number field Q(e), counted and isolated
// by a Sturm sequence whose signs real_root.h decides exactly. An arc
// between cuts e < e' is joined at e by guard lines y = g between the
// points above e: once no guard line meets the curve between e and a
// rational x, the arc's point above x lies between the same two guards as
// its limit, the point above e.
#include "plotter/analysis/curve_graph.h"

#include <flint/fmpq_mpoly.h>
#include <flint/fmpq_mpoly_factor.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>

#include "plotter/analysis/number_field.h"
#include "plotter/analysis/real_root.h"

namespace velmora::plotter {

namespace {

// A coordinate is narrowed to 2^-kBits of its magnitude (at least 1).
constexpr int kBits = 44;

// Polynomials in x (variable 0) and y (variable 1) over Q.
struct Bivariate {
  fmpq_mpoly_ctx_t ctx;
  Bivariate() { fmpq_mpoly_ctx_init(ctx, 2, ORD_LEX); }
  ~Bivariate() { fmpq_mpoly_ctx_clear(ctx); }
  Bivariate(const Bivariate&) = delete;
  Bivariate& operator=(const Bivariate&) = delete;
};

struct Mpoly {
  const Bivariate& ring;
  fmpq_mpoly_t p;
  explicit Mpoly(const Bivariate& r) : ring(r) { fmpq_mpoly_init(p, ring.ctx); }
  Mpoly(const Mpoly& other) : ring(other.ring) {
    fmpq_mpoly_init(p, ring.ctx);
    fmpq_mpoly_set(p, other.p, ring.ctx);
  }
  Mpoly& operator=(const Mpoly&) = delete;
  ~Mpoly() { fmpq_mpoly_clear(p, ring.ctx); }
};

Mpoly PolynomialOf(const Bivariate& ring, const ExactCubic& cubic) {
  Mpoly f(ring);
  for (int k = 0; k < kCoefficientCount; ++k) {
    ulong powers[2] = {ulong(kCoefficientPowers[k][0]), ulong(kCoefficientPowers[k][1])};
    fmpq_mpoly_set_coeff_fmpq_ui(f.p, cubic.coefficients[k].p, powers, ring.ctx);
  }
  return f;
}

ExactCubic CubicOf(const Mpoly& f) {
  ExactCubic cubic;
  for (Fraction& c : cubic.coefficients) c = RationalOf(0);
  for (slong t = 0; t < fmpq_mpoly_length(f.p, f.ring.ctx); ++t) {
    ulong powers[2];
    fmpq_mpoly_get_term_exp_ui(powers, f.p, t, f.ring.ctx);
    Fraction c;
    fmpq_mpoly_get_term_coeff_fmpq(c.p, f.p, t, f.ring.ctx);
    for (int k = 0; k < kCoefficientCount; ++k) {
      if (ulong(kCoefficientPowers[k][0]) == powers[0] &&
          ulong(kCoefficientPowers[k][1]) == powers[1]) {
        cubic.coefficients[k] = c;
      }
    }
  }
  return cubic;
}

// f as a polynomial in y whose coefficients are polynomials in x.
QPolyPoly InY(const Mpoly& f) {
  QPolyPoly poly;
  for (slong t = 0; t < fmpq_mpoly_length(f.p, f.ring.ctx); ++t) {
    ulong powers[2];
    fmpq_mpoly_get_term_exp_ui(powers, f.p, t, f.ring.ctx);
    Fraction c;
    fmpq_mpoly_get_term_coeff_fmpq(c.p, f.p, t, f.ring.ctx);
    if (poly.size() <= powers[1]) poly.resize(powers[1] + 1);
    QPoly term;
    fmpq_poly_set_coeff_fmpq(term.p, slong(powers[0]), c.p);
    fmpq_poly_add(poly[powers[1]].p, poly[powers[1]].p, term.p);
  }
  Trim(poly);
  return poly;
}

// sum of poly[j] y^j at a rational y: a polynomial in x (or, for a
// polynomial over Q(a), an element of Q(a)).
QPoly AtY(const QPolyPoly& poly, const fmpq_t y) {
  QPoly sum;
  for (int j = Degree(poly); j >= 0; --j) {
    fmpq_poly_scalar_mul_fmpq(sum.p, sum.p, y);
    fmpq_poly_add(sum.p, sum.p, poly[j].p);
  }
  return sum;
}

// ---- Real algebraic numbers: a root of an irreducible integer polynomial.

// Halves the interval of an irrational root (a rational one is exact).
void Halve(RealRoot& a) {
  if (fmpq_equal(a.lo.p, a.hi.p)) return;
  Fraction middle;
  fmpq_add(middle.p, a.lo.p, a.hi.p);
  fmpq_div_2exp(middle.p, middle.p, 1);
  CompareWith(a, middle.p);
}

// Whether two roots are the same number: roots of one irreducible
// polynomial whose intervals share a root of it (each holds only one).
bool Same(const RealRoot& a, const RealRoot& b) {
  if (!fmpz_poly_equal(a.m.p, b.m.p)) return false;
  const fmpq* lo = fmpq_cmp(a.lo.p, b.lo.p) > 0 ? a.lo.p : b.lo.p;
  const fmpq* hi = fmpq_cmp(a.hi.p, b.hi.p) < 0 ? a.hi.p : b.hi.p;
  if (fmpq_cmp(lo, hi) > 0) return false;
  Fraction at_lo, at_hi;
  fmpz_poly_evaluate_fmpq(at_lo.p, a.m.p, lo);
  fmpz_poly_evaluate_fmpq(at_hi.p, a.m.p, hi);
  return fmpq_sgn(at_lo.p) == 0 || fmpq_sgn(at_hi.p) == 0 || fmpq_sgn(at_lo.p) != fmpq_sgn(at_hi.p);
}

// The sign of a - b for two different numbers, their intervals narrowed
// until they are apart.
int Compare(RealRoot& a, RealRoot& b) {
  for (;;) {
    if (fmpq_cmp(a.hi.p, b.lo.p) < 0) return -1;
    if (fmpq_cmp(b.hi.p, a.lo.p) < 0) return 1;
    Halve(a);
    Halve(b);
  }
}

// A rational strictly between a < b.
Fraction Between(RealRoot& a, RealRoot& b) {
  Compare(a, b);
  Fraction middle;
  fmpq_add(middle.p, a.hi.p, b.lo.p);
  fmpq_div_2exp(middle.p, middle.p, 1);
  return middle;
}

// The real roots of a nonzero polynomial over Q, each once, unordered.
std::vector<RealRoot> RealRootsOfPoly(const QPoly& q) {
  std::vector<RealRoot> roots;
  for (const IrreducibleFactor& factor : IrreducibleFactors(q)) {
    for (RealRoot& r : RealRootsOf(factor.m.p)) roots.push_back(r);
  }
  return roots;
}

RealRoot RationalRoot(const fmpq_t q) {
  ZPoly m;
  fmpz_poly_set_coeff_fmpz(m.p, 1, fmpq_denref(q));
  fmpz_t minus;
  fmpz_init(minus);
  fmpz_neg(minus, fmpq_numref(q));
  fmpz_poly_set_coeff_fmpz(m.p, 0, minus);
  fmpz_clear(minus);
  return RealRootsOf(m.p).front();
}

// lo <= a <= hi, exactly.
bool InRange(RealRoot& a, const fmpq_t lo, const fmpq_t hi) {
  return CompareWith(a, lo) >= 0 && CompareWith(a, hi) <= 0;
}

// A rational narrowed toward a coordinate to 2^-kBits of its magnitude:
// whether [lo, hi] is that narrow.
bool Narrow(const fmpq_t lo, const fmpq_t hi) {
  Fraction width, scale;
  fmpq_sub(width.p, hi, lo);
  fmpq_abs(scale.p, lo);
  if (fmpq_cmp_si(scale.p, 1) < 0) fmpq_one(scale.p);
  fmpq_div_2exp(scale.p, scale.p, kBits);
  return fmpq_cmp(width.p, scale.p) <= 0;
}

double NearestDouble(const fmpq_t q) {
  Fraction value;
  fmpq_set(value.p, q);
  return NearestDouble(value);
}

// ---- Polynomials in y over Q(a).

// a mod b and a / b (b not zero), by long division over the field.
void Divide(const NumberField& k, QPolyPoly a, const QPolyPoly& b, QPolyPoly& quotient,
            QPolyPoly& remainder) {
  Trim(a);
  const QPoly lead_inverse = Inverse(k, b.back());
  quotient.assign(a.size() >= b.size() ? a.size() - b.size() + 1 : 0, QPoly());
  while (Degree(a) >= Degree(b)) {
    const int shift = Degree(a) - Degree(b);
    const QPoly factor = Multiply(k, a.back(), lead_inverse);
    quotient[shift] = factor;
    for (int j = 0; j <= Degree(b); ++j) {
      a[j + shift] = Subtract(k, a[j + shift], Multiply(k, factor, b[j]));
    }
    a.pop_back();
    Trim(a);
  }
  remainder = a;
}

// A polynomial over Q(e), e a real root: its real roots with y_min <= y <=
// y_max, each in a closed interval [lo, hi] where h changes sign (lo < hi)
// or that is the root (lo = hi), h being the polynomial with each root once.
struct Fiber {
  NumberField k;
  RealRoot x;
  QPolyPoly h;
  std::vector<QPolyPoly> sturm;
  struct Root {
    Fraction lo, hi;
    int sign_at_lo = 0;
  };
  std::vector<Root> roots;

  int Sign(const QPolyPoly& poly, const fmpq_t y) { return SignAt(k, x, AtY(poly, y)); }
  // Sign changes of the Sturm sequence at y, zeros skipped.
  int Changes(const fmpq_t y) {
    int changes = 0, last = 0;
    for (const QPolyPoly& s : sturm) {
      const int sign = Sign(s, y);
      if (sign != 0 && last != 0 && sign != last) ++changes;
      if (sign != 0) last = sign;
    }
    return changes;
  }
  // Cuts [lo, hi] at its middle, keeping the root.
  void Refine(Root& r) {
    if (fmpq_equal(r.lo.p, r.hi.p)) return;
    Fraction middle;
    fmpq_add(middle.p, r.lo.p, r.hi.p);
    fmpq_div_2exp(middle.p, middle.p, 1);
    const int sign = Sign(h, middle.p);
    if (sign == 0) {
      r.lo = middle;
      r.hi = middle;
    } else if (sign == r.sign_at_lo) {
      r.lo = middle;
    } else {
      r.hi = middle;
    }
  }
  double Value(Root& r) {
    while (!Narrow(r.lo.p, r.hi.p)) Refine(r);
    Fraction middle;
    fmpq_add(middle.p, r.lo.p, r.hi.p);
    fmpq_div_2exp(middle.p, middle.p, 1);
    return NearestDouble(middle.p) + 0.0;
  }
  // Whether the root is one of g's, for a g that divides h: g then has no
  // other root in the root's interval and only simple ones.
  bool IsRootOf(const Root& r, const QPolyPoly& g) {
    if (Degree(g) < 1) return false;
    const int at_lo = Sign(g, r.lo.p);
    if (fmpq_equal(r.lo.p, r.hi.p)) return at_lo == 0;
    return at_lo * Sign(g, r.hi.p) < 0;
  }
  // The sign of root - q, for a q that is not the root.
  int CompareRoot(Root& r, const fmpq_t q) {
    for (;;) {
      if (fmpq_cmp(r.hi.p, q) < 0) return -1;
      if (fmpq_cmp(r.lo.p, q) > 0) return 1;
      Refine(r);
    }
  }
};

// The roots of h in (lo, hi], which hold `count` of them (V(lo) - V(hi)).
void Isolate(Fiber& fiber, const Fraction& lo, const Fraction& hi, int changes_lo, int changes_hi) {
  const int count = changes_lo - changes_hi;
  if (count <= 0) return;
  if (count == 1) {
    Fiber::Root r;
    r.lo = lo;
    r.hi = hi;
    if (fiber.Sign(fiber.h, hi.p) == 0) {
      r.lo = hi;
    } else {
      // lo may be the root of the interval below: move it up to a point
      // that is none, keeping this root above it.
      int changes = changes_lo;
      while (fiber.Sign(fiber.h, r.lo.p) == 0) {
        Fraction middle;
        fmpq_add(middle.p, r.lo.p, r.hi.p);
        fmpq_div_2exp(middle.p, middle.p, 1);
        const int at_middle = fiber.Changes(middle.p);
        if (changes - at_middle == 1) {
          r.hi = middle;
          if (fiber.Sign(fiber.h, middle.p) == 0) {
            r.lo = middle;
            break;
          }
        } else {
          r.lo = middle;
          changes = at_middle;
        }
      }
      r.sign_at_lo = fiber.Sign(fiber.h, r.lo.p);
    }
    fiber.roots.push_back(r);
    return;
  }
  Fraction middle;
  fmpq_add(middle.p, lo.p, hi.p);
  fmpq_div_2exp(middle.p, middle.p, 1);
  const int changes_middle = fiber.Changes(middle.p);
  Isolate(fiber, lo, middle, changes_lo, changes_middle);
  Isolate(fiber, middle, hi, changes_middle, changes_hi);
}

// The points of the curve poly(x, y) = 0 (poly in y over Q[x]) above x,
// with y_min <= y <= y_max. No roots when poly(x, y) is 0 for every y.
Fiber FiberAt(const QPolyPoly& poly, const RealRoot& x, const fmpq_t y_min, const fmpq_t y_max) {
  Fiber fiber{FieldOf(x.m.p), x, {}, {}, {}};
  const QPolyPoly f = InField(fiber.k, poly);
  if (Degree(f) < 1) return fiber;
  QPolyPoly quotient, remainder;
  Divide(fiber.k, f, Gcd(fiber.k, f, Derivative(fiber.k, f)), fiber.h, remainder);
  fiber.sturm = {fiber.h, Derivative(fiber.k, fiber.h)};
  for (;;) {
    Divide(fiber.k, fiber.sturm[fiber.sturm.size() - 2], fiber.sturm.back(), quotient, remainder);
    if (remainder.empty()) break;
    for (QPoly& c : remainder) c = Subtract(fiber.k, QPoly(), c);
    fiber.sturm.push_back(remainder);
  }
  Fraction lo, hi;
  fmpq_set(lo.p, y_min);
  fmpq_set(hi.p, y_max);
  if (fiber.Sign(fiber.h, lo.p) == 0) fiber.roots.push_back({lo, lo, 0});
  Isolate(fiber, lo, hi, fiber.Changes(lo.p), fiber.Changes(hi.p));
  return fiber;
}

// ---- The graph.

struct Cut {
  RealRoot x;
  Fiber fiber;
  std::vector<int> vertices;  // of fiber.roots
  // Rationals between the consecutive roots of the fiber.
  std::vector<Fraction> guards;
};

// The partial derivative in x of a polynomial in y over Q[x].
QPolyPoly DerivativeInX(const QPolyPoly& poly) {
  QPolyPoly derivative(poly.size());
  for (size_t j = 0; j < poly.size(); ++j) fmpq_poly_derivative(derivative[j].p, poly[j].p);
  Trim(derivative);
  return derivative;
}

struct Builder {
  QPolyPoly curve;
  Fraction x_min, x_max, y_min, y_max;
  CurveGraph& graph;

  // What makes each point of the cut a vertex. A multiple root of the
  // curve above the cut is a point where the tangent is vertical, or where
  // the curve is singular when its derivative in x vanishes there too.
  void MarkVertices(Cut& cut) {
    const NumberField& k = cut.fiber.k;
    const QPolyPoly f = InField(k, curve);
    const QPolyPoly multiple = Gcd(k, cut.fiber.h, Gcd(k, f, Derivative(k, f)));
    const QPolyPoly singular = Gcd(k, multiple, InField(k, DerivativeInX(curve)));
    const bool on_side = CompareWith(cut.x, x_min.p) == 0 || CompareWith(cut.x, x_max.p) == 0;
    for (size_t j = 0; j < cut.fiber.roots.size(); ++j) {
      const Fiber::Root& r = cut.fiber.roots[j];
      GraphVertex& v = graph.vertices[size_t(cut.vertices[j])];
      v.singular = cut.fiber.IsRootOf(r, singular);
      v.vertical_tangent = !v.singular && cut.fiber.IsRootOf(r, multiple);
      v.on_border = on_side || (fmpq_equal(r.lo.p, r.hi.p) &&
                                (fmpq_equal(r.lo.p, y_min.p) || fmpq_equal(r.lo.p, y_max.p)));
    }
  }

  // The rational guards between the points of a cut.
  void SetGuards(Cut& cut) {
    for (size_t j = 0; j + 1 < cut.fiber.roots.size(); ++j) {
      Fiber::Root& below = cut.fiber.roots[j];
      Fiber::Root& above = cut.fiber.roots[j + 1];
      while (fmpq_cmp(below.hi.p, above.lo.p) >= 0) {
        cut.fiber.Refine(below);
        cut.fiber.Refine(above);
      }
      Fraction guard;
      fmpq_add(guard.p, below.hi.p, above.lo.p);
      fmpq_div_2exp(guard.p, guard.p, 1);
      cut.guards.push_back(guard);
    }
  }

  // A rational x' between the cut and the sample x (x itself when it will
  // do) such that no guard line of the cut meets the curve between the cut
  // and x'.
  Fraction Approach(Cut& cut, const Fraction& sample) {
    RealRoot x = RationalRoot(sample.p);
    const int side = Compare(x, cut.x);
    std::optional<RealRoot> nearest;
    for (const Fraction& guard : cut.guards) {
      for (RealRoot& r : RealRootsOfPoly(AtY(curve, guard.p))) {
        // A guard line never meets the curve on the cut itself.
        if (Compare(r, cut.x) != side || CompareWith(r, sample.p) * side > 0) continue;
        if (nearest && (Same(r, *nearest) || Compare(r, *nearest) * side > 0)) continue;
        nearest = r;
      }
    }
    if (!nearest) return sample;
    return side > 0 ? Between(cut.x, *nearest) : Between(*nearest, cut.x);
  }

  // The vertex of the cut that the arc of `branch` of the fiber above the
  // sample tends to.
  bool EndOf(Cut& cut, const Fraction& sample, int branch, size_t branches, int& vertex) {
    const Fraction near = Approach(cut, sample);
    Fiber at = FiberAt(curve, RationalRoot(near.p), y_min.p, y_max.p);
    if (at.roots.size() != branches) return false;
    size_t below = 0;
    for (const Fraction& guard : cut.guards) {
      if (at.CompareRoot(at.roots[size_t(branch)], guard.p) > 0) ++below;
    }
    if (below >= cut.vertices.size()) return false;
    vertex = cut.vertices[below];
    return true;
  }
};

}  // namespace

bool BuildCurveGraph(const ExactCubic& cubic, const ExactRegion& region, CurveGraph& graph,
                     std::string& error) {
  graph = CurveGraph();
  const Bivariate ring;
  const Mpoly f = PolynomialOf(ring, cubic);
  if (fmpq_mpoly_is_zero(f.p, ring.ctx)) {
    error = "the equation holds everywhere (its polynomial is 0)";
    return false;
  }
  fmpq_mpoly_factor_t factors;
  fmpq_mpoly_factor_init(factors, ring.ctx);
  if (!fmpq_mpoly_factor(factors, f.p, ring.ctx)) {
    fmpq_mpoly_factor_clear(factors, ring.ctx);
    error = "FLINT could not factor the polynomial";
    return false;
  }
  Mpoly traced(ring);
  fmpq_mpoly_one(traced.p, ring.ctx);
  std::vector<QPoly> cut_polys;
  std::vector<QPoly> vertical;
  for (slong i = 0; i < factors->num; ++i) {
    const fmpq_mpoly_struct* factor = factors->poly + i;
    if (fmpq_mpoly_degree_si(factor, 1, ring.ctx) > 0) {
      fmpq_mpoly_mul(traced.p, traced.p, factor, ring.ctx);
    } else {
      Mpoly line(ring);
      fmpq_mpoly_set(line.p, factor, ring.ctx);
      vertical.push_back(InY(line).front());
    }
  }
  fmpq_mpoly_factor_clear(factors, ring.ctx);
  graph.traced = CubicOf(traced);

  Builder b{InY(traced), region.x_min, region.x_max, region.y_min, region.y_max, graph};
  // The cuts: where the number of points above x changes (the leading
  // coefficient and the discriminant in y), where the curve crosses the
  // lines y = YMin and y = YMax, the vertical lines, and the sides.
  if (Degree(b.curve) >= 1) {
    cut_polys.push_back(b.curve.back());
    if (Degree(b.curve) >= 2) {
      Mpoly discriminant(ring);
      fmpq_mpoly_discriminant(discriminant.p, traced.p, 1, ring.ctx);
      cut_polys.push_back(InY(discriminant).front());
    }
    cut_polys.push_back(AtY(b.curve, b.y_min.p));
    cut_polys.push_back(AtY(b.curve, b.y_max.p));
  }
  for (const QPoly& line : vertical) cut_polys.push_back(line);

  std::vector<std::unique_ptr<Cut>> cuts;
  const auto add_cut = [&](RealRoot& x) {
    for (const auto& known : cuts) {
      if (Same(known->x, x)) return;
    }
    auto cut = std::make_unique<Cut>();
    cut->x = x;
    cuts.push_back(std::move(cut));
  };
  for (const QPoly& q : cut_polys) {
    if (IsZero(q)) continue;
    for (RealRoot& x : RealRootsOfPoly(q)) {
      if (InRange(x, b.x_min.p, b.x_max.p)) add_cut(x);
    }
  }
  for (const Fraction* side : {&b.x_min, &b.x_max}) {
    RealRoot x = RationalRoot(side->p);
    add_cut(x);
  }
  // Ascending, by insertion (each comparison narrows the intervals).
  for (size_t i = 1; i < cuts.size(); ++i) {
    for (size_t j = i; j > 0 && Compare(cuts[j]->x, cuts[j - 1]->x) < 0; --j) {
      std::swap(cuts[j], cuts[j - 1]);
    }
  }
  for (const auto& cut : cuts) {
    cut->fiber = FiberAt(b.curve, cut->x, b.y_min.p, b.y_max.p);
    const double x = ValueAt(cut->fiber.k, cut->x, GeneratorPoly());
    for (Fiber::Root& r : cut->fiber.roots) {
      cut->vertices.push_back(int(graph.vertices.size()));
      GraphVertex vertex;
      vertex.x = x;
      vertex.y = cut->fiber.Value(r);
      graph.vertices.push_back(vertex);
    }
    b.MarkVertices(*cut);
    b.SetGuards(*cut);
    // A vertical line of the curve is a cut of its own, and it meets the
    // rest of the curve at the cut's vertices.
    const bool on_vertical_line =
        std::any_of(vertical.begin(), vertical.end(),
                    [&](const QPoly& line) { return IsZero(Reduce(cut->fiber.k, line)); });
    if (!on_vertical_line) continue;
    for (const int v : cut->vertices) {
      graph.vertices[size_t(v)].vertical_line = int(graph.vertical_lines.size());
      graph.vertices[size_t(v)].singular = true;
      graph.vertices[size_t(v)].vertical_tangent = false;
    }
    graph.vertical_lines.push_back(x);
  }

  std::vector<bool> reached(graph.vertices.size(), false);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    Cut& left = *cuts[i];
    Cut& right = *cuts[i + 1];
    const Fraction sample = Between(left.x, right.x);
    Fiber above = FiberAt(b.curve, RationalRoot(sample.p), b.y_min.p, b.y_max.p);
    const size_t branches = above.roots.size();
    for (size_t branch = 0; branch < branches; ++branch) {
      GraphArc arc;
      arc.branch = int(branch);
      arc.branches = int(branches);
      arc.inside_x = NearestDouble(sample.p) + 0.0;
      arc.inside_y = above.Value(above.roots[branch]);
      if (!b.EndOf(left, sample, int(branch), branches, arc.left) ||
          !b.EndOf(right, sample, int(branch), branches, arc.right)) {
        error = "the branches of the curve could not be joined at a critical line";
        return false;
      }
      reached[size_t(arc.left)] = reached[size_t(arc.right)] = true;
      graph.arcs.push_back(arc);
    }
  }
  for (size_t v = 0; v < reached.size(); ++v) {
    if (!reached[v]) graph.isolated.push_back(int(v));
  }
  return true;
}

std::vector<double> RootsAbove(const ExactCubic& curve, const Fraction& x, const Fraction& y_min,
                               const Fraction& y_max) {
  const Bivariate ring;
  Fiber fiber = FiberAt(InY(PolynomialOf(ring, curve)), RationalRoot(x.p), y_min.p, y_max.p);
  std::vector<double> roots;
  for (Fiber::Root& r : fiber.roots) roots.push_back(fiber.Value(r));
  return roots;
}

}  // namespace velmora::plotter
