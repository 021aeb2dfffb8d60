// SPDX-License-Identifier: GPL-3.0-or-later
// FLINT and Arb values that own themselves, and ExactRational beside FLINT's
// fmpq: the exact steps of the analysis and of the figures pass their
// fractions through here, so that exact_cubic.h stays free of FLINT.
#pragma once

#include <flint/fmpq.h>

#include "plotter/analysis/exact_cubic.h"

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

// FLINT's own are static inline functions, whose addresses differ from one
// source file to the next; these have one address everywhere.
inline void InitFraction(fmpq* x) { fmpq_init(x); }
inline void ClearFraction(fmpq* x) { fmpq_clear(x); }
inline void SetFraction(fmpq* x, const fmpq* y) { fmpq_set(x, y); }

using Fraction = Owned<fmpq, InitFraction, ClearFraction, SetFraction>;

// value as an fmpq (in lowest terms, as every ExactRational is).
Fraction FractionOf(const ExactRational& value);
// q as an ExactRational.
ExactRational ToExactRational(const fmpq_t q);
