// SPDX-License-Identifier: GPL-3.0-or-later
// The vertical tangents and singular points of a cubic curve in a strip,
// exactly. Every coefficient is a dyadic rational, so f read as a
// polynomial in y has, scaled, integer coefficients that are polynomials in
// x; its discriminant D(x) (degree six or less) vanishes exactly at the
// columns with a multiple root. The real roots of D's square-free part are
// isolated by a Sturm sequence and refined by bisection on its sign at
// dyadic points, decided by long double arithmetic with an error bound or,
// where that bound cannot, exactly in big integers. Each root's multiple
// root y is a rational function of x (the double root of a cubic or a
// quadratic, or the triple root of a cubic where the double root's formula
// has a zero denominator), evaluated exactly at the two ends of the root's
// interval until both give the same y to within the accuracy asked for.
#include "numeric/vertical_tangents.h"

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmora {

namespace {

// Big integers that keep up to 256 bits in place, without allocation: the
// coefficients of an ordinary curve's polynomials stay below that.
using Integer = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<
    256, 0, boost::multiprecision::signed_magnitude, boost::multiprecision::unchecked,
    std::allocator<boost::multiprecision::limb_type>>>;

// ---- Dyadic rationals Mantissa * 2^Exponent.

struct Dyadic {
  Integer Mantissa;
  int64_t Exponent = 0;
};

Dyadic FromDouble(double x) {
  Dyadic d;
  if (x == 0) return d;
  int exponent = 0;
  const double fraction = std::frexp(x, &exponent);  // |fraction| in [1/2, 1)
  int64_t mantissa = static_cast<int64_t>(std::ldexp(fraction, 53));
  d.Exponent = exponent - 53;
  // Without trailing zero bits, so that products stay short (a Real has
  // only 40 significant bits).
  while (mantissa % 2 == 0) mantissa /= 2, ++d.Exponent;
  d.Mantissa = mantissa;
  return d;
}

Dyadic Add(const Dyadic& a, const Dyadic& b) {
  if (a.Mantissa == 0) return b;
  if (b.Mantissa == 0) return a;
  const int64_t e = std::min(a.Exponent, b.Exponent);
  Dyadic s;
  s.Mantissa = (a.Mantissa << static_cast<unsigned>(a.Exponent - e)) +
               (b.Mantissa << static_cast<unsigned>(b.Exponent - e));
  s.Exponent = e;
  return s;
}

Dyadic Half(Dyadic d) {
  d.Exponent -= 1;
  return d;
}

Dyadic Midpoint(const Dyadic& a, const Dyadic& b) { return Half(Add(a, b)); }

// a - b, as a long double (for the widths of intervals).
long double Difference(const Dyadic& a, const Dyadic& b) {
  Dyadic minus_b = b;
  minus_b.Mantissa = -minus_b.Mantissa;
  const Dyadic d = Add(a, minus_b);
  return std::ldexp(d.Mantissa.convert_to<long double>(), static_cast<int>(d.Exponent));
}

// The long double nearest (to within a unit or two of its last place) to
// numerator / denominator * 2^exponent; infinite beyond the long double range.
long double RatioToLongDouble(const Integer& numerator, const Integer& denominator,
                              int64_t exponent) {
  if (numerator == 0) return 0;
  const bool negative = (numerator < 0) != (denominator < 0);
  const Integer n = abs(numerator), d = abs(denominator);
  // A quotient of 66 to 67 bits, rounded once to the long double's 64.
  const int64_t shift = static_cast<int64_t>(msb(d)) - static_cast<int64_t>(msb(n)) + 66;
  const Integer q = shift >= 0 ? Integer((n << static_cast<unsigned>(shift)) / d)
                               : Integer(n / (d << static_cast<unsigned>(-shift)));
  const int64_t scale = exponent - shift;
  if (scale > 20000) return negative ? -HUGE_VALL : HUGE_VALL;
  if (scale < -20000) return 0;
  const long double value = std::ldexp(q.convert_to<long double>(), static_cast<int>(scale));
  return negative ? -value : value;
}

long double ToLongDouble(const Dyadic& d) {
  return RatioToLongDouble(d.Mantissa, Integer(1), d.Exponent);
}

// ---- Polynomials in x with integer coefficients, lowest degree first, no
// zero leading coefficient (the zero polynomial is empty).

using Poly = std::vector<Integer>;

void Trim(Poly& p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
}

int Degree(const Poly& p) { return static_cast<int>(p.size()) - 1; }

Poly Sum(const Poly& a, const Poly& b, int b_factor = 1) {
  Poly s(std::max(a.size(), b.size()));
  for (size_t i = 0; i < a.size(); ++i) s[i] += a[i];
  for (size_t i = 0; i < b.size(); ++i) s[i] += b_factor * b[i];
  Trim(s);
  return s;
}

Poly Product(const Poly& a, const Poly& b) {
  if (a.empty() || b.empty()) return {};
  Poly p(a.size() + b.size() - 1);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) p[i + j] += a[i] * b[j];
  }
  Trim(p);
  return p;
}

Poly Scaled(Poly p, int factor) {
  for (Integer& c : p) c *= factor;
  Trim(p);
  return p;
}

Poly Derivative(const Poly& p) {
  Poly d;
  for (size_t i = 1; i < p.size(); ++i) d.push_back(p[i] * static_cast<int>(i));
  Trim(d);
  return d;
}

// p divided by the gcd of its coefficients, with a positive leading one
// (when positive_lead), or only by that gcd (keeping every sign). The
// power of two first, by shifts; then the gcd from the shortest coefficient
// on, which is usually 1 after one or two steps.
Poly PrimitivePart(Poly p, bool positive_lead) {
  if (p.empty()) return p;
  unsigned twos = UINT_MAX;
  size_t shortest = p.size();
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == 0) continue;
    twos = std::min(twos, static_cast<unsigned>(lsb(abs(p[i]))));
    if (shortest == p.size() || msb(abs(p[i])) < msb(abs(p[shortest]))) shortest = i;
  }
  for (Integer& c : p) c >>= twos;
  Integer content = abs(p[shortest]);
  for (size_t i = 0; i < p.size() && content != 1; ++i) content = gcd(content, abs(p[i]));
  if (positive_lead && p.back() < 0) content = -content;
  if (content != 1) {
    for (Integer& c : p) c /= content;
  }
  return p;
}

// The remainder of a divided by b times lc(b)^k, k the number of steps
// of the division (at most deg a - deg b + 1), and whether that factor is
// negative.
Poly PseudoRemainder(Poly a, const Poly& b, bool& negative_factor) {
  int steps = 0;
  while (!a.empty() && Degree(a) >= Degree(b)) {
    const int shift = Degree(a) - Degree(b);
    const Integer lead = a.back();
    for (Integer& c : a) c *= b.back();
    for (size_t i = 0; i < b.size(); ++i) a[i + shift] -= lead * b[i];
    Trim(a);
    ++steps;
  }
  negative_factor = b.back() < 0 && steps % 2 == 1;
  return a;
}

Poly Gcd(Poly a, Poly b) {
  if (Degree(a) < Degree(b)) std::swap(a, b);
  while (!b.empty()) {
    bool negative_factor;
    Poly r = PrimitivePart(PseudoRemainder(a, b, negative_factor), false);
    a = std::move(b);
    b = std::move(r);
  }
  return PrimitivePart(a, true);
}

// a / b for a b that divides a; b primitive, so that the quotient has
// integer coefficients.
Poly ExactQuotient(Poly a, const Poly& b) {
  Poly q(a.size() - b.size() + 1);
  while (!a.empty() && Degree(a) >= Degree(b)) {
    const int shift = Degree(a) - Degree(b);
    const Integer factor = a.back() / b.back();
    q[static_cast<size_t>(shift)] = factor;
    for (size_t i = 0; i < b.size(); ++i) a[i + shift] -= factor * b[i];
    Trim(a);
  }
  Trim(q);
  return q;
}

// p at the dyadic point u, times 2^(-u.Exponent * degree) when u.Exponent < 0
// (so an integer): returned as the dyadic value of p(u).
Dyadic ValueAt(const Poly& p, const Dyadic& u) {
  Dyadic v;
  if (p.empty()) return v;
  const int d = Degree(p);
  if (u.Exponent >= 0) {
    const Integer x = u.Mantissa << static_cast<unsigned>(u.Exponent);
    for (int i = d; i >= 0; --i) v.Mantissa = v.Mantissa * x + p[static_cast<size_t>(i)];
    return v;
  }
  const unsigned k = static_cast<unsigned>(-u.Exponent);
  v.Mantissa = p.back();
  for (int i = d - 1; i >= 0; --i) {
    v.Mantissa =
        v.Mantissa * u.Mantissa + (p[static_cast<size_t>(i)] << (k * static_cast<unsigned>(d - i)));
  }
  v.Exponent = u.Exponent * d;
  return v;
}

int ExactSignAt(const Poly& p, const Dyadic& u) {
  const Dyadic v = ValueAt(p, u);
  return v.Mantissa > 0 ? 1 : (v.Mantissa < 0 ? -1 : 0);
}

// x as a long double, when it is one exactly: a mantissa of 63 bits or
// less (the points of a bisection on a grid have short ones), or one whose
// significant bits fit 64 bits.
bool ExactLongDouble(const Dyadic& x, long double& value) {
  const int64_t limit = std::numeric_limits<int64_t>::max();
  if (x.Exponent < -16000 || x.Exponent > 16000) return false;
  if (x.Mantissa <= limit && x.Mantissa >= -limit) {
    value = std::ldexp(static_cast<long double>(x.Mantissa.convert_to<int64_t>()),
                       static_cast<int>(x.Exponent));
    return true;
  }
  Integer m = abs(x.Mantissa);
  const unsigned low = lsb(m);
  m >>= low;
  const int64_t exponent = x.Exponent + low;
  if (msb(m) >= 64 || exponent > 16000) return false;
  value =
      std::ldexp(static_cast<long double>(m.convert_to<uint64_t>()), static_cast<int>(exponent));
  if (x.Mantissa < 0) value = -value;
  return true;
}

// A polynomial with long double copies of its coefficients, all scaled by
// one power of two, 2^-Scale (each within 2^-63 of its share), for values
// and signs that long double arithmetic settles without big integers.
struct FilteredPoly {
  Poly Exact;
  std::vector<long double> Scaled;
  int64_t Scale = 0;
};

FilteredPoly Filtered(Poly p) {
  FilteredPoly f;
  for (const Integer& c : p) {
    if (c != 0) f.Scale = std::max<int64_t>(f.Scale, msb(abs(c)));
  }
  for (const Integer& c : p) {
    if (c == 0) {
      f.Scaled.push_back(0);
      continue;
    }
    const Integer magnitude = abs(c);
    const int64_t drop = std::max<int64_t>(0, static_cast<int64_t>(msb(magnitude)) - 63);
    const long double share =
        std::ldexp(static_cast<long double>(
                       Integer(magnitude >> static_cast<unsigned>(drop)).convert_to<uint64_t>()),
                   static_cast<int>(drop - f.Scale));
    f.Scaled.push_back(c < 0 ? -share : share);
  }
  f.Exact = std::move(p);
  return f;
}

// p(x) 2^-Scale by Horner's rule in long double, and a bound on its error:
// the coefficients' and every step's rounding, 2^-62 (2 degree + 2) times
// the sum of the terms' magnitudes (and a little for values near the
// smallest normal long double). False when the sum is not finite.
bool ApproximateValue(const FilteredPoly& p, long double x, long double& value,
                      long double& bound) {
  value = 0;
  bound = 0;
  if (p.Scaled.empty()) return true;
  value = p.Scaled.back();
  long double magnitude = std::fabs(value);
  for (size_t i = p.Scaled.size() - 1; i-- > 0;) {
    value = value * x + p.Scaled[i];
    magnitude = magnitude * std::fabs(x) + std::fabs(p.Scaled[i]);
  }
  bound = magnitude * 0x1p-62L * static_cast<long double>(2 * p.Scaled.size() + 2) +
          std::numeric_limits<long double>::min() * 8;
  return std::isfinite(magnitude);
}

// The sign of p(x): in long double where the error bound settles it,
// exactly otherwise. x_is_long_double says whether x equals at.
int SignAt(const FilteredPoly& p, const Dyadic& x, bool x_is_long_double, long double at) {
  long double value, bound;
  if (p.Scaled.empty()) return 0;
  if (x_is_long_double && ApproximateValue(p, at, value, bound) && std::fabs(value) > bound) {
    return value > 0 ? 1 : -1;
  }
  return ExactSignAt(p.Exact, x);
}

int SignAt(const FilteredPoly& p, const Dyadic& x) {
  long double at;
  const bool exact = ExactLongDouble(x, at);
  return SignAt(p, x, exact, at);
}

// ---- The Sturm sequence p, p', ..., each the negated remainder of the two
// before it, down to gcd(p, p'): for a square-free p, V(a) - V(b) (sign
// changes, zeros left out) is the number of its distinct real roots in
// (a, b].

std::vector<Poly> SturmSequence(const Poly& p) {
  std::vector<Poly> s = {p, Derivative(p)};
  while (Degree(s.back()) > 0) {
    const Poly& a = s[s.size() - 2];
    const Poly& b = s.back();
    bool negative_factor;
    Poly r = PrimitivePart(PseudoRemainder(a, b, negative_factor), false);
    if (r.empty()) break;
    // The next term is -rem(a, b) times a positive number.
    if (!negative_factor) {
      for (Integer& c : r) c = -c;
    }
    s.push_back(std::move(r));
  }
  return s;
}

std::vector<FilteredPoly> FilteredSequence(const std::vector<Poly>& sequence) {
  std::vector<FilteredPoly> f;
  for (const Poly& p : sequence) f.push_back(Filtered(p));
  return f;
}

int SignChanges(const std::vector<FilteredPoly>& sturm, const Dyadic& x) {
  long double at;
  const bool exact = ExactLongDouble(x, at);
  int changes = 0, last = 0;
  for (const FilteredPoly& p : sturm) {
    const int sign = SignAt(p, x, exact, at);
    if (sign == 0) continue;
    if (last != 0 && sign != last) ++changes;
    last = sign;
  }
  return changes;
}

// ---- The column cubic and its multiple root.

// f as a cubic in y, scaled to integers (every coefficient is a dyadic
// rational): the coefficients of y^0 .. y^3, each a polynomial in x.
struct ColumnCubic {
  Poly InY[4];
};

ColumnCubic ColumnCubicOf(const CurveCoefficients& c) {
  // In the order of the polynomials in x of y^0 .. y^3, lowest degree first.
  const long double by_power[4][4] = {
      {c.Const, c.X1, c.X2, c.X3}, {c.Y1, c.XY, c.X2Y, 0}, {c.Y2, c.XY2, 0, 0}, {c.Y3, 0, 0, 0}};
  Dyadic d[4][4];
  int64_t lowest = INT64_MAX;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i + j < 4; ++i) {
      d[j][i] = FromDouble(static_cast<double>(by_power[j][i]));
      if (d[j][i].Mantissa != 0) lowest = std::min(lowest, d[j][i].Exponent);
    }
  }
  ColumnCubic cubic;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i + j < 4; ++i) {
      const Dyadic& v = d[j][i];
      cubic.InY[j].push_back(
          v.Mantissa == 0 ? Integer(0)
                          : Integer(v.Mantissa << static_cast<unsigned>(v.Exponent - lowest)));
    }
    Trim(cubic.InY[j]);
  }
  return cubic;
}

// The multiple root y of a column as Numerator(x) / Denominator(x), valid
// where Denominator(x) != 0; where it is 0, the Fallback formula (its
// denominator a nonzero constant), or no point when there is none.
struct MultipleRoot {
  Poly Discriminant;
  Poly Numerator, Denominator;
  bool HasFallback = false;
  Poly FallbackNumerator, FallbackDenominator;
};

// False when f has degree 1 or less in y.
bool MultipleRootOf(const ColumnCubic& f, MultipleRoot& m) {
  const Poly &c3 = f.InY[3], &c2 = f.InY[2], &c1 = f.InY[1], &c0 = f.InY[0];
  if (!c3.empty()) {
    // c3 y^3 + c2 y^2 + c1 y + c0, c3 a constant: the discriminant
    // c2^2 c1^2 - 4 c3 c1^3 - 4 c2^3 c0 - 27 c3^2 c0^2 + 18 c3 c2 c1 c0; the
    // double root (9 c3 c0 - c2 c1) / (2 (c2^2 - 3 c3 c1)), and where that
    // denominator is 0 the triple root -c2 / (3 c3).
    const Poly c1c1 = Product(c1, c1), c2c2 = Product(c2, c2), c3c0 = Product(c3, c0);
    Poly d = Product(c2c2, c1c1);
    d = Sum(d, Product(Product(c3, c1), c1c1), -4);
    d = Sum(d, Product(Product(c2c2, c2), c0), -4);
    d = Sum(d, Product(c3c0, c3c0), -27);
    d = Sum(d, Product(Product(c3c0, c2), c1), 18);
    m.Discriminant = d;
    m.Numerator = Sum(Scaled(c3c0, 9), Product(c2, c1), -1);
    m.Denominator = Scaled(Sum(c2c2, Product(c3, c1), -3), 2);
    m.HasFallback = true;
    m.FallbackNumerator = Scaled(c2, -1);
    m.FallbackDenominator = Scaled(c3, 3);
    return true;
  }
  if (!c2.empty()) {
    // c2 y^2 + c1 y + c0: the discriminant c1^2 - 4 c2 c0 and the double root
    // -c1 / (2 c2); where c2 = 0 the column has no double root (or f
    // vanishes on it).
    m.Discriminant = Sum(Product(c1, c1), Product(c2, c0), -4);
    m.Numerator = Scaled(c1, -1);
    m.Denominator = Scaled(c2, 2);
    return true;
  }
  return false;
}

// The bounds on the work for one curve.
constexpr int kMaxIsolationDepth = 200;
constexpr int kMaxRefinementSteps = 200;

struct Isolated {
  // The root lies in (Low, High), or is Low == High when Exact; p's sign
  // at Low (0 until known).
  Dyadic Low, High;
  bool Exact = false;
  int SignLow = 0;
};

// num(x) / den(x), within accuracy / 8 (in long double where the error
// bounds allow it, from the exact values otherwise); not a number where
// den(x) = 0.
long double HeightAt(const FilteredPoly& num, const FilteredPoly& den, const Dyadic& x,
                     long double accuracy) {
  long double at, n, n_bound, d, d_bound;
  if (ExactLongDouble(x, at) && ApproximateValue(num, at, n, n_bound) &&
      ApproximateValue(den, at, d, d_bound) && std::fabs(d) > 4 * d_bound) {
    const int scale = static_cast<int>(num.Scale - den.Scale);
    const long double y = std::ldexp(n / d, scale);
    // |error| <= (n_bound + |n / d| d_bound) / (|d| - d_bound), and the
    // division's rounding.
    const long double error =
        std::ldexp((n_bound + std::fabs(n / d) * d_bound) / (std::fabs(d) - d_bound), scale) +
        std::fabs(y) * 0x1p-62L;
    if (std::isfinite(y) && error <= accuracy / 8) return y;
  }
  const Dyadic nx = ValueAt(num.Exact, x), dx = ValueAt(den.Exact, x);
  if (dx.Mantissa == 0) return NAN;
  return RatioToLongDouble(nx.Mantissa, dx.Mantissa, nx.Exponent - dx.Exponent);
}

// One bisection step on the root of p in (Low, High), where p changes sign.
void Bisect(const FilteredPoly& p, Isolated& root) {
  if (root.Exact) return;
  const Dyadic mid = Midpoint(root.Low, root.High);
  const int sign = SignAt(p, mid);
  if (root.SignLow == 0) root.SignLow = SignAt(p, root.Low);
  if (sign == 0) {
    root.Low = root.High = mid;
    root.Exact = true;
  } else if (sign == root.SignLow) {
    root.Low = mid;
  } else {
    root.High = mid;
  }
}

// The height y of the root, num / den at the ends of its interval once they
// agree to y_accuracy, bisecting further at most `steps` times meanwhile.
bool HeightOf(const FilteredPoly& p, const FilteredPoly& num, const FilteredPoly& den,
              long double y_accuracy, int steps, Isolated& root, long double& y) {
  long double y_low = HeightAt(num, den, root.Low, y_accuracy);
  long double y_high = root.Exact ? y_low : HeightAt(num, den, root.High, y_accuracy);
  for (int step = 0;; ++step) {
    if (root.Exact) {
      y = HeightAt(num, den, root.Low, y_accuracy);
      return std::isfinite(y);
    }
    if (std::isfinite(y_low) && std::isfinite(y_high) && std::fabs(y_high - y_low) <= y_accuracy) {
      y = (y_low + y_high) / 2;
      return true;
    }
    if (step == steps) return false;
    const Dyadic low = root.Low;
    Bisect(p, root);
    if (root.Exact) continue;
    const bool low_moved = root.Low.Mantissa != low.Mantissa || root.Low.Exponent != low.Exponent;
    (low_moved ? y_low : y_high) = HeightAt(num, den, low_moved ? root.Low : root.High, y_accuracy);
  }
}

// Whether the root of the square-free p in the interval is a root of its
// factor g (whose roots are simple, and roots of p).
bool IsRootOf(const FilteredPoly& g, const Isolated& root) {
  if (Degree(g.Exact) < 1) return false;
  if (root.Exact) return SignAt(g, root.Low) == 0;
  return SignAt(g, root.Low) * SignAt(g, root.High) < 0;
}

// Whether the polynomial of this Sturm sequence may vanish in [low, high].
bool MayVanishIn(const std::vector<FilteredPoly>& sturm, const Isolated& root) {
  if (sturm.front().Exact.empty()) return true;
  if (Degree(sturm.front().Exact) < 1) return false;
  if (SignAt(sturm.front(), root.Low) == 0 || SignAt(sturm.front(), root.High) == 0) return true;
  return SignChanges(sturm, root.Low) != SignChanges(sturm, root.High);
}

// The point of the grid of multiples of 2^grid at or beyond x (outward -1:
// at or below; 1: at or above), moved further out one step at a time while
// p vanishes there (p has at most six roots).
Dyadic EndOnGrid(const FilteredPoly& p, double x, int64_t grid, int outward) {
  const Dyadic d = FromDouble(x);
  Dyadic end;
  end.Exponent = grid;
  if (d.Exponent >= grid) {
    end.Mantissa = d.Mantissa << static_cast<unsigned>(d.Exponent - grid);
  } else {
    // Floor (or ceiling) of |m| / 2^k on the side that moves outward.
    const unsigned k = static_cast<unsigned>(grid - d.Exponent);
    const Integer magnitude = abs(d.Mantissa);
    Integer whole = magnitude >> k;
    const bool exact = (whole << k) == magnitude;
    const bool negative = d.Mantissa < 0;
    if (!exact && (negative ? outward < 0 : outward > 0)) whole += 1;
    end.Mantissa = negative ? Integer(-whole) : whole;
  }
  while (SignAt(p, end) == 0) end.Mantissa += outward;
  return end;
}

// The roots of the square-free p in (low, high) (both no root of p),
// isolated: each in an interval whose ends are no roots and between which p
// changes sign. An interval still holding several roots at the depth limit
// gives one point for them, its midpoint.
void Isolate(const FilteredPoly& p, const std::vector<FilteredPoly>& sturm, const Dyadic& low,
             const Dyadic& high, std::vector<Isolated>& roots) {
  struct Pending {
    Dyadic Low, High;
    int ChangesLow, ChangesHigh, Depth;
  };
  std::vector<Pending> pending = {
      {low, high, SignChanges(sturm, low), SignChanges(sturm, high), 0}};
  while (!pending.empty()) {
    const Pending interval = pending.back();
    pending.pop_back();
    const int count = interval.ChangesLow - interval.ChangesHigh;
    if (count <= 0) continue;
    if (count == 1) {
      roots.push_back({interval.Low, interval.High, false});
      continue;
    }
    const Dyadic mid = Midpoint(interval.Low, interval.High);
    if (interval.Depth == kMaxIsolationDepth) {
      roots.push_back({mid, mid, true});
      continue;
    }
    // Split where p is not 0, so that every end stays no root: the
    // midpoint, or failing that points nearer the upper end.
    Dyadic split = mid;
    while (SignAt(p, split) == 0) split = Midpoint(split, interval.High);
    const int changes_split = SignChanges(sturm, split);
    pending.push_back(
        {interval.Low, split, interval.ChangesLow, changes_split, interval.Depth + 1});
    pending.push_back(
        {split, interval.High, changes_split, interval.ChangesHigh, interval.Depth + 1});
  }
}

// What depends on the curve alone, not on the strip: the multiple root's
// formulas and the Sturm sequences of D's square-free part and of the
// double root's denominator. Kept for the curve last asked about, since the
// pictures of one curve follow one another (a zoom, the row sweep after the
// column sweep), and rebuilt for any other.
struct CurveAlgebra {
  long double Curve[10] = {};
  bool Known = false;
  bool HasPoints = false;
  MultipleRoot Root;
  std::vector<FilteredPoly> Sturm;
  std::vector<FilteredPoly> Denominator;
  FilteredPoly Numerator;
};

CurveAlgebra LastCurve;

const CurveAlgebra& AlgebraOf(const CurveCoefficients& curve) {
  long double c[kCubicTermCount];
  for (int k = 0; k < kCubicTermCount; ++k) c[k] = curve.*kCubicTerms<long double>[k];
  CurveAlgebra& a = LastCurve;
  if (a.Known && std::equal(c, c + 10, a.Curve)) return a;
  a = CurveAlgebra{};
  std::copy(c, c + 10, a.Curve);
  a.Known = true;
  if (!MultipleRootOf(ColumnCubicOf(curve), a.Root) || Degree(a.Root.Discriminant) < 1) return a;
  // The square-free part of D, from the last term of D's own sequence,
  // gcd(D, D'), when that is not a constant.
  std::vector<Poly> sequence = SturmSequence(a.Root.Discriminant);
  if (Degree(sequence.back()) > 0) {
    sequence =
        SturmSequence(ExactQuotient(a.Root.Discriminant, PrimitivePart(sequence.back(), true)));
  }
  a.Sturm = FilteredSequence(sequence);
  a.Denominator = a.Root.Denominator.empty() ? std::vector<FilteredPoly>{Filtered({})}
                                             : FilteredSequence(SturmSequence(a.Root.Denominator));
  a.Numerator = Filtered(a.Root.Numerator);
  a.HasPoints = true;
  return a;
}

}  // namespace

int FindVerticalTangentPoints(const CurveCoefficients& curve, double x_low, double x_high,
                              double x_accuracy, double y_accuracy,
                              CurvePoint points[kMaxVerticalTangentPoints]) {
  long double inputs[kCubicTermCount + 4] = {};
  for (int k = 0; k < kCubicTermCount; ++k) inputs[k] = curve.*kCubicTerms<long double>[k];
  inputs[kCubicTermCount] = x_low;
  inputs[kCubicTermCount + 1] = x_high;
  inputs[kCubicTermCount + 2] = x_accuracy;
  inputs[kCubicTermCount + 3] = y_accuracy;
  for (long double v : inputs) {
    if (!std::isfinite(v)) return 0;
  }
  if (!(x_accuracy > 0 && y_accuracy > 0 && x_low < x_high)) return 0;
  for (int k = 0; k < 10; ++k) {
    assert(inputs[k] == static_cast<long double>(static_cast<double>(inputs[k])));
  }

  const CurveAlgebra& algebra = AlgebraOf(curve);
  if (!algebra.HasPoints) return 0;
  const MultipleRoot& m = algebra.Root;
  const std::vector<FilteredPoly>& sturm = algebra.Sturm;
  const FilteredPoly& square_free = sturm.front();
  // The strip's ends on a grid no coarser than the accuracy, so that the
  // points of the bisection have short mantissas.
  int grid = 0;
  std::frexp(x_accuracy, &grid);
  const Dyadic low = EndOnGrid(square_free, x_low, grid - 1, -1);
  const Dyadic high = EndOnGrid(square_free, x_high, grid - 1, 1);
  std::vector<Isolated> roots;
  Isolate(square_free, sturm, low, high, roots);

  // The double root's denominator tells the rare columns where it vanishes
  // too; their exact set is found once, when first needed.
  const std::vector<FilteredPoly>& denominator = algebra.Denominator;
  const FilteredPoly& numerator = algebra.Numerator;
  bool degenerate_known = false;
  FilteredPoly degenerate;
  int count = 0;
  for (Isolated& root : roots) {
    if (count == kMaxVerticalTangentPoints) break;
    for (int step = 0; step < kMaxRefinementSteps; ++step) {
      if (root.Exact || Difference(root.High, root.Low) <= x_accuracy) break;
      Bisect(square_free, root);
    }
    CurvePoint& point = points[count];
    bool found;
    if (!MayVanishIn(denominator, root)) {
      found = HeightOf(square_free, numerator, denominator.front(), y_accuracy, kMaxRefinementSteps,
                       root, point.Y);
    } else {
      if (!degenerate_known) {
        degenerate = Filtered(Gcd(square_free.Exact, m.Denominator));
        degenerate_known = true;
      }
      if (!IsRootOf(degenerate, root)) {
        found = HeightOf(square_free, numerator, denominator.front(), y_accuracy,
                         kMaxRefinementSteps, root, point.Y);
      } else {
        found = m.HasFallback && HeightOf(square_free, Filtered(m.FallbackNumerator),
                                          Filtered(m.FallbackDenominator), y_accuracy,
                                          kMaxRefinementSteps, root, point.Y);
      }
    }
    if (!found) continue;
    point.X = ToLongDouble(root.Exact ? root.Low : Midpoint(root.Low, root.High));
    if (point.X >= x_low && point.X <= x_high) ++count;
  }
  return count;
}

}  // namespace velmora
