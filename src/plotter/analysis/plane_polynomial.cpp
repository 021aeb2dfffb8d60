// SPDX-License-Identifier: GPL-3.0-or-later
// The one context of the polynomials in x and y (plane_polynomial.h).
#include "plotter/analysis/plane_polynomial.h"

namespace velmora::plotter {

const fmpq_mpoly_ctx_struct* PlaneVariables() {
  struct Context {
    fmpq_mpoly_ctx_t value;
    Context() { fmpq_mpoly_ctx_init(value, 2, ORD_DEGLEX); }
    ~Context() { fmpq_mpoly_ctx_clear(value); }
  };
  static Context context;
  return context.value;
}

}  // namespace velmora::plotter
