// The vertical tangents and singular points of a cubic curve in a plot
// strip, exactly. The curve is carried into the plot's pixel units
// (u = column, t = height), where every coefficient is a dyadic rational and,
// scaled, an integer; read as a polynomial in t its discriminant D(u) (degree
// six or less) vanishes exactly at the columns with a multiple root. The real
// roots of D's square-free part are isolated by a Sturm sequence and refined
// by bisection on its exact sign at dyadic points; each root's multiple root
// t is a rational function of u (the double root of a cubic or a quadratic,
// or the triple root of a cubic where the double root's formula has a zero
// denominator), evaluated exactly at the two ends of the root's interval
// until both ends give the same height to within the accuracy asked for.
#include "numeric/vertical_tangents.h"

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Integer = boost::multiprecision::cpp_int;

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
  d.Mantissa = static_cast<int64_t>(std::ldexp(fraction, 53));
  d.Exponent = exponent - 53;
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

Dyadic Multiply(const Dyadic& a, const Dyadic& b) {
  Dyadic p;
  p.Mantissa = a.Mantissa * b.Mantissa;
  p.Exponent = p.Mantissa == 0 ? 0 : a.Exponent + b.Exponent;
  return p;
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

// ---- Polynomials in u with integer coefficients, lowest degree first, no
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
// (when positive_lead), or only by that gcd (keeping every sign).
Poly PrimitivePart(Poly p, bool positive_lead) {
  Integer content = 0;
  for (const Integer& c : p) content = gcd(content, abs(c));
  if (content == 0) return p;
  if (positive_lead && p.back() < 0) content = -content;
  for (Integer& c : p) c /= content;
  return p;
}

// The remainder of a divided by b up to a positive factor: the pseudo-
// remainder, its sign corrected for the powers of b's leading coefficient
// that it carries.
Poly SignedRemainder(Poly a, const Poly& b) {
  int steps = 0;
  while (!a.empty() && Degree(a) >= Degree(b)) {
    const int shift = Degree(a) - Degree(b);
    const Integer lead = a.back();
    for (Integer& c : a) c *= b.back();
    for (size_t i = 0; i < b.size(); ++i) a[i + shift] -= lead * b[i];
    Trim(a);
    ++steps;
  }
  if (b.back() < 0 && steps % 2 == 1) {
    for (Integer& c : a) c = -c;
  }
  return a;
}

Poly Gcd(Poly a, Poly b) {
  if (Degree(a) < Degree(b)) std::swap(a, b);
  while (!b.empty()) {
    Poly r = PrimitivePart(SignedRemainder(a, b), false);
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

int SignAt(const Poly& p, const Dyadic& u) {
  const Dyadic v = ValueAt(p, u);
  return v.Mantissa > 0 ? 1 : (v.Mantissa < 0 ? -1 : 0);
}

// ---- The Sturm sequence of a square-free polynomial: V(a) - V(b) is the
// number of its distinct real roots in (a, b].

std::vector<Poly> SturmSequence(const Poly& p) {
  std::vector<Poly> s = {p, Derivative(p)};
  while (!s.back().empty() && Degree(s.back()) > 0) {
    Poly r = PrimitivePart(SignedRemainder(s[s.size() - 2], s.back()), false);
    for (Integer& c : r) c = -c;
    if (r.empty()) break;
    s.push_back(std::move(r));
  }
  return s;
}

int SignChanges(const std::vector<Poly>& sturm, const Dyadic& u) {
  int changes = 0, last = 0;
  for (const Poly& p : sturm) {
    const int sign = SignAt(p, u);
    if (sign == 0) continue;
    if (last != 0 && sign != last) ++changes;
    last = sign;
  }
  return changes;
}

// ---- The curve in pixel units and the multiple root of a column.

// f(x_min + x_per_pixel u, y_min + y_per_pixel t) scaled to integers: the
// coefficients of t^0 .. t^3, each a polynomial in u.
struct ColumnCubic {
  Poly InT[4];
};

ColumnCubic CurveInPixels(const CurveCoefficients& c, double x_min, double x_per_pixel,
                          double y_min, double y_per_pixel) {
  // a[i][j]: the coefficient of x^i y^j.
  double a[4][4] = {};
  a[3][0] = static_cast<double>(c.X3), a[1][2] = static_cast<double>(c.XY2);
  a[2][1] = static_cast<double>(c.X2Y), a[0][3] = static_cast<double>(c.Y3);
  a[2][0] = static_cast<double>(c.X2), a[1][1] = static_cast<double>(c.XY);
  a[0][2] = static_cast<double>(c.Y2), a[1][0] = static_cast<double>(c.X1);
  a[0][1] = static_cast<double>(c.Y1), a[0][0] = static_cast<double>(c.Const);
  const Dyadic p = FromDouble(x_min), q = FromDouble(x_per_pixel);
  const Dyadic r = FromDouble(y_min), s = FromDouble(y_per_pixel);
  // Powers 0 .. 3 of the four, and the binomial coefficients.
  Dyadic pow_p[4], pow_q[4], pow_r[4], pow_s[4];
  pow_p[0].Mantissa = pow_q[0].Mantissa = pow_r[0].Mantissa = pow_s[0].Mantissa = 1;
  for (int k = 1; k < 4; ++k) {
    pow_p[k] = Multiply(pow_p[k - 1], p), pow_q[k] = Multiply(pow_q[k - 1], q);
    pow_r[k] = Multiply(pow_r[k - 1], r), pow_s[k] = Multiply(pow_s[k - 1], s);
  }
  const int binomial[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
  // (p + q u)^i (r + s t)^j = sum C(i,k) p^(i-k) q^k u^k C(j,l) r^(j-l) s^l t^l.
  Dyadic g[4][4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; i + j < 4; ++j) {
      if (a[i][j] == 0) continue;
      const Dyadic aij = FromDouble(a[i][j]);
      for (int k = 0; k <= i; ++k) {
        const Dyadic along_u = Multiply(pow_p[i - k], pow_q[k]);
        for (int l = 0; l <= j; ++l) {
          Dyadic term = Multiply(Multiply(aij, along_u), Multiply(pow_r[j - l], pow_s[l]));
          term.Mantissa *= binomial[i][k] * binomial[j][l];
          g[k][l] = Add(g[k][l], term);
        }
      }
    }
  }
  int64_t lowest = INT64_MAX;
  for (auto& row : g) {
    for (const Dyadic& d : row) {
      if (d.Mantissa != 0) lowest = std::min(lowest, d.Exponent);
    }
  }
  ColumnCubic cubic;
  for (int l = 0; l < 4; ++l) {
    for (int k = 0; k + l < 4; ++k) {
      const Dyadic& d = g[k][l];
      cubic.InT[l].push_back(
          d.Mantissa == 0 ? Integer(0)
                          : Integer(d.Mantissa << static_cast<unsigned>(d.Exponent - lowest)));
    }
    Trim(cubic.InT[l]);
  }
  return cubic;
}

// The multiple root t of a column as Numerator(u) / Denominator(u), valid
// where Denominator(u) != 0; where it is 0, the Fallback formula (its
// denominator a nonzero constant), or no point when there is none.
struct MultipleRoot {
  Poly Discriminant;
  Poly Numerator, Denominator;
  bool HasFallback = false;
  Poly FallbackNumerator, FallbackDenominator;
};

// False when f has degree 1 or less in t.
bool MultipleRootOf(const ColumnCubic& f, MultipleRoot& m) {
  const Poly &c3 = f.InT[3], &c2 = f.InT[2], &c1 = f.InT[1], &c0 = f.InT[0];
  if (!c3.empty()) {
    // c3 t^3 + c2 t^2 + c1 t + c0, c3 a constant: the discriminant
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
    // c2 t^2 + c1 t + c0: the discriminant c1^2 - 4 c2 c0 and the double root
    // -c1 / (2 c2); where c2 = 0 the column has no double root (or f
    // vanishes on it).
    m.Discriminant = Sum(Product(c1, c1), Product(c2, c0), -4);
    m.Numerator = Scaled(c1, -1);
    m.Denominator = Scaled(c2, 2);
    return true;
  }
  return false;
}

// Accuracy of a point, in pixels, and the bounds on the work for it.
constexpr long double kAccuracy = 1.0L / 128;
constexpr int kMaxIsolationDepth = 200;
constexpr int kMaxRefinementSteps = 200;

struct Isolated {
  Dyadic Low, High;  // the root lies in (Low, High), or is Low == High
  bool Exact = false;
};

// num(u) / den(u); not a number where den(u) = 0.
long double HeightAt(const Poly& num, const Poly& den, const Dyadic& u) {
  const Dyadic n = ValueAt(num, u), d = ValueAt(den, u);
  if (d.Mantissa == 0) return NAN;
  return RatioToLongDouble(n.Mantissa, d.Mantissa, n.Exponent - d.Exponent);
}

// Bisects the root of the square-free p in (low, high) (a sign change, both
// ends nonzero) until the interval is narrower than kAccuracy and num / den
// agrees at its ends to within it. False when the step limit comes first.
bool Refine(const Poly& p, const Poly& num, const Poly& den, Isolated& root, PlotPoint& point) {
  const int sign_low = SignAt(p, root.Low);
  for (int step = 0;; ++step) {
    if (root.Exact) {
      point.Column = ToLongDouble(root.Low);
      point.Up = HeightAt(num, den, root.Low);
      return std::isfinite(point.Up);
    }
    const long double t_low = HeightAt(num, den, root.Low);
    const long double t_high = HeightAt(num, den, root.High);
    if (Difference(root.High, root.Low) <= kAccuracy && std::isfinite(t_low) &&
        std::isfinite(t_high) && std::fabs(t_high - t_low) <= kAccuracy) {
      point.Column = ToLongDouble(Midpoint(root.Low, root.High));
      point.Up = (t_low + t_high) / 2;
      return true;
    }
    if (step == kMaxRefinementSteps) return false;
    const Dyadic mid = Midpoint(root.Low, root.High);
    const int sign = SignAt(p, mid);
    if (sign == 0) {
      root.Low = root.High = mid;
      root.Exact = true;
    } else if (sign == sign_low) {
      root.Low = mid;
    } else {
      root.High = mid;
    }
  }
}

// Whether the root of the square-free p in the interval is a root of its
// factor g (whose roots are simple, and roots of p).
bool IsRootOf(const Poly& g, const Isolated& root) {
  if (Degree(g) < 1) return false;
  if (root.Exact) return SignAt(g, root.Low) == 0;
  return SignAt(g, root.Low) * SignAt(g, root.High) < 0;
}

// An end of the strip that is no root of p: the given one, moved outward by
// 2^-20 pixel at a time while it is one (p has at most six roots).
Dyadic EndNotARoot(const Poly& p, double end, int outward) {
  Dyadic u = FromDouble(end);
  Dyadic step = FromDouble(std::ldexp(static_cast<double>(outward), -20));
  while (SignAt(p, u) == 0) u = Add(u, step);
  return u;
}

// The roots of the square-free p in (low, high) (both no root of p),
// isolated: each in an interval whose ends are no roots and between which p
// changes sign. An interval still holding several roots at the depth limit
// gives one point for them, its midpoint.
void Isolate(const Poly& p, const std::vector<Poly>& sturm, const Dyadic& low, const Dyadic& high,
             std::vector<Isolated>& roots) {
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

}  // namespace

int FindVerticalTangentPoints(const CurveCoefficients& curve, double x_min, double x_per_pixel,
                              double y_min, double y_per_pixel, double column_low,
                              double column_high, PlotPoint points[kMaxVerticalTangentPoints]) {
  const long double inputs[] = {curve.X3, curve.XY2,   curve.X2Y,  curve.Y3,
                                curve.X2, curve.XY,    curve.Y2,   curve.X1,
                                curve.Y1, curve.Const, x_min,      x_per_pixel,
                                y_min,    y_per_pixel, column_low, column_high};
  for (long double v : inputs) {
    if (!std::isfinite(v)) return 0;
  }
  if (!(x_per_pixel > 0 && y_per_pixel > 0 && column_low < column_high)) return 0;

  MultipleRoot m;
  if (!MultipleRootOf(CurveInPixels(curve, x_min, x_per_pixel, y_min, y_per_pixel), m)) return 0;
  if (Degree(m.Discriminant) < 1) return 0;
  const Poly square_free =
      ExactQuotient(m.Discriminant, Gcd(m.Discriminant, Derivative(m.Discriminant)));
  const std::vector<Poly> sturm = SturmSequence(square_free);
  std::vector<Isolated> roots;
  Isolate(square_free, sturm, EndNotARoot(square_free, column_low, -1),
          EndNotARoot(square_free, column_high, 1), roots);

  // The columns where the double root's denominator vanishes too.
  const Poly degenerate = Gcd(square_free, m.Denominator);
  int count = 0;
  for (Isolated& root : roots) {
    if (count == kMaxVerticalTangentPoints) break;
    const bool fallback = IsRootOf(degenerate, root);
    if (fallback && !m.HasFallback) continue;
    PlotPoint& point = points[count];
    const bool found =
        fallback ? Refine(square_free, m.FallbackNumerator, m.FallbackDenominator, root, point)
                 : Refine(square_free, m.Numerator, m.Denominator, root, point);
    if (found && point.Column > column_low && point.Column <= column_high) ++count;
  }
  return count;
}
