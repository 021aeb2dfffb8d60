// SPDX-License-Identifier: GPL-3.0-or-later
// Homogeneous polynomials in the projective coordinates X, Y, Z with
// rational coefficients (FLINT's fmpq_mpoly), the curve of an equation as
// such a form (f(x, y) with x = X/Z, y = Y/Z), and real points of the
// projective plane whose coordinates lie in a number field Q(a) at one real
// root a (number_field.h, real_root.h), so that every question about a
// point is answered exactly.
#pragma once

#include <flint/fmpq_mpoly.h>

#include <array>
#include <string>
#include <vector>

#include "plotter/analysis/exact_cubic.h"
#include "plotter/analysis/number_field.h"
#include "plotter/analysis/real_root.h"

namespace velmora::plotter {

namespace plane {

// The ring Q[X, Y, Z] that every form lives in.
const fmpq_mpoly_ctx_struct* Ring();

enum Variable { kX = 0, kY = 1, kZ = 2 };

// A form that initialises, copies and clears itself; `p` is passed to FLINT.
struct Form {
  fmpq_mpoly_struct p[1];
  Form();
  Form(const Form& other);
  Form& operator=(const Form& other);
  ~Form();
};

bool IsZero(const Form& f);
int TotalDegree(const Form& f);  // -1 for zero
int DegreeIn(const Form& f, Variable v);
Form VariableForm(Variable v);
Form Sum(const Form& a, const Form& b);
Form Product(const Form& a, const Form& b);
Form Scaled(const Form& a, const fmpq_t factor);
Form ScaledBy(const Form& a, long factor);
Form Partial(const Form& f, Variable v);
// The determinant of the matrix of second partial derivatives.
Form Hessian(const Form& f);
// q with a = q b, when b divides a exactly; false otherwise.
[[nodiscard]] bool Divide(const Form& a, const Form& b, Form& q);
// Same curve: one form a nonzero rational multiple of the other.
bool Proportional(const Form& a, const Form& b);
// The form of f(x, y) = 0 in its own degree: X^i Y^j Z^(d-i-j) for x^i y^j.
Form FormOfEquation(const ExactCubic& cubic);

// A 3 by 3 rational matrix; old coordinates = M * new ones.
using Matrix = std::array<std::array<Fraction, 3>, 3>;
Matrix Identity();
// f(M v): the form in the new coordinates.
Form Transformed(const Form& f, const Matrix& m);
// The coefficient of x^i y^j of f(x, y, 1) (the equation back).
Fraction Coefficient(const Form& f, int i, int j);
// The form as text in x and y with Z = 1 (a line "x - 2*y + 1"), or in X, Y,
// Z when `projective`.
std::string Text(const Form& f, bool projective = false);

// A real point (coords[0] : coords[1] : coords[2]) with coordinates in
// Q(a), a = root; scaled so that its last nonzero coordinate is 1.
struct Point {
  NumberField k;
  RealRoot root;
  std::array<QPoly, 3> coords;
  // The degree of a over Q (1 for a rational point).
  int Degree() const;
  bool AtInfinity() const { return IsZero(coords[2]); }
  // The coordinates as doubles (within 1e-15 relative; an infinity beyond
  // the double range).
  std::array<double, 3> Values();
  // Homogeneous coordinates of the point as finite doubles: scaled by the
  // inverse of a coordinate beyond the double range when there is one.
  std::array<double, 3> Homogeneous();
};

// The minimal polynomial over Q of the element e of Q(a), in lowest terms
// with a positive leading coefficient, as text in `variable` ("3*x^2 - 1").
std::string MinimalPolynomialText(const NumberField& k, const QPoly& e, const char* variable);

// Finite doubles proportional to the elements v[0..2] of Q(a) at the root
// (not all zero).
std::array<double, 3> FiniteMultiple(const NumberField& k, RealRoot& root,
                                     const std::array<QPoly, 3>& v);

// f at the point, an element of Q(a).
QPoly ValueAt(const Form& f, const Point& point);
// The rational point (x : y : z).
Point RationalPoint(const fmpq_t x, const fmpq_t y, const fmpq_t z);

// The intersection of the curves f = 0 and g = 0, which share no component:
// every real point once, and the number of distinct points over C.
struct Intersection {
  std::vector<Point> real;
  int distinct = 0;
};
// False (with the reason) when f and g share a component.
[[nodiscard]] bool Intersect(const Form& f, const Form& g, Intersection& result,
                             std::string& error);

}  // namespace plane

}  // namespace velmora::plotter
