// Exact arithmetic with real algebraic numbers for the curve analysis:
// polynomials with rational coefficients (FLINT's fmpq_poly), the number
// field Q(a) = Q[a]/(m) of an irreducible polynomial m, polynomials over it,
// and the real roots of m, isolated and refined by Arb. A statement that
// holds in Q(a) holds at every root of m, so one exact computation serves
// all real roots of a factor; signs at one root are then certified by ball
// arithmetic, which must end because a nonzero element is nonzero at every
// root.
#pragma once

#include <arb.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>

#include <vector>

#include "analysis/exact_cubic.h"

// A FLINT or Arb value that initialises and clears itself and copies by
// value; `p` is passed to the library's functions as its _t type.
template <typename Struct, void (*Init)(Struct*), void (*Clear)(Struct*),
          void (*Set)(Struct*, const Struct*)>
struct Owned {
  Struct p[1];
  Owned() { Init(p); }
  Owned(const Owned& other) {
    Init(p);
    Set(p, other.p);
  }
  Owned& operator=(const Owned& other) {
    if (this != &other) Set(p, other.p);
    return *this;
  }
  ~Owned() { Clear(p); }
};

// Arb's own are static inline functions, whose addresses differ from one
// source file to the next; these have one address everywhere.
inline void InitBall(arb_struct* x) { arb_init(x); }
inline void ClearBall(arb_struct* x) { arb_clear(x); }
inline void SetBall(arb_struct* x, const arb_struct* y) { arb_set(x, y); }

// Polynomials with rational and with integer coefficients, and real balls.
using QPoly = Owned<fmpq_poly_struct, fmpq_poly_init, fmpq_poly_clear, fmpq_poly_set>;
using ZPoly = Owned<fmpz_poly_struct, fmpz_poly_init, fmpz_poly_clear, fmpz_poly_set>;
using RealBall = Owned<arb_struct, InitBall, ClearBall, SetBall>;

QPoly ConstantPoly(const ExactRational& value);
QPoly ConstantPoly(long value);
// The polynomial a (the generator: a^1).
QPoly GeneratorPoly();
bool IsZero(const QPoly& a);

// A polynomial in a second variable whose coefficients are polynomials in
// the first: coefficients[j] multiplies v^j. Trailing zero coefficients are
// dropped, so the zero polynomial has no coefficients.
using QPolyPoly = std::vector<QPoly>;
void Trim(QPolyPoly& poly);
int Degree(const QPolyPoly& poly);  // -1 for the zero polynomial

// Q(a) for an irreducible m of degree at least 1.
struct NumberField {
  QPoly modulus;
};
NumberField FieldOf(const fmpz_poly_t irreducible);

QPoly Reduce(const NumberField& k, const QPoly& a);
QPoly Add(const NumberField& k, const QPoly& a, const QPoly& b);
QPoly Subtract(const NumberField& k, const QPoly& a, const QPoly& b);
QPoly Multiply(const NumberField& k, const QPoly& a, const QPoly& b);
// 1 / a for a nonzero element a.
QPoly Inverse(const NumberField& k, const QPoly& a);

// A polynomial over Q[a] read in Q(a): every coefficient reduced mod m.
QPolyPoly InField(const NumberField& k, const QPolyPoly& poly);
// The monic greatest common divisor of two polynomials over Q(a) (zero when both are).
QPolyPoly Gcd(const NumberField& k, QPolyPoly a, QPolyPoly b);
QPolyPoly Derivative(const NumberField& k, const QPolyPoly& poly);
// p(s, t) for a polynomial whose coefficients are polynomials in s, at two elements.
QPoly Evaluate(const NumberField& k, const QPolyPoly& p, const QPoly& s, const QPoly& t);

// The real roots of a squarefree integer polynomial, ascending, each
// enclosed to at least `bits` accurate bits.
std::vector<RealBall> RealRoots(const fmpz_poly_t squarefree, slong bits);

// An element of Q(a) at the real root number `index` (ascending) of m.
// SignAt is exact: 0 only for the zero element. ValueAt is the nearest
// double up to a relative error below 1e-15.
int SignAt(const NumberField& k, const fmpz_poly_t m, int index, const QPoly& element);
double ValueAt(const NumberField& k, const fmpz_poly_t m, int index, const QPoly& element);
