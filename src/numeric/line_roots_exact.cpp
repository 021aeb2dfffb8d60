// SPDX-License-Identifier: GPL-3.0-or-later
// The exact fall-back of the line roots. Every long double is a dyadic
// rational, so the line's cubic is built without rounding in big integers
// (Boost.Multiprecision's cpp_int, header-only, so the web page builds it
// too) and scaled to integer coefficients. A multiple root of a cubic is
// rational and comes from closed formulas: the root 0, the double and the
// simple root of a cubic whose discriminant is 0, the triple root. The rest
// has simple roots only, as many as the sign of its discriminant says; points
// next to the critical points (or, where a root lies too close to those, the
// exact critical points, between which the cubic is monotonic) separate them,
// and roots closer together than the grid below share its step around the
// critical point between them. Each root is refined by the exact sign of the
// polynomial at points of a grid of binary floating-point numbers with 64-bit
// significands and an exponent without limits: regula falsi (Anderson-Bjorck)
// with bisection as its safeguard, until the root lies between two
// neighbours of the grid; the sign at their midpoint says which of them lies
// nearer. The signs of that refinement are first asked of the polynomial
// scaled to long doubles, with a bound on the error of its evaluation; only
// where the bound cannot decide, near the root, is it evaluated exactly. Both
// give the exact sign, and the two neighbours around a root are the same
// whichever points led to them, so the result is that of exact evaluation
// alone. Slow next to the long double path, and only taken where that path
// cannot decide.
//
// Why not Arb's root isolator: velmora, which builds this library, links no
// FLINT, Arb or GMP (nor does the web page), so Arb could serve velmora-plot
// alone, beside this code, as a second implementation of one result; and it
// is not faster. On the cubics of bench/numeric_bench (Release, medians of
// repeated runs on a shared machine) this code takes, per cubic: 4-7 us with
// a double root, 2-4 with a triple root, 4-8 next to a tangency, 5-9 with
// three roots close together, 10-18 with coefficients below the long double
// range. Squarefree factors by FLINT and their roots by
// arb_fmpz_poly_complex_roots to 128 bits (LineRootsArb, still without the
// rounding to long double neighbours) take 3-4, 2-4, 4-7, 110-180 and 50-70.
#include "numeric/line_roots_exact.h"

#include <algorithm>
#include <bit>
#include <boost/multiprecision/cpp_int.hpp>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora {

namespace {

using Integer = boost::multiprecision::cpp_int;

// Every point of the grid converts to a long double exactly, unless it lies
// beyond the long double range.
static_assert(std::numeric_limits<long double>::radix == 2 &&
              std::numeric_limits<long double>::digits >= 64);

// ---- Exact dyadic rationals: Mantissa * 2^Exponent.

struct Dyadic {
  Integer Mantissa;
  int64_t Exponent = 0;
};

Dyadic FromLongDouble(long double x) {
  Dyadic d;
  if (x == 0) return d;
  int exponent = 0;
  long double fraction = std::frexp(std::fabs(x), &exponent);  // in [1/2, 1)
  if constexpr (std::numeric_limits<long double>::digits <= 64) {
    // The whole significand at once, as a 64-bit integer.
    d.Mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    d.Exponent = exponent - 64;
    if (x < 0) d.Mantissa = -d.Mantissa;
    return d;
  }
  // 32 bits at a time: each step only shifts bits of the significand, so
  // every operation is exact whatever the width of a long double.
  while (fraction != 0) {
    fraction = std::ldexp(fraction, 32);
    const long double whole = std::floor(fraction);
    d.Mantissa = (d.Mantissa << 32) | static_cast<uint32_t>(whole);
    fraction -= whole;
    exponent -= 32;
  }
  d.Exponent = exponent;
  if (x < 0) d.Mantissa = -d.Mantissa;
  return d;
}

Dyadic Sum(const Dyadic& a, const Dyadic& b) {
  if (a.Mantissa == 0) return b;
  if (b.Mantissa == 0) return a;
  const int64_t e = std::min(a.Exponent, b.Exponent);
  return {(a.Mantissa << static_cast<unsigned>(a.Exponent - e)) +
              (b.Mantissa << static_cast<unsigned>(b.Exponent - e)),
          e};
}

Dyadic Product(const Dyadic& a, const Dyadic& b) {
  return {a.Mantissa * b.Mantissa, a.Exponent + b.Exponent};
}

// c[0] v^(n-1) + ... + c[n-1], exactly.
Dyadic EvaluateExactly(const long double* c, int n, const Dyadic& v) {
  Dyadic result = FromLongDouble(c[0]);
  for (int i = 1; i < n; ++i) result = Sum(Product(result, v), FromLongDouble(c[i]));
  return result;
}

// ---- Polynomials with integer coefficients.

struct Polynomial {
  Integer C[4];  // C[0] + C[1] t + C[2] t^2 + C[3] t^3
  int Degree;    // C[Degree] != 0
};

// The position of the highest bit of |x| (x != 0); a positive x is not copied.
int64_t Msb(const Integer& x) {
  return static_cast<int64_t>(x.sign() < 0 ? msb(Integer(-x)) : msb(x));
}

Polynomial Derivative(const Polynomial& g) {
  Polynomial d{{}, g.Degree - 1};
  for (int i = 1; i <= g.Degree; ++i) d.C[i - 1] = g.C[i] * i;
  return d;
}

// g(-t).
Polynomial Mirrored(const Polynomial& g) {
  Polynomial m = g;
  for (int i = 1; i <= g.Degree; i += 2) m.C[i] = -m.C[i];
  return m;
}

// The linear polynomial q t - p, whose root is p / q.
Polynomial Linear(const Integer& p, const Integer& q) { return {{-p, q}, 1}; }

int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// Every root t satisfies |t| < 2^RootsBelow(g) (Fujiwara's bound, from the
// lengths of the coefficients).
int64_t RootsBelow(const Polynomial& g) {
  const int n = g.Degree;
  int64_t highest = 0;
  for (int i = 0; i < n; ++i) {
    if (g.C[i] == 0) continue;
    // |C[i] / C[n]| < 2^r.
    const int64_t r = Msb(g.C[i]) + 1 - Msb(g.C[n]);
    highest = std::max(highest, CeilDiv(r, n - i));
  }
  return highest + 1;
}

// With g(0) != 0, every root t satisfies |t| > 2^-RootsAbove(g): the same
// bound for the roots 1/t of the reversed polynomial.
int64_t RootsAbove(const Polynomial& g) {
  int64_t highest = 0;
  for (int i = 1; i <= g.Degree; ++i) {
    if (g.C[i] == 0) continue;
    const int64_t r = Msb(g.C[i]) + 1 - Msb(g.C[0]);
    highest = std::max(highest, CeilDiv(r, i));
  }
  return highest + 1;
}

// The sign of g at a point and |g| there, roughly: Fraction * 2^Exponent.
struct Value {
  int Sign;
  double Fraction;
  int64_t Exponent;
};

// g at m * 2^e, exactly (its sign) and roughly (its size).
Value Evaluate(const Polynomial& g, const Integer& m, int64_t e) {
  const int n = g.Degree;
  Integer acc = g.C[n];
  int64_t scale = 0;
  if (e >= 0) {
    const Integer t = m << static_cast<unsigned>(e);
    for (int i = n - 1; i >= 0; --i) acc = acc * t + g.C[i];
  } else {
    // g(m / 2^k) 2^(n k) = sum of C[i] m^i 2^((n - i) k), by Horner's scheme.
    const int64_t k = -e;
    for (int i = n - 1; i >= 0; --i) {
      acc *= m;
      if (g.C[i] != 0) acc += g.C[i] << static_cast<unsigned>(k * (n - i));
    }
    scale = -k * n;
  }
  if (acc == 0) return {0, 0, 0};
  const int sign = acc < 0 ? -1 : 1;
  const int64_t drop = std::max<int64_t>(0, Msb(acc) - 60);
  const Integer top = abs(acc) >> static_cast<unsigned>(drop);
  return {sign, static_cast<double>(static_cast<uint64_t>(top)), scale + drop};
}

// ---- The grid: Sign * Mantissa * 2^Exponent with Mantissa in [2^63, 2^64),
// or 0. Between 2^-16382 and the largest long double its points are long
// doubles (with a 64-bit significand, all of them).

constexpr uint64_t kTopBit = uint64_t{1} << 63;

struct Point {
  int Sign = 0;  // -1, 0 (the point 0) or 1
  uint64_t Mantissa = 0;
  int64_t Exponent = 0;
};

bool operator==(const Point& a, const Point& b) {
  return a.Sign == b.Sign && a.Mantissa == b.Mantissa && a.Exponent == b.Exponent;
}

bool Less(const Point& a, const Point& b) {
  if (a.Sign != b.Sign) return a.Sign < b.Sign;
  if (a.Sign == 0) return false;
  const bool smaller_magnitude =
      a.Exponent != b.Exponent ? a.Exponent < b.Exponent : a.Mantissa < b.Mantissa;
  const bool larger_magnitude =
      a.Exponent != b.Exponent ? a.Exponent > b.Exponent : a.Mantissa > b.Mantissa;
  return a.Sign > 0 ? smaller_magnitude : larger_magnitude;
}

Point PowerOfTwo(int sign, int64_t exponent) { return {sign, kTopBit, exponent - 63}; }

Point Negated(Point p) {
  p.Sign = -p.Sign;
  return p;
}

// The next point of larger magnitude (p != 0).
Point Outward(Point p) {
  if (p.Mantissa == UINT64_MAX) return {p.Sign, kTopBit, p.Exponent + 1};
  ++p.Mantissa;
  return p;
}

// The next point of smaller magnitude (p != 0).
Point Inward(Point p) {
  if (p.Mantissa == kTopBit) return {p.Sign, UINT64_MAX, p.Exponent - 1};
  --p.Mantissa;
  return p;
}

// The point nearest to m * 2^e for m > 0.
Point Rounded(const Integer& m, int64_t e) {
  const int64_t bits = Msb(m) + 1;
  if (bits <= 64) {
    return {1, static_cast<uint64_t>(m << static_cast<unsigned>(64 - bits)), e - (64 - bits)};
  }
  const auto drop = static_cast<unsigned>(bits - 64);
  Integer kept = m >> drop;
  if (bit_test(m, drop - 1)) ++kept;
  if ((kept >> 64) != 0) return {1, kTopBit, e + drop + 1};
  return {1, static_cast<uint64_t>(kept), e + drop};
}

Value Evaluate(const Polynomial& g, const Point& p) {
  if (p.Sign == 0) return Evaluate(g, Integer(0), 0);
  // Without the mantissa's trailing zeros the integers stay shorter.
  const int zeros = std::countr_zero(p.Mantissa);
  const Integer m = Integer(p.Mantissa >> zeros);
  return Evaluate(g, p.Sign < 0 ? Integer(-m) : m, p.Exponent + zeros);
}

// ---- Signs decided in long double.

// g scaled by 2^-Shift to long doubles: each coefficient's top 64 bits (the
// rest cut off, an error below 2^-63 of it), the largest in [1, 2). Usable
// only when every coefficient that is not 0 stays far from the long double
// underflow: at least 2^-8000 after scaling.
struct Approximation {
  long double C[4];
  int64_t Shift;
  bool Usable;
};

Approximation Approximated(const Polynomial& g) {
  Approximation a{{0, 0, 0, 0}, 0, true};
  for (int i = 0; i <= g.Degree; ++i) {
    if (g.C[i] != 0) a.Shift = std::max(a.Shift, Msb(g.C[i]));
  }
  for (int i = 0; i <= g.Degree; ++i) {
    if (g.C[i] == 0) continue;
    const int64_t top = Msb(g.C[i]);
    if (top - a.Shift < -8000) a.Usable = false;
    const int64_t drop = std::max<int64_t>(0, top - 63);
    const auto bits = static_cast<uint64_t>(abs(g.C[i]) >> static_cast<unsigned>(drop));
    const long double scaled = std::ldexp(
        static_cast<long double>(bits), static_cast<int>(std::max<int64_t>(drop - a.Shift, -9000)));
    a.C[i] = g.C[i] < 0 ? -scaled : scaled;
  }
  return a;
}

// Whether the long double approximation decides the sign of g at t, with
// its value (of g / 2^Shift) in `value`. Horner's scheme for degree n <= 3
// errs by at most 2n units of roundoff u = 2^-64 of the sum of |C[i] t^i|
// (Higham), the coefficients' cut by 2u of it; the bound takes 32u of that
// sum as long double computes it, and an allowance for values that fall
// below the normal range (every term is at least 2^-14000 when |t| lies in
// [2^-2000, 2^2000], which is asked).
bool DecidedInLongDouble(const Approximation& a, int degree, long double t, long double& value) {
  const long double size = std::fabs(t);
  if (!a.Usable || !(size >= 0x1p-2000L && size <= 0x1p2000L)) return false;
  long double sum = std::fabs(a.C[degree]);
  value = a.C[degree];
  for (int i = degree - 1; i >= 0; --i) {
    value = value * t + a.C[i];
    sum = sum * size + std::fabs(a.C[i]);
  }
  return std::fabs(value) > 32 * 0x1p-64L * sum + 0x1p-13000L;
}

// The value in the form Evaluate gives it.
Value ValueOf(const Approximation& a, long double value) {
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(value), &exponent);
  return {value < 0 ? -1 : 1, static_cast<double>(fraction), exponent + a.Shift};
}

// A point of the grid as a long double (exact; |p| within the range asked
// by DecidedInLongDouble), and back.
long double LongDoubleOf(const Point& p) {
  const auto e = static_cast<int>(std::clamp<int64_t>(p.Exponent, -40000, 40000));
  return std::ldexp(static_cast<long double>(p.Mantissa), e) * p.Sign;
}

Point PointOf(long double x) {
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(x), &exponent);
  return {x < 0 ? -1 : 1, static_cast<uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

// g at p: in long double where that decides the sign, else exactly.
Value Evaluate(const Polynomial& g, const Approximation& a, const Point& p) {
  long double value = 0;
  if (p.Sign != 0 && DecidedInLongDouble(a, g.Degree, LongDoubleOf(p), value)) {
    return ValueOf(a, value);
  }
  return Evaluate(g, p);
}

// The real roots of the long double approximation by the closed formulas
// (Cardano's, or the trigonometric ones for three), at most three: rough
// next to a multiple root, where the cancellation in them costs about as
// many digits as the error bound of the evaluation does, and only points to
// try.
int Estimates(const Approximation& a, int degree, long double found[3]) {
  const long double* c = a.C;
  if (degree == 1) {
    found[0] = -c[0] / c[1];
    return 1;
  }
  if (degree == 2) {
    const long double d = c[1] * c[1] - 4 * c[2] * c[0];
    if (d < 0) return 0;
    const long double w = -c[1] - std::copysign(std::sqrt(d), c[1]);
    if (w == 0) return 0;
    found[0] = w / (2 * c[2]);
    found[1] = 2 * c[0] / w;
    return 2;
  }
  // t = s - shift turns it into s^3 + p s + q.
  const long double b = c[2] / c[3], k = c[1] / c[3], d = c[0] / c[3];
  const long double shift = b / 3;
  const long double p = k - b * shift, q = d - shift * k + 2 * shift * shift * shift;
  const long double half = q / 2, third = p / 3;
  const long double discriminant = half * half + third * third * third;
  if (discriminant >= 0) {
    const long double r = std::sqrt(discriminant);
    found[0] = std::cbrt(-half + r) + std::cbrt(-half - r) - shift;
    return 1;
  }
  const long double m = 2 * std::sqrt(-third);
  const long double angle = std::acos(std::clamp(3 * q / (p * m), -1.0L, 1.0L)) / 3;
  for (int j = 0; j < 3; ++j) {
    found[j] = m * std::cos(angle - 2.0943951023931954923L * j) - shift;
  }
  return 3;
}

// g read around a positive long double e = m / 2^k: H(y) = 2^(n k) g(e + y / 2^k),
// whose integer coefficients are those of G(x) = 2^(n k) g(x / 2^k) shifted
// to x = m + y (Taylor's shift, exactly). Next to e the terms of H are no
// larger than its value, where those of g cancel: its long double
// evaluation decides signs far closer to a root near e than g's does.
struct Around {
  long double E;
  int K;
  int64_t Scale;  // |g| = 2^Scale |H|
  int Degree;
  Approximation H;
};

bool MakeAround(const Polynomial& g, long double e, Around& around) {
  const Point p = PointOf(e);
  const int64_t k = p.Exponent < 0 ? -p.Exponent : 0;
  if (!(e > 0) || k > 4000 || p.Exponent > 4000) return false;
  const int n = g.Degree;
  Integer m(p.Mantissa);
  if (p.Exponent > 0) m <<= static_cast<unsigned>(p.Exponent);
  Polynomial shifted{{}, n};
  for (int i = 0; i <= n; ++i) shifted.C[i] = g.C[i] << static_cast<unsigned>((n - i) * k);
  for (int i = 0; i < n; ++i) {
    for (int j = n - 1; j >= i; --j) shifted.C[j] += m * shifted.C[j + 1];
  }
  around = {e, static_cast<int>(k), -n * k, n, Approximated(shifted)};
  return around.H.Usable;
}

// Whether the long double evaluation of H decides the sign of g at c > 0,
// with the value of H there. c - e is exact for c within a factor 2 of e
// (Sterbenz), and so is its scaling by 2^k.
bool DecidedAround(const Around& around, long double c, long double& value) {
  if (!(c >= around.E / 2 && c <= 2 * around.E)) return false;
  return DecidedInLongDouble(around.H, around.Degree, std::ldexp(c - around.E, around.K), value);
}

// After this many chord steps in a row, a halving.
constexpr int kChordSteps = 3;

// The root's bracket (low, high), 0 < low < high, with the values of g at
// its ends, narrowed while `decide` tells the signs of g: `decide(c, value,
// size)` gives the value with the sign of g at c (in a scale of its own)
// and the size of g there, or false where it cannot.
template <typename Decide>
void Chords(long double& low, long double& high, Value& at_low, Value& at_high, Decide decide) {
  long double chord_low = 0, chord_high = 0, value = 0;
  Value size;
  if (!decide(low, chord_low, size) || !decide(high, chord_high, size)) return;
  int kept = 0;  // the end the last step kept: -1 low, 1 high
  for (int step = 1;; ++step) {
    long double c;
    if (high > 4 * low) {
      c = std::sqrt(low) * std::sqrt(high);
    } else if (step % (kChordSteps + 1) == 0) {
      c = low + (high - low) / 2;
    } else {
      c = low - chord_low * ((high - low) / (chord_high - chord_low));
    }
    if (!(c > low && c < high)) c = low + (high - low) / 2;
    // No point between: the ends are neighbours.
    if (!(c > low && c < high)) break;
    if (!decide(c, value, size)) break;
    // Illinois: the value at an end kept twice in a row is halved, so that
    // the chords move that end too.
    if ((value < 0) == (at_low.Sign < 0)) {
      if (kept == 1) chord_high /= 2;
      low = c, chord_low = value, at_low = size, kept = 1;
    } else {
      if (kept == -1) chord_low /= 2;
      high = c, chord_high = value, at_high = size, kept = -1;
    }
  }
}

// Narrows the root's bracket (a, b), 0 < a < b, in long double as long as
// error bounds decide the signs: first around the closed-form estimates of
// the root (points on both sides, ever farther, until the signs there are
// decided: a flat cubic next to a triple root is refined far quicker so
// than by chords), then by chords with a halving after every few (of the
// exponents while the ends lie far apart), with g, then with g read around
// the middle of what is left. Stops at neighbouring points.
void NarrowInLongDouble(const Polynomial& g, const Approximation& approximation, Point& a,
                        Value& fa, Point& b, Value& fb) {
  long double low = LongDoubleOf(a), high = LongDoubleOf(b), value = 0;
  if (!DecidedInLongDouble(approximation, g.Degree, low, value) ||
      !DecidedInLongDouble(approximation, g.Degree, high, value)) {
    return;
  }
  const long double first_low = low, first_high = high;
  const auto with_g = [&](long double c, long double& at, Value& size) {
    if (!DecidedInLongDouble(approximation, g.Degree, c, at)) return false;
    size = ValueOf(approximation, at);
    return true;
  };
  long double estimates[3];
  const int estimate_count = Estimates(approximation, g.Degree, estimates);
  for (int i = 0; i < estimate_count; ++i) {
    const long double e = estimates[i];
    if (!(e > low && e < high)) continue;
    long double step = std::fabs(e) * 0x1p-60L;
    for (int widening = 0; widening < 16 && step < high - low; ++widening, step *= 16) {
      bool decided = true;
      for (const long double c : {e - step, e + step}) {
        Value size;
        if (!(c > low && c < high) || !with_g(c, value, size)) {
          decided = false;
          continue;
        }
        // g has the sign it has at a up to the root and the other one
        // beyond: the end of its sign moves there.
        if ((value < 0) == (fa.Sign < 0)) {
          low = c, fa = size;
        } else {
          high = c, fb = size;
        }
      }
      if (decided) break;
    }
  }
  Chords(low, high, fa, fb, with_g);
  Around around;
  if (std::nextafter(low, high) != high && MakeAround(g, low + (high - low) / 2, around)) {
    Chords(low, high, fa, fb, [&](long double c, long double& at, Value& size) {
      if (!DecidedAround(around, c, at)) return false;
      size = ValueOf(around.H, at);
      size.Exponent += around.Scale;
      return true;
    });
  }
  if (low != first_low) a = PointOf(low);
  if (high != first_high) b = PointOf(high);
}

// ---- Refining one root.

// A real root in [Low, High], two neighbouring points (or one point, the
// root itself), and the point nearest to it.
struct Bracket {
  Point Low, High, Nearest;
};

// b - a for 0 < a < b, in steps of the grid at a's exponent (b's is at most
// one more); ma and mb are their mantissas on that scale.
Integer Width(const Point& a, const Point& b, Integer& ma, Integer& mb) {
  ma = Integer(a.Mantissa);
  mb = Integer(b.Mantissa) << static_cast<unsigned>(b.Exponent - a.Exponent);
  return mb - ma;
}

// Anderson and Bjorck's weight: an end of the interval that is kept twice in
// a row counts less in the next chord, by 1 - g(new) / g(replaced) (or by
// half where that is not positive), so that the chord moves that end too.
void Lessen(Value& kept, const Value& now, const Value& replaced) {
  const int64_t apart = std::clamp<int64_t>(now.Exponent - replaced.Exponent, -2000, 2000);
  double weight = 1 - std::ldexp(now.Fraction / replaced.Fraction, static_cast<int>(apart));
  if (!(weight > 0)) weight = 0.5;
  int exponent = 0;
  kept.Fraction = std::frexp(kept.Fraction * weight, &exponent);
  kept.Exponent += exponent;
}

// After this many secant steps in a row that did not halve the interval, a
// bisection.
constexpr int kSlowSteps = 3;

// The root of g in (a, b), 0 < a < b, where g changes sign and has no other
// root.
Bracket RefinePositive(const Polynomial& g, Point a, Value fa, Point b, Value fb) {
  const Approximation approximation = Approximated(g);
  NarrowInLongDouble(g, approximation, a, fa, b, fb);
  // Secant steps in a row that did not halve the interval.
  int slow_steps = 0;
  int kept = 0;  // the end that the last step kept: -1 a, 1 b
  Integer ma, mb;
  while (Outward(a) != b) {
    Point c;
    const bool far_apart = b.Exponent - a.Exponent >= 2;
    Integer width;
    if (far_apart) {
      // A power of two between them, halving the range of exponents.
      c = PowerOfTwo(1, (a.Exponent + 63 + b.Exponent + 63) >> 1);
    } else {
      width = Width(a, b, ma, mb);
      if (slow_steps >= kSlowSteps) {
        c = Rounded(ma + mb, a.Exponent - 1);
      } else {
        // Regula falsi: where the chord through (a, fa) and (b, fb) meets 0.
        const int64_t apart = std::clamp<int64_t>(fb.Exponent - fa.Exponent, -2000, 2000);
        const double ratio = std::ldexp(fb.Fraction / fa.Fraction, static_cast<int>(apart));
        const double share = 1 / (1 + ratio);  // of the width, from a
        const auto steps = static_cast<uint64_t>(std::ldexp(share, 53));
        c = Rounded((ma << 53) + width * steps, a.Exponent - 53);
      }
      if (!Less(a, c)) c = Outward(a);
      if (!Less(c, b)) c = Inward(b);
    }
    const Value fc = Evaluate(g, approximation, c);
    if (fc.Sign == 0) return {c, c, c};
    if (fc.Sign == fa.Sign) {
      if (kept == 1) Lessen(fb, fc, fa);
      a = c, fa = fc;
      kept = 1;
    } else {
      if (kept == -1) Lessen(fa, fc, fb);
      b = c, fb = fc;
      kept = -1;
    }
    if (!far_apart) slow_steps = Width(a, b, ma, mb) * 2 > width ? slow_steps + 1 : 0;
  }
  // Which neighbour is nearer: the sign at their midpoint (ties to even).
  Width(a, b, ma, mb);
  const Value middle = Evaluate(g, ma + mb, a.Exponent - 1);
  Point nearest;
  if (middle.Sign == 0) {
    nearest = a.Mantissa % 2 == 0 ? a : b;
  } else {
    nearest = middle.Sign == fa.Sign ? b : a;
  }
  return {a, b, nearest};
}

// The root of g in (a, b), where g changes sign and has no other root.
Bracket Refine(const Polynomial& g, Point a, Value fa, Point b, Value fb) {
  if (a.Sign < 0 && b.Sign > 0) {
    const Point zero;
    const Value f0 = Evaluate(g, zero);
    if (f0.Sign == 0) return {zero, zero, zero};
    if (f0.Sign == fa.Sign) {
      a = zero, fa = f0;
    } else {
      b = zero, fb = f0;
    }
  }
  if (a.Sign >= 0) {
    // No root lies between 0 and the bound of the smallest roots.
    if (a.Sign == 0) a = PowerOfTwo(1, -RootsAbove(g));
    return RefinePositive(g, a, fa, b, fb);
  }
  // Negative: the mirror image.
  const Polynomial mirrored = Mirrored(g);
  if (b.Sign == 0) b = PowerOfTwo(-1, -RootsAbove(g));
  const Bracket r = RefinePositive(mirrored, Negated(b), fb, Negated(a), fa);
  return {Negated(r.High), Negated(r.Low), Negated(r.Nearest)};
}

// ---- All simple roots.

// The point nearest to p / q (q != 0), or 0.
Point Quotient(const Integer& p, const Integer& q) {
  if (p == 0) return {};
  // At least 65 bits of the quotient.
  const int64_t shift = std::max<int64_t>(0, Msb(q) - Msb(p) + 66);
  Point r = Rounded((abs(p) << static_cast<unsigned>(shift)) / abs(q), -shift);
  if ((p < 0) != (q < 0)) r.Sign = -1;
  return r;
}

// The sign that g, of degree n with n real simple roots, has right of its
// j-th root (from 0), up to the next: the sign of C[n] times (-1)^(n - 1 - j).
int SignBetweenRoots(const Polynomial& g, int j) {
  const int lead = g.C[g.Degree] < 0 ? -1 : 1;
  return (g.Degree - 1 - j) % 2 == 0 ? lead : -lead;
}

// Points between the roots of g, of degree n = 2 or 3 with n real simple
// roots, appended to cuts: the derivative's roots to 64 bits (from an
// integer square root), each taken when g has there the sign it has between
// the roots around it (one point for a quadratic; for a cubic two, in order,
// with the two signs, which only the gaps between its roots can have). False,
// with cuts unchanged, when they are not: a root lies too close to them.
bool CutsBetweenRoots(const Polynomial& g, Point* cuts, Value* values, int& cut_count) {
  const Integer* c = g.C;
  Point found[2];
  int critical = 1;
  if (g.Degree == 2) {
    found[0] = Quotient(-c[1], 2 * c[2]);
  } else {
    // The roots of 3 c3 t^2 + 2 c2 t + c1: (-c2 -+ sqrt(c2^2 - 3 c3 c1)) / (3 c3),
    // the one without cancellation first, then the other from their product.
    const Integer root = sqrt(Integer(c[2] * c[2] - 3 * c[3] * c[1]));
    Integer q = -root - c[2];
    if (c[2] < 0) q = root - c[2];
    if (q == 0) return false;
    found[0] = Quotient(q, 3 * c[3]);
    found[1] = Quotient(c[1], q);
    if (Less(found[1], found[0])) std::swap(found[0], found[1]);
    if (!Less(found[0], found[1])) return false;
    critical = 2;
  }
  Value at[2];
  for (int j = 0; j < critical; ++j) {
    at[j] = Evaluate(g, found[j]);
    if (at[j].Sign != SignBetweenRoots(g, j)) return false;
  }
  for (int j = 0; j < critical; ++j) {
    cuts[cut_count] = found[j];
    values[cut_count++] = at[j];
  }
  return true;
}

void SimpleRoots(const Polynomial& g, int real, Bracket* found, int& count);

// The j-th root of g, of degree n = 2 or 3 with n real simple roots, given
// the grid around the critical points next to it: `left` and `right` (two
// neighbouring points, or the point itself when it lies on the grid; for the
// first and the last root the points -top and top beyond every root). g is
// strictly monotonic between two critical points, so the root is the only
// one there and g has the sign s left of it and -s right of it up to them;
// the critical points themselves are never roots (the roots are simple). The
// root is refined between the grid points inside its piece where they show
// that it lies between them, and otherwise lies in the step around the
// critical point on its side, which it may share with a root on the other
// side (roots closer than the grid): it is valued at that step's end on its
// own side.
Bracket RootBetweenCriticalPoints(const Polynomial& g, int j, const Bracket& left,
                                  const Bracket& right) {
  const int s = -SignBetweenRoots(g, j);
  const Bracket in_left = {left.Low, left.High, left.High};
  const Bracket in_right = {right.Low, right.High, right.Low};
  const Point& a = left.High;
  const Point& b = right.Low;
  if (Less(b, a)) return in_left;  // one step around both critical points
  const Value at_a = Evaluate(g, a);
  if (at_a.Sign == 0) return {a, a, a};
  if (at_a.Sign != s) return in_left;
  if (a == b) return in_right;
  const Value at_b = Evaluate(g, b);
  if (at_b.Sign == 0) return {b, b, b};
  if (at_b.Sign == s) return in_right;
  return Refine(g, a, at_a, b, at_b);
}

// Appends the real roots of g, in ascending order, to found[count ...]: g
// has degree n >= 1 and exactly `real` real roots, all simple, where real is
// 1 or n. The line is cut into pieces that each hold one root and show it by
// a change of sign: at points between the roots next to the critical points
// where those have the signs that only the gaps between the roots have, or
// else at the exact critical points, each known as a point of the grid or
// the two neighbours around it (the roots of the derivative, the same way).
void SimpleRoots(const Polynomial& g, int real, Bracket* found, int& count) {
  const Point top = PowerOfTwo(1, RootsBelow(g));
  Point cuts[4];
  Value values[4];
  int cut_count = 0;
  const auto cut = [&](const Point& p) {
    cuts[cut_count] = p;
    values[cut_count++] = Evaluate(g, p);
  };
  cut(Negated(top));
  if (real >= 2 && !CutsBetweenRoots(g, cuts, values, cut_count)) {
    Bracket ends[4];
    int end_count = 0;
    ends[end_count++] = {cuts[0], cuts[0], cuts[0]};
    SimpleRoots(Derivative(g), g.Degree - 1, ends, end_count);
    ends[end_count++] = {top, top, top};
    for (int j = 0; j + 1 < end_count; ++j) {
      found[count++] = RootBetweenCriticalPoints(g, j, ends[j], ends[j + 1]);
    }
    return;
  }
  cut(top);
  // No cut is a root: the points between the roots have the signs checked
  // above, and the bounds lie beyond every root.
  for (int i = 0; i + 1 < cut_count; ++i) {
    if (values[i].Sign * values[i + 1].Sign < 0) {
      found[count++] = Refine(g, cuts[i], values[i], cuts[i + 1], values[i + 1]);
    }
  }
}

// ---- The roots of the line.

// p as a long double: the nearest one (rounding 0), the one at or below it
// (-1) or at or above it (1); beyond the range the infinity of its sign.
long double ToLongDouble(const Point& p, int rounding) {
  if (p.Sign == 0) return 0;
  const auto e = static_cast<int>(std::clamp<int64_t>(p.Exponent, -40000, 40000));
  const auto m = static_cast<long double>(p.Mantissa);
  long double value = std::ldexp(m, e);
  // Only below the normal range does ldexp round; the magnitude is rounded
  // the other way for a negative p.
  if (p.Sign < 0) rounding = -rounding;
  if (rounding != 0 && value < LDBL_MIN) {
    const long double back = std::ldexp(value, -e);
    if (rounding < 0 && back > m) value = std::nextafter(value, 0.0L);
    if (rounding > 0 && back < m) value = std::nextafter(value, HUGE_VALL);
  }
  return p.Sign < 0 ? -value : value;
}

LineRoot ToLineRoot(const Bracket& b, int multiplicity) {
  LineRoot root;
  root.Low = ToLongDouble(b.Low, -1);
  root.High = ToLongDouble(b.High, 1);
  root.Value = std::clamp(ToLongDouble(b.Nearest, 0), root.Low, root.High);
  // A root beyond the long double range.
  if (std::isinf(root.Low) || std::isinf(root.High)) {
    root.Low = root.High = root.Value = b.Nearest.Sign < 0 ? -HUGE_VALL : HUGE_VALL;
  }
  root.Multiplicity = multiplicity;
  return root;
}

// The root p / q of multiplicity `multiplicity` (q != 0).
void AddRational(const Integer& p, const Integer& q, int multiplicity, LineRoots& roots) {
  Bracket found[1];
  int count = 0;
  SimpleRoots(Linear(p, q), 1, found, count);
  roots.Roots[roots.Count++] = ToLineRoot(found[0], multiplicity);
}

void AddSimple(const Polynomial& g, int real, LineRoots& roots) {
  Bracket found[3];
  int count = 0;
  SimpleRoots(g, real, found, count);
  for (int i = 0; i < count; ++i) roots.Roots[roots.Count++] = ToLineRoot(found[i], 1);
}

// The roots of q, of degree 1 to 3 with q(0) != 0, with their
// multiplicities.
void AddRoots(const Polynomial& q, LineRoots& roots) {
  const Integer* c = q.C;
  if (q.Degree == 1) {
    AddRational(-c[0], c[1], 1, roots);
  } else if (q.Degree == 2) {
    const Integer discriminant = c[1] * c[1] - 4 * c[2] * c[0];
    if (discriminant > 0) AddSimple(q, 2, roots);
    if (discriminant == 0) AddRational(-c[1], 2 * c[2], 2, roots);
  } else {
    const Integer &a = c[3], &b = c[2], &k = c[1], &d = c[0];
    const Integer discriminant = 18 * a * b * k * d - 4 * b * b * b * d + b * b * k * k -
                                 4 * a * k * k * k - 27 * a * a * d * d;
    if (discriminant != 0) {
      AddSimple(q, discriminant > 0 ? 3 : 1, roots);
    } else {
      // A multiple root: rational.
      const Integer delta = b * b - 3 * a * k;
      if (delta == 0) {
        AddRational(-b, 3 * a, 3, roots);
      } else {
        // In ascending order, decided exactly: the two may share a step of
        // the grid.
        const Integer double_p = 9 * a * d - b * k, double_q = 2 * delta;
        const Integer simple_p = 4 * a * b * k - 9 * a * a * d - b * b * b, simple_q = a * delta;
        const bool double_first =
            (double_p * simple_q - simple_p * double_q) * double_q * simple_q < 0;
        if (double_first) AddRational(double_p, double_q, 2, roots);
        AddRational(simple_p, simple_q, 1, roots);
        if (!double_first) AddRational(double_p, double_q, 2, roots);
      }
    }
  }
}

}  // namespace

void FindLineRootsExactly(const LineFamily& family, long double v, LineRoots& roots) {
  assert(std::isfinite(v) && std::isfinite(family.T3));
  assert(std::all_of(family.T2, family.T2 + 2, [](long double c) { return std::isfinite(c); }));
  assert(std::all_of(family.T1, family.T1 + 3, [](long double c) { return std::isfinite(c); }));
  assert(std::all_of(family.T0, family.T0 + 4, [](long double c) { return std::isfinite(c); }));
  roots.IdenticallyZero = false;
  roots.Count = 0;

  // The line's four coefficients, highest degree first, exactly.
  const Dyadic at = FromLongDouble(v);
  const long double t3[1] = {family.T3};
  const long double* rows[4] = {t3, family.T2, family.T1, family.T0};
  Dyadic coefficient[4];
  bool any = false;
  int64_t lowest = 0;
  for (int k = 0; k < 4; ++k) {
    Dyadic& x = coefficient[k];
    x = EvaluateExactly(rows[k], k + 1, at);
    if (x.Mantissa == 0) continue;
    const auto zeros = static_cast<unsigned>(lsb(abs(x.Mantissa)));
    x.Mantissa >>= zeros;
    x.Exponent += zeros;
    lowest = any ? std::min(lowest, x.Exponent) : x.Exponent;
    any = true;
  }
  if (!any) {
    roots.IdenticallyZero = true;
    return;
  }
  // Integer coefficients: each shifted by its exponent above the lowest.
  Polynomial p{{}, 0};
  for (int k = 0; k < 4; ++k) {
    const Dyadic& x = coefficient[k];
    if (x.Mantissa == 0) continue;
    p.C[3 - k] = x.Mantissa << static_cast<unsigned>(x.Exponent - lowest);
    p.Degree = std::max(p.Degree, 3 - k);
  }
  // The root 0, then the roots of the rest.
  int zeros = 0;
  while (p.C[zeros] == 0) ++zeros;
  if (zeros == p.Degree) {
    if (zeros > 0) roots.Roots[roots.Count++] = {0, 0, 0, zeros};
    return;
  }
  Polynomial q{{}, p.Degree - zeros};
  for (int i = 0; i <= q.Degree; ++i) q.C[i] = p.C[i + zeros];
  AddRoots(q, roots);
  // The roots of q come in ascending order (those that share a step of the
  // grid too); the root 0 goes before the first positive one.
  if (zeros > 0) {
    int at = 0;
    while (at < roots.Count && !(roots.Roots[at].High > 0)) ++at;
    std::copy_backward(roots.Roots + at, roots.Roots + roots.Count, roots.Roots + roots.Count + 1);
    roots.Roots[at] = {0, 0, 0, zeros};
    ++roots.Count;
  }
}

}  // namespace velmora
