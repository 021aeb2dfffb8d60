// SPDX-License-Identifier: GPL-3.0-or-later
// Exact arithmetic in number fields for the curve analysis: polynomials
// with rational coefficients (FLINT's fmpq_poly), the number field
// Q(a) = Q[a]/(m) of an irreducible polynomial m, and polynomials over it. A
// statement that holds in Q(a) holds at every root of m, so one exact
// computation serves all real roots of a factor (real_root.h then reads an
// element at one root).
#pragma once

#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>

#include <vector>

#include "plotter/analysis/exact_cubic.h"
#include "plotter/analysis/exact_fraction.h"

namespace velmora::plotter {

// FLINT's own are static inline functions, whose addresses differ from one
// source file to the next; these have one address everywhere (see
// exact_fraction.h).
// Polynomials with rational and with integer coefficients.
using QPoly = Owned<fmpq_poly_struct, fmpq_poly_init, fmpq_poly_clear, fmpq_poly_set>;
using ZPoly = Owned<fmpz_poly_struct, fmpz_poly_init, fmpz_poly_clear, fmpz_poly_set>;

QPoly ConstantPoly(const Fraction& value);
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

}  // namespace velmora::plotter
