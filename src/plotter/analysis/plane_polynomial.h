// SPDX-License-Identifier: GPL-3.0-or-later
// Polynomials in x and y with rational coefficients, on FLINT's fmpq_mpoly:
// the equation reader multiplies the equation out in them, and the curve
// analysis takes its derivatives, shears and common divisors in them.
#pragma once

#include <flint/fmpq_mpoly.h>

namespace velmora::plotter {

// The variables x (variable 0) and y (variable 1), ordered by degree, then
// lexicographically; one context for the whole run, read-only once made.
const fmpq_mpoly_ctx_struct* PlaneVariables();

// A polynomial in x and y that initialises and clears itself and copies by value.
class PlanePolynomial {
 public:
  PlanePolynomial() { fmpq_mpoly_init(value_, PlaneVariables()); }
  PlanePolynomial(const PlanePolynomial& other) : PlanePolynomial() {
    fmpq_mpoly_set(value_, other.value_, PlaneVariables());
  }
  PlanePolynomial& operator=(const PlanePolynomial& other) {
    fmpq_mpoly_set(value_, other.value_, PlaneVariables());
    return *this;
  }
  ~PlanePolynomial() { fmpq_mpoly_clear(value_, PlaneVariables()); }
  fmpq_mpoly_struct* get() { return value_; }
  const fmpq_mpoly_struct* get() const { return value_; }

 private:
  fmpq_mpoly_t value_;
};

}  // namespace velmora::plotter
