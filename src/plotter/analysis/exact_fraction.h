// SPDX-License-Identifier: GPL-3.0-or-later
// FLINT and Arb values that own themselves, and the exact fraction of the
// analysis and of the figures, FLINT's fmpq: the coefficients of a cubic,
// the ends of a region and every rational of the exact steps are Fractions.
#pragma once

#include <flint/fmpq.h>

#include <cstdint>
#include <string>

namespace velmora::plotter {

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

// A rational number in lowest terms with a positive denominator, as FLINT
// keeps every fmpq that its arithmetic returns.
using Fraction = Owned<fmpq, InitFraction, ClearFraction, SetFraction>;

inline bool operator==(const Fraction& a, const Fraction& b) { return fmpq_equal(a.p, b.p) != 0; }

// n = value. FLINT's slong and ulong have 32 bits in WebAssembly, where
// fmpz_set_si would cut a 64-bit value: it goes in as two 32-bit halves.
inline void SetInteger(fmpz_t n, int64_t value) {
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  fmpz_set_ui(n, static_cast<ulong>(magnitude >> 32));
  fmpz_mul_2exp(n, n, 32);
  fmpz_add_ui(n, n, static_cast<ulong>(magnitude & 0xffffffffu));
  if (value < 0) fmpz_neg(n, n);
}

// The integer n in decimal, with a leading '-' when negative.
std::string DecimalText(const fmpz_t n);

}  // namespace velmora::plotter
