// SPDX-License-Identifier: GPL-3.0-or-later
// Every root that the line roots report is checked against the exact cubic
// of the line (the formulas of LineFamily evaluated in rational arithmetic,
// Boost.Multiprecision, on the very long double inputs): a simple root by a
// change of sign between the ends of its enclosure, a multiple root by the
// exact square-free decomposition, and the number of distinct roots by a
// Sturm sequence. The lines are those that are hard for the fast paths: lines
// through the long double nearest to a node, cusp, tacnode or triple point
// of a random cubic at a non-dyadic position, the lines one step beside
// them, and random ordinary lines; and, by name, the row on which an
// ellipse touches a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numeric/line_roots.h"

namespace velmora {

namespace {

using Integer = boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;

// ---- Exact polynomials in one variable, lowest degree first, without
// leading zeros (the zero polynomial is empty).

using Polynomial = std::vector<Rational>;

Rational Exactly(long double x) {
  if (x == 0) return 0;
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);
  // 64 bits hold every long double significand of the x87 format and less.
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  Rational r = Integer(mantissa);
  exponent -= 64;
  if (exponent >= 0) {
    r *= Rational(Integer(1) << exponent);
  } else {
    r /= Rational(Integer(1) << -exponent);
  }
  return x < 0 ? Rational(-r) : r;
}

Polynomial Trimmed(Polynomial p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
  return p;
}

int Degree(const Polynomial& p) { return static_cast<int>(p.size()) - 1; }

int SignOf(const Rational& x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

Rational ValueAt(const Polynomial& p, const Rational& t) {
  Rational s = 0;
  for (int i = Degree(p); i >= 0; --i) s = s * t + p[i];
  return s;
}

Polynomial Derivative(const Polynomial& p) {
  Polynomial d;
  for (int i = 1; i <= Degree(p); ++i) d.push_back(p[i] * i);
  return Trimmed(d);
}

// a = q b + r with deg r < deg b (b not zero); returns r, and q in quotient.
Polynomial Remainder(Polynomial a, const Polynomial& b, Polynomial* quotient = nullptr) {
  Polynomial q(std::max(0, Degree(a) - Degree(b) + 1));
  while (Degree(a) >= Degree(b) && !a.empty()) {
    const int shift = Degree(a) - Degree(b);
    const Rational factor = a.back() / b.back();
    q[shift] = factor;
    for (int i = 0; i <= Degree(b); ++i) a[i + shift] -= factor * b[i];
    a = Trimmed(a);
  }
  if (quotient != nullptr) *quotient = Trimmed(q);
  return a;
}

Polynomial Gcd(Polynomial a, Polynomial b) {
  while (!b.empty()) {
    Polynomial r = Remainder(a, b);
    a = std::move(b);
    b = std::move(r);
  }
  return a;
}

// p over its gcd with p': the same roots, each simple.
Polynomial SquareFree(const Polynomial& p) {
  if (Degree(p) < 1) return p;
  Polynomial q;
  Remainder(p, Gcd(p, Derivative(p)), &q);
  return q;
}

// The Sturm sequence of a square-free polynomial of degree >= 1 counts its
// distinct real roots: those in (a, b] are V(a) - V(b).
struct Sturm {
  std::vector<Polynomial> chain;

  explicit Sturm(const Polynomial& square_free) {
    chain.push_back(square_free);
    if (Degree(square_free) < 1) return;
    chain.push_back(Derivative(square_free));
    while (Degree(chain.back()) > 0) {
      Polynomial r = Remainder(chain[chain.size() - 2], chain.back());
      for (Rational& c : r) c = -c;
      chain.push_back(r);
    }
  }
  // The sign changes at t; at -inf (side -1) or +inf (side 1) when t is null.
  int Variations(const Rational* t, int side = 0) const {
    int changes = 0, last = 0;
    for (const Polynomial& p : chain) {
      int sign;
      if (t != nullptr) {
        sign = SignOf(ValueAt(p, *t));
      } else {
        sign = SignOf(p.back()) * (Degree(p) % 2 == 0 ? 1 : side);
      }
      if (sign == 0) continue;
      if (last != 0 && sign != last) ++changes;
      last = sign;
    }
    return changes;
  }
  int All() const {
    if (Degree(chain[0]) < 1) return 0;
    return Variations(nullptr, -1) - Variations(nullptr, 1);
  }
  // The distinct roots in [a, b].
  int In(const Rational& a, const Rational& b) const {
    if (Degree(chain[0]) < 1) return 0;
    return Variations(&a) - Variations(&b) + (ValueAt(chain[0], a) == 0 ? 1 : 0);
  }
};

// ---- The exact line cubic.

Polynomial ExactLineCubic(const LineFamily& f, long double v) {
  const Rational t = Exactly(v);
  const auto horner = [&t](const long double* c, int n) {
    Rational s = Exactly(c[0]);
    for (int i = 1; i < n; ++i) s = s * t + Exactly(c[i]);
    return s;
  };
  const long double lead[1] = {f.T3};
  return Trimmed({horner(f.T0, 4), horner(f.T1, 3), horner(f.T2, 2), horner(lead, 1)});
}

std::string Text(long double x) {
  char text[48];
  std::snprintf(text, sizeof text, "%.21Lg", x);
  return text;
}

// Checks roots against the exact cubic g, in the way the header promises.
testing::AssertionResult Certified(const Polynomial& g, const LineRoots& roots,
                                   long double tolerance) {
  if (g.empty()) {
    if (roots.IdenticallyZero && roots.Count == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the cubic is identically zero";
  }
  if (roots.IdenticallyZero) return testing::AssertionFailure() << "not identically zero";
  const Polynomial square_free = SquareFree(g);
  const Sturm distinct(square_free);
  // The roots of multiplicity at least 2 and at least 3.
  const Polynomial g1 = Derivative(g), g2 = Derivative(g1);
  const Polynomial at_least_2 = Degree(g) >= 1 ? Gcd(g, g1) : Polynomial{};
  const Polynomial at_least_3 = Degree(at_least_2) >= 1 ? Gcd(at_least_2, g2) : Polynomial{1};
  const Sturm double_roots(SquareFree(at_least_2.empty() ? Polynomial{1} : at_least_2));
  const Sturm triple_roots(SquareFree(at_least_3.empty() ? Polynomial{1} : at_least_3));

  auto failure = [&](int i) {
    auto f = testing::AssertionFailure();
    f << "exact cubic";
    for (int k = Degree(g); k >= 0; --k) f << " " << static_cast<long double>(g[k]);
    f << " (" << distinct.All() << " distinct real roots); found";
    for (int k = 0; k < roots.Count; ++k) {
      const LineRoot& r = roots.Roots[k];
      f << " " << Text(r.Value) << " [" << Text(r.Low) << ", " << Text(r.High) << "] x"
        << r.Multiplicity;
    }
    f << "; root " << i << ": ";
    return f;
  };
  if (roots.Count != distinct.All()) return failure(-1) << "wrong number of roots";
  for (int i = 0; i < roots.Count; ++i) {
    const LineRoot& r = roots.Roots[i];
    if (!(r.Low <= r.Value && r.Value <= r.High)) return failure(i) << "value outside";
    if (i > 0 && !(roots.Roots[i - 1].Value <= r.Value && roots.Roots[i - 1].Low <= r.Low)) {
      return failure(i) << "not ascending";
    }
    const Rational low = Exactly(r.Low), high = Exactly(r.High);
    // The reported roots whose enclosures lie in this one, by multiplicity,
    // and the exact roots in it: at least 1, 2 and 3 times.
    int reported[4] = {0, 0, 0, 0};
    for (int k = 0; k < roots.Count; ++k) {
      const LineRoot& other = roots.Roots[k];
      if (other.Low >= r.Low && other.High <= r.High)
        ++reported[std::clamp(other.Multiplicity, 0, 3)];
    }
    const int inside = distinct.In(low, high), multiple = double_roots.In(low, high),
              triple = triple_roots.In(low, high);
    const int exact[4] = {0, inside - multiple, multiple - triple, triple};
    if (!std::equal(exact, exact + 4, reported)) {
      return failure(i) << "in the enclosure exactly " << exact[1] << " simple, " << exact[2]
                        << " double and " << exact[3] << " triple roots, reported " << reported[1]
                        << ", " << reported[2] << ", " << reported[3];
    }
    if (inside == 1) {
      const long double width = std::max(tolerance, std::ldexp(std::fabs(r.Value), -58));
      if (r.High - r.Low > width) return failure(i) << "enclosure too wide";
      if (r.Multiplicity == 1) {
        const int at_low = SignOf(ValueAt(g, low)), at_high = SignOf(ValueAt(g, high));
        const bool sign_change = at_low * at_high < 0;
        const bool exact_point = r.Low == r.High && at_low == 0;
        if (!sign_change && !exact_point) return failure(i) << "no change of sign";
      }
    } else {
      // Distinct roots closer than the long double grid share an enclosure
      // of two steps at most.
      const long double two_steps =
          std::nextafter(std::nextafter(r.Low, HUGE_VALL), static_cast<long double>(HUGE_VALL));
      if (r.High > two_steps) return failure(i) << "a shared enclosure wider than two steps";
    }
  }
  return testing::AssertionSuccess();
}

// ---- Random cubics with a singular point at a non-dyadic rational.

// Polynomials in x and y of degree at most 3: C[i][j] multiplies x^i y^j.
using Bivariate = std::array<std::array<Rational, 4>, 4>;

Bivariate Product(const Bivariate& a, const Bivariate& b) {
  Bivariate p{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; i + j < 4; ++j) {
      if (a[i][j] == 0) continue;
      for (int k = 0; i + k < 4; ++k) {
        for (int l = 0; j + l + i + k < 4; ++l) p[i + k][j + l] += a[i][j] * b[k][l];
      }
    }
  }
  return p;
}

enum class Singularity { kNode, kCusp, kTacnode, kTriplePoint };

const char* NameOf(Singularity s) {
  switch (s) {
    case Singularity::kNode:
      return "node";
    case Singularity::kCusp:
      return "cusp";
    case Singularity::kTacnode:
      return "tacnode";
    case Singularity::kTriplePoint:
      return "triple point";
  }
  return "";
}

int SmallNonZero(std::mt19937_64& rng, int range) {
  int k = 0;
  while (k == 0) k = std::uniform_int_distribution<int>(-range, range)(rng);
  return k;
}

int Small(std::mt19937_64& rng, int range) {
  return std::uniform_int_distribution<int>(-range, range)(rng);
}

// The local form of the singularity at the origin in u, w: a node uw, a cusp
// w^2 or a tacnode w (w + a u^2 + ...), each with cubic terms, or a triple
// point (a cubic form alone).
Bivariate LocalForm(Singularity s, std::mt19937_64& rng) {
  Bivariate f{};
  const auto cubic_terms = [&] {
    for (int i = 0; i < 4; ++i) f[i][3 - i] = Small(rng, 4);
  };
  switch (s) {
    case Singularity::kNode:
      f[1][1] = SmallNonZero(rng, 3);
      cubic_terms();
      break;
    case Singularity::kCusp:
      f[0][2] = SmallNonZero(rng, 3);
      cubic_terms();
      if (f[3][0] == 0) f[3][0] = 1;
      break;
    case Singularity::kTacnode: {
      Bivariate line{}, conic{};
      line[0][1] = 1;
      conic[0][1] = SmallNonZero(rng, 3);
      conic[2][0] = SmallNonZero(rng, 3);
      conic[1][1] = Small(rng, 3);
      conic[0][2] = Small(rng, 3);
      f = Product(line, conic);
      break;
    }
    case Singularity::kTriplePoint:
      cubic_terms();
      if (f[3][0] == 0 && f[0][3] == 0) f[3][0] = 1;
      break;
  }
  return f;
}

// f(u, w) with u = m00 (x - px) + m01 (y - py), w = m10 (x - px) + m11 (y - py).
Bivariate Moved(const Bivariate& f, const int m[2][2], const Rational& px, const Rational& py) {
  Bivariate u{}, w{};
  u[1][0] = m[0][0], u[0][1] = m[0][1], u[0][0] = -(m[0][0] * px + m[0][1] * py);
  w[1][0] = m[1][0], w[0][1] = m[1][1], w[0][0] = -(m[1][0] * px + m[1][1] * py);
  Bivariate result{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; i + j < 4; ++j) {
      if (f[i][j] == 0) continue;
      Bivariate term{};
      term[0][0] = f[i][j];
      for (int k = 0; k < i; ++k) term = Product(term, u);
      for (int k = 0; k < j; ++k) term = Product(term, w);
      for (int a = 0; a < 4; ++a) {
        for (int b = 0; a + b < 4; ++b) result[a][b] += term[a][b];
      }
    }
  }
  return result;
}

// A denominator that is not a power of two, and a numerator for it.
Rational NonDyadic(std::mt19937_64& rng) {
  static constexpr int kDenominators[] = {3, 5, 6, 7, 9, 10, 11, 13, 15};
  const int q = kDenominators[std::uniform_int_distribution<int>(0, 8)(rng)];
  int p = Small(rng, 3 * q);
  while (p % q == 0 || (q % 2 == 0 && p % 2 == 0)) ++p;
  return Rational(p, q);
}

// How the exact rational curve becomes the solver's inputs.
enum class Inputs {
  kLongDouble,  // each coefficient rounded to a long double
  kDouble,      // each coefficient rounded to a double
  kWhole,       // the curve times a common denominator: exact integers
};

long double Rounded(const Rational& x, Inputs inputs) {
  const auto value = static_cast<long double>(x);
  return inputs == Inputs::kDouble ? static_cast<double>(value) : value;
}

CurveCoefficients AsInputs(Bivariate f, Inputs inputs) {
  if (inputs == Inputs::kWhole) {
    Integer common = 1;
    for (const auto& row : f) {
      for (const Rational& c : row) common = lcm(common, denominator(c));
    }
    for (auto& row : f) {
      for (Rational& c : row) c *= common;
    }
  }
  const auto in = [&](int i, int j) { return Rounded(f[i][j], inputs); };
  return {in(3, 0), in(1, 2), in(2, 1), in(0, 3), in(2, 0),
          in(1, 1), in(0, 2), in(1, 0), in(0, 1), in(0, 0)};
}

int TestScale() {
  const char* text = std::getenv("VELMORA_TEST_SCALE");
  const int scale = text != nullptr ? std::atoi(text) : 1;
  return std::max(scale, 1);
}

// One line: the solver's roots, certified against the exact cubic; the line
// is counted in counts.
testing::AssertionResult LineIsCertified(const PreparedLineFamily& family, long double v,
                                         long double tolerance, bool double_arguments,
                                         const std::vector<long double>& hints,
                                         LineRootStatistics& counts) {
  LineRoots roots;
  const int hint_count = static_cast<int>(std::min<size_t>(hints.size(), 3));
  bool ok;
  if (double_arguments) {
    double in_double[3] = {0, 0, 0};
    for (int i = 0; i < hint_count; ++i) in_double[i] = static_cast<double>(hints[i]);
    ok = FindPreparedLineRoots(family, static_cast<double>(v), static_cast<double>(tolerance),
                               in_double, hint_count, roots);
  } else {
    ok = FindPreparedLineRoots(family, v, tolerance, hints.data(), hint_count, roots);
  }
  if (!ok) return testing::AssertionFailure() << "refused";
  CountLine(roots, counts);
  return Certified(ExactLineCubic(family.Family, v), roots, tolerance);
}

TEST(CertifiedLineRoots, LinesThroughSingularPointsOfRandomCubics) {
  std::mt19937_64 rng(2026);
  constexpr Singularity kKinds[] = {Singularity::kNode, Singularity::kCusp, Singularity::kTacnode,
                                    Singularity::kTriplePoint};
  constexpr Inputs kInputKinds[] = {Inputs::kLongDouble, Inputs::kDouble, Inputs::kWhole};
  const int curves = 60 * TestScale();
  LineRootStatistics counts{0, 0};
  for (int n = 0; n < curves; ++n) {
    const Singularity kind = kKinds[n % 4];
    const Inputs inputs = kInputKinds[(n / 4) % 3];
    int m[2][2];
    do {
      for (auto& row : m) {
        for (int& x : row) x = Small(rng, 3);
      }
    } while (m[0][0] * m[1][1] - m[0][1] * m[1][0] == 0);
    const Rational px = NonDyadic(rng), py = NonDyadic(rng);
    const CurveCoefficients curve = AsInputs(Moved(LocalForm(kind, rng), m, px, py), inputs);
    PreparedLineFamily columns, rows;
    PrepareLineFamily(ColumnFamily(curve), columns);
    PrepareLineFamily(RowFamily(curve), rows);
    const bool double_arguments = inputs == Inputs::kDouble;
    const long double tolerance = std::ldexp(1.0L, -std::uniform_int_distribution<int>(6, 24)(rng));
    for (const bool column : {true, false}) {
      const long double through = Rounded(column ? px : py, inputs);
      const long double across = static_cast<long double>(column ? py : px);
      // The line through the point's nearest long double (or double, for
      // double inputs), and one step of that type on either side.
      const auto step = [double_arguments](long double x, int side) -> long double {
        if (double_arguments) return std::nextafter(static_cast<double>(x), side * HUGE_VAL);
        return std::nextafter(x, side * HUGE_VALL);
      };
      for (const long double v : {through, step(through, -1), step(through, 1)}) {
        // Hints as a closed form gives them: near the point, or none.
        std::vector<long double> hints;
        if (n % 3 != 0) hints = {across, across + 1e-9L, -across};
        SCOPED_TRACE(testing::Message() << "curve " << n << " (" << NameOf(kind) << "), "
                                        << (column ? "column" : "row") << " at " << v);
        ASSERT_TRUE(LineIsCertified(column ? columns : rows, v, tolerance, double_arguments, hints,
                                    counts));
      }
    }
    // Ordinary lines of the same curve.
    std::uniform_real_distribution<long double> anywhere(-4, 4);
    for (int k = 0; k < 4; ++k) {
      const long double v = anywhere(rng);
      SCOPED_TRACE(testing::Message() << "curve " << n << ", ordinary line at " << v);
      ASSERT_TRUE(LineIsCertified(k % 2 ? columns : rows, v, tolerance, false, {}, counts));
    }
  }
  // The lines took both the fast paths and the exact fall-back.
  EXPECT_GT(counts.Fast, uint64_t{0});
  EXPECT_GT(counts.Exact, uint64_t{0});
}

// Cubics with a double or triple root at a non-dyadic rational, their
// coefficients rounded to long doubles (which splits the root or makes it a
// complex pair), each with hints at that root and at the other critical
// point, where no root lies.
TEST(CertifiedLineRoots, CubicsNearAMultipleRoot) {
  std::mt19937_64 rng(2027);
  const int cubics = 400 * TestScale();
  for (int n = 0; n < cubics; ++n) {
    const Rational lead = SmallNonZero(rng, 5), r = NonDyadic(rng);
    const Rational s = n % 4 == 0 ? r : NonDyadic(rng);
    // lead (t - r)^2 (t - s).
    const Rational exact[4] = {lead, -lead * (2 * r + s), lead * (r * r + 2 * r * s),
                               -lead * r * r * s};
    long double a[4];
    for (int k = 0; k < 4; ++k) a[k] = static_cast<long double>(exact[k]);
    // The derivative's roots: r and (r + 2 s) / 3.
    const long double hints[3] = {static_cast<long double>(r),
                                  static_cast<long double>((r + 2 * s) / 3),
                                  static_cast<long double>(s)};
    const long double tolerance = std::ldexp(1.0L, -std::uniform_int_distribution<int>(4, 40)(rng));
    LineRoots roots;
    ASSERT_TRUE(FindCubicRoots(a, tolerance, hints, 1 + n % 3, roots));
    const Polynomial g = Trimmed({Exactly(a[3]), Exactly(a[2]), Exactly(a[1]), Exactly(a[0])});
    ASSERT_TRUE(Certified(g, roots, tolerance)) << "cubic " << n;
  }
}

// Flat cubics next to a triple root, as the columns of (y - x)^3 + e x give
// them: (t - r)^3 + e (t - s) with e from 2^-20 down to 2^-120 of the
// scale of r, and r scaled from 1 to 2^40 (pixel positions of a large
// figure). One or three roots that the long double paths cannot tell apart,
// which the exact fall-back refines, in long double as far as its bound
// decides the signs and exactly beyond.
TEST(CertifiedLineRoots, FlatCubicsNextToATripleRoot) {
  std::mt19937_64 rng(2028);
  const int cubics = 300 * TestScale();
  LineRootStatistics counts{0, 0};
  for (int n = 0; n < cubics; ++n) {
    const int scale = std::uniform_int_distribution<int>(0, 40)(rng);
    const Rational size = Rational(Integer(1) << scale);
    const Rational r = NonDyadic(rng) * size, s = NonDyadic(rng) * size;
    const int flatness = std::uniform_int_distribution<int>(20, 120)(rng);
    Rational e = Rational(1) / Rational(Integer(1) << flatness) * size * size;
    if (n % 2 == 1) e = -e;
    const Rational exact[4] = {1, -3 * r, 3 * r * r + e, -r * r * r - e * s};
    long double a[4];
    for (int k = 0; k < 4; ++k) a[k] = static_cast<long double>(exact[k]);
    const long double hint = static_cast<long double>(r);
    const long double tolerance = std::ldexp(1.0L, -std::uniform_int_distribution<int>(2, 30)(rng));
    LineRoots roots;
    ASSERT_TRUE(FindCubicRoots(a, tolerance, &hint, n % 2, roots));
    CountLine(roots, counts);
    const Polynomial g = Trimmed({Exactly(a[3]), Exactly(a[2]), Exactly(a[1]), Exactly(a[0])});
    ASSERT_TRUE(Certified(g, roots, tolerance)) << "cubic " << n;
  }
  EXPECT_GT(counts.Exact, uint64_t(cubics / 2));
}

// The ellipse x^2 + 4 y^2 = 4 and its tangent 2 x + 3 y = 5, which touch at
// (1.6, 0.6): on the rows next to y = 0.6 the cubic is close to
// 2 (x - 1.6)^2 (x + 1.6), whose local maximum at x = -8/15 is no root.
TEST(CertifiedLineRoots, EllipseAndItsTangentLine) {
  // (x^2 + 4 y^2 - 4) (2 x + 3 y - 5).
  const CurveCoefficients curve{2, 8, 3, 12, -5, 0, -20, -8, -12, 20};
  PreparedLineFamily rows;
  PrepareLineFamily(RowFamily(curve), rows);
  const long double tolerance = 6.0L / 511 / 4;
  const long double nearest_double = 0.6, nearest_long_double = 0.6L;
  for (const long double y :
       {nearest_double, nearest_long_double, std::nextafter(nearest_long_double, 0.0L),
        std::nextafter(nearest_long_double, 1.0L)}) {
    SCOPED_TRACE(testing::Message() << "row y = " << y);
    LineRoots roots;
    ASSERT_TRUE(FindPreparedLineRoots(rows, y, tolerance, nullptr, 0, roots));
    for (int i = 0; i < roots.Count; ++i) {
      EXPECT_GT(std::fabs(roots.Roots[i].Value + 8.0L / 15), 0.1L) << "the local maximum";
    }
    EXPECT_TRUE(Certified(ExactLineCubic(rows.Family, y), roots, tolerance));
    ASSERT_TRUE(FindPreparedLineRoots(rows, static_cast<double>(y), static_cast<double>(tolerance),
                                      nullptr, 0, roots));
    EXPECT_TRUE(Certified(ExactLineCubic(rows.Family, static_cast<double>(y)), roots, tolerance));
  }
}

}  // namespace

}  // namespace velmora
