// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the cubic solver: SetCubic + SolveCubic for each root class
// and each fall-back path, against GSL's complex cubic (or quadratic)
// solver on the same coefficients, and against the same solver arithmetic
// carried out in plain double, which shows the share of the cost that
// rounding every result to a six-byte real takes. A few single Real
// operations are measured next to their double counterparts. Last, the
// exact fall-back of the sound line roots, per call, on cubics that only it
// decides and on the rows along which a line touches an ellipse, and Arb's
// root isolation on the same cubics, the yardstick for moving that
// fall-back to Arb.
#include <acb.h>
#include <arb_fmpz_poly.h>
#include <benchmark/benchmark.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "numeric/line_roots.h"
#include "numeric/poly.h"

#ifdef VELMORA_HAVE_GSL
#include <gsl/gsl_complex.h>
#include <gsl/gsl_poly.h>
#endif

using namespace velmora;

namespace {

using Coefficients = std::array<double, 4>;  // a3, a2, a1, a0
constexpr int kInputs = 256;                 // a power of two

enum class RootClass {
  kOneReal,
  kDoubleRoot,
  kThreeReal,
  kReducedOneReal,
  kReducedThreeReal,
  kQuadratic,
  kLinear,
  kNone
};

Coefficients FromRoots(double a3, double r1, double r2, double r3) {
  return {a3, -a3 * (r1 + r2 + r3), a3 * (r1 * r2 + r1 * r3 + r2 * r3), -a3 * (r1 * r2 * r3)};
}

Coefficients FromPair(double a3, double r, double alpha, double beta) {
  const double norm = alpha * alpha + beta * beta;
  return {a3, a3 * (-r - 2 * alpha), a3 * (2 * alpha * r + norm), -a3 * r * norm};
}

// kInputs cubics of one class, the same on every run.
std::vector<Coefficients> MakeInputs(RootClass root_class) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> root(-10, 10), width(0.5, 5), leading(0.5, 4);
  std::vector<Coefficients> inputs;
  while (inputs.size() < kInputs) {
    const double a3 = leading(rng), r = root(rng), s = root(rng), t = root(rng);
    switch (root_class) {
      case RootClass::kOneReal: {
        Coefficients c = FromPair(a3, r, -r / 2, width(rng));
        c[1] = 0;
        inputs.push_back(c);
        break;
      }
      case RootClass::kDoubleRoot: {
        // Roots d, d, -2d with d a multiple of 1/4 and a3 a power of two:
        // Delta comes out exactly 0.
        const double d = std::round(r * 4) / 4;
        if (d != 0) {
          const double power = std::ldexp(1.0, int(a3));
          inputs.push_back({power, 0, power * (-3 * d * d), power * (2 * d * d * d)});
        }
        break;
      }
      case RootClass::kThreeReal:
        if (std::fabs(r - s) > 0.5 && std::fabs(2 * r + s) > 0.5 && std::fabs(r + 2 * s) > 0.5) {
          Coefficients c = FromRoots(a3, r, s, -(r + s));
          c[1] = 0;
          inputs.push_back(c);
        }
        break;
      case RootClass::kReducedOneReal:
        inputs.push_back(FromPair(a3, r, s, width(rng)));
        break;
      case RootClass::kReducedThreeReal:
        if (std::fabs(r - s) > 0.5 && std::fabs(r - t) > 0.5 && std::fabs(s - t) > 0.5) {
          inputs.push_back(FromRoots(a3, r, s, t));
        }
        break;
      case RootClass::kQuadratic:
        inputs.push_back({0, a3, -a3 * (r + s), a3 * r * s});
        break;
      case RootClass::kLinear:
        inputs.push_back({0, 0, a3, -a3 * r});
        break;
      case RootClass::kNone:
        inputs.push_back({0, 0, 0, r});
        break;
    }
  }
  return inputs;
}

void SolveWithReal(benchmark::State& state, RootClass root_class) {
  InitNumericConstants();
  std::vector<std::array<Real, 4>> inputs;
  for (const Coefficients& c : MakeInputs(root_class)) inputs.push_back({c[0], c[1], c[2], c[3]});
  CubicPoly poly;
  size_t i = 0;
  for (auto _ : state) {
    const std::array<Real, 4>& c = inputs[i++ & (kInputs - 1)];
    SetCubic(c[0], c[1], c[2], c[3], poly);
    SolveCubic(poly);
    benchmark::DoNotOptimize(poly);
  }
}

// The solver's formulas, grouping and 1e-10 tests in plain double, without
// the rounding to 40 bits: the benchmark's measure of what Real costs.
struct DoubleRoots {
  std::complex<double> z[3];
};

double Flush(double x) { return std::fabs(x) < 1e-10 ? 0.0 : x; }

std::complex<double> Slot(double re, double im) { return {Flush(re), Flush(im)}; }

double CubeRootInDouble(double x) {
  if (x > 0) return std::exp(std::log(x) / 3);
  if (x < 0) return -std::exp(std::log(-x) / 3);
  return 0;
}

void SolveInDouble(double a3, double a2, double a1, double a0, DoubleRoots& out) {
  a3 = Flush(a3), a2 = Flush(a2), a1 = Flush(a1), a0 = Flush(a0);
  if (a3 == 0) {
    if (a2 == 0) {
      out.z[0] = a1 == 0 ? Slot(0, 0) : Slot((-a0) / a1, 0);
      out.z[2] = out.z[1] = out.z[0];
      return;
    }
    double d = a1 * a1 - (4 * a2) * a0;
    if (d < -1e-10) {
      const double s = std::sqrt(-d), re = (-a1) / (2 * a2);
      out.z[0] = Slot(re, (-s) / (2 * a2));
      out.z[1] = Slot(re, s / (2 * a2));
    } else {
      if (d < 1e-10) d = 0;
      const double t = std::sqrt(d);
      out.z[0] = Slot(((-a1) - t) / (2 * a2), 0);
      out.z[1] = Slot(((-a1) + t) / (2 * a2), 0);
    }
    out.z[2] = out.z[1];
    return;
  }
  double shift = 0;
  if (a2 != 0) {
    const double q = a2 * a2;
    const double p1 = a1 - q / (3 * a3);
    const double p0 = ((2 * a2) * q) / ((a3 * a3) * 27) - (a1 * a2) / (3 * a3) + a0;
    shift = (-a2) / (3 * a3);
    a1 = Flush(p1), a0 = Flush(p0);
  }
  const double p = a1 / a3, q = a0 / a3;
  const double delta = (q * q) / 4 + ((p * p) * p) / 27;
  double re[3], im[3] = {0, 0, 0};
  if (delta > 1e-10) {
    const double h = q / 2, s = std::sqrt(delta);
    const double u = CubeRootInDouble(s - h), v = CubeRootInDouble((-s) - h);
    re[0] = u + v;
    re[1] = re[2] = (u + v) / (-2);
    im[1] = (u - v) * (std::sqrt(3.0) / 2);
    im[2] = (v - u) * (std::sqrt(3.0) / 2);
  } else if (delta >= -1e-10) {
    const double w = CubeRootInDouble((-q) / 2);
    re[0] = 2 * w;
    re[1] = re[2] = -w;
  } else {
    const double r = (-p) / 3, s = std::sqrt((r * r) * r);
    const double k = std::clamp((-q) / (2 * s), -1.0, 1.0);
    const double phi = k > 1e-10    ? std::atan(std::sqrt(1 - k * k) / k)
                       : k < -1e-10 ? std::atan(std::sqrt(1 - k * k) / k) + M_PI
                                    : M_PI / 2;
    const double t = std::sqrt(r) * 2;
    for (int n = 0; n < 3; ++n) re[n] = std::cos((2 * n * M_PI + phi) / 3) * t;
  }
  // The depressed path stores each slot once and the reduction shifts and
  // flushes it again.
  for (int n = 0; n < 3; ++n) {
    out.z[n] = Slot(re[n], im[n]);
    if (a2 != 0) out.z[n] = Slot(out.z[n].real() + shift, out.z[n].imag());
  }
}

void SolveWithDouble(benchmark::State& state, RootClass root_class) {
  const std::vector<Coefficients> inputs = MakeInputs(root_class);
  DoubleRoots roots;
  size_t i = 0;
  for (auto _ : state) {
    const Coefficients& c = inputs[i++ & (kInputs - 1)];
    SolveInDouble(c[0], c[1], c[2], c[3], roots);
    benchmark::DoNotOptimize(roots);
  }
}

#ifdef VELMORA_HAVE_GSL
// GSL's peer: the monic cubic (so the division by a3 is part of the cost),
// or its quadratic solver, which also takes the linear and empty cases.
void SolveWithGsl(benchmark::State& state, RootClass root_class) {
  const std::vector<Coefficients> inputs = MakeInputs(root_class);
  gsl_complex z[3];
  size_t i = 0;
  for (auto _ : state) {
    const Coefficients& c = inputs[i++ & (kInputs - 1)];
    if (c[0] != 0) {
      gsl_poly_complex_solve_cubic(c[1] / c[0], c[2] / c[0], c[3] / c[0], &z[0], &z[1], &z[2]);
    } else {
      gsl_poly_complex_solve_quadratic(c[1], c[2], c[3], &z[0], &z[1]);
    }
    benchmark::DoNotOptimize(z);
  }
}
#endif

void RegisterClass(const char* name, RootClass root_class) {
  benchmark::RegisterBenchmark((std::string("Velmora/") + name).c_str(), SolveWithReal, root_class);
  benchmark::RegisterBenchmark((std::string("PlainDouble/") + name).c_str(), SolveWithDouble,
                               root_class);
#ifdef VELMORA_HAVE_GSL
  benchmark::RegisterBenchmark((std::string("Gsl/") + name).c_str(), SolveWithGsl, root_class);
#endif
}

const bool kRegistered = [] {
  RegisterClass("OneRealRoot", RootClass::kOneReal);
  RegisterClass("DoubleRoot", RootClass::kDoubleRoot);
  RegisterClass("ThreeRealRoots", RootClass::kThreeReal);
  RegisterClass("ReducedOneRealRoot", RootClass::kReducedOneReal);
  RegisterClass("ReducedThreeRealRoots", RootClass::kReducedThreeReal);
  RegisterClass("Quadratic", RootClass::kQuadratic);
  RegisterClass("Linear", RootClass::kLinear);
  RegisterClass("NoEquation", RootClass::kNone);
  return true;
}();

// Single operations: a Real result next to the double one.
template <typename Number, typename Operation>
void BinaryOperation(benchmark::State& state) {
  Number x = Number(1.2345678), y = Number(0.9876543);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    Number result = Operation()(x, y);
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BinaryOperation<Real, std::multiplies<Real>>)->Name("Op/RealMultiply");
BENCHMARK(BinaryOperation<double, std::multiplies<double>>)->Name("Op/DoubleMultiply");
BENCHMARK(BinaryOperation<Real, std::plus<Real>>)->Name("Op/RealAdd");
BENCHMARK(BinaryOperation<double, std::plus<double>>)->Name("Op/DoubleAdd");

// ---- The exact fall-back of the line roots.

enum class ExactClass { kDoubleRoot, kTripleRoot, kNearTangency, kNearTriple, kTinyCoefficients };

// lead (t - r0)(t - r1)(t - r2) as a[0] t^3 + ... + a[3]; exact for dyadic
// roots of a few bits.
void FromRoots(long double lead, long double r0, long double r1, long double r2, long double a[4]) {
  a[0] = lead;
  a[1] = -lead * (r0 + r1 + r2);
  a[2] = lead * (r0 * r1 + r0 * r2 + r1 * r2);
  a[3] = -lead * r0 * r1 * r2;
}

// kInputs cubics of one class that the long double path cannot decide.
std::vector<std::array<long double, 4>> MakeExactInputs(ExactClass exact_class) {
  std::mt19937_64 rng(43);
  std::uniform_int_distribution<int> sixteenths(-160, 160), lead(1, 64);
  std::vector<std::array<long double, 4>> inputs;
  while (inputs.size() < kInputs) {
    const long double r = sixteenths(rng) / 16.0L, s = sixteenths(rng) / 16.0L;
    const long double a3 = lead(rng) / 16.0L;
    std::array<long double, 4> a;
    switch (exact_class) {
      case ExactClass::kDoubleRoot:  // a double root and a simple one
        if (r == s) continue;
        FromRoots(a3, r, r, s, a.data());
        break;
      case ExactClass::kTripleRoot:
        FromRoots(a3, r, r, r, a.data());
        break;
      case ExactClass::kNearTangency:  // a double root moved by 2^-70: two roots or none
        if (r == s) continue;
        FromRoots(a3, r, r, s, a.data());
        a[3] += (rng() & 1 ? 1 : -1) * 0x1p-70L;
        break;
      case ExactClass::kNearTriple:  // (t - r)^3 with its constant moved by 2^-40 of itself
        FromRoots(a3, r, r, r, a.data());
        a[3] *= 1 + 0x1p-40L;
        break;
      case ExactClass::kTinyCoefficients:  // below the range of the long double path
        FromRoots(a3 * 0x1p-3000L, r, s, -r - s + 0.5L, a.data());
        break;
    }
    inputs.push_back(a);
  }
  return inputs;
}

void ExactFallBack(benchmark::State& state, ExactClass exact_class) {
  const std::vector<std::array<long double, 4>> inputs = MakeExactInputs(exact_class);
  LineRootStatistics counts{0, 0};
  LineRoots roots;
  size_t i = 0;
  for (auto _ : state) {
    if (!FindCubicRoots(inputs[i++ & (kInputs - 1)].data(), 1e-6L, nullptr, 0, roots)) {
      state.SkipWithError("a cubic was refused");
      break;
    }
    CountLine(roots, counts);
    benchmark::DoNotOptimize(roots);
  }
  // What is measured is the exact fall-back, not a fast path.
  const uint64_t exact = counts.Exact;
  state.counters["exact"] = benchmark::Counter(double(exact) / double(state.iterations()));
  if (exact != static_cast<uint64_t>(state.iterations()))
    state.SkipWithError("a cubic took a fast path");
}

// The rows next to y = 0.6, where the line 2 x + 3 y = 5 touches the ellipse
// x^2 + 4 y^2 = 4: two of the three roots lie closer together than the long
// double grid, and only the exact critical points separate them.
void ExactFallBackOnTouchingRows(benchmark::State& state) {
  PreparedLineFamily rows;
  PrepareLineFamily(RowFamily({2, 8, 3, 12, -5, 0, -20, -8, -12, 20}), rows);
  std::vector<long double> positions;
  long double y = 0.6L;
  for (int i = 0; i < kInputs / 2; ++i) y = std::nextafter(y, 0.0L);
  for (int i = 0; i < kInputs; ++i, y = std::nextafter(y, 1.0L)) positions.push_back(y);
  LineRootStatistics counts{0, 0};
  LineRoots roots;
  size_t i = 0;
  for (auto _ : state) {
    if (!FindPreparedLineRoots(rows, positions[i++ & (kInputs - 1)], 1e-3L, nullptr, 0, roots)) {
      state.SkipWithError("a row was refused");
      break;
    }
    CountLine(roots, counts);
    benchmark::DoNotOptimize(roots);
  }
  const uint64_t exact = counts.Exact;
  state.counters["exact"] = benchmark::Counter(double(exact) / double(state.iterations()));
  if (exact != static_cast<uint64_t>(state.iterations()))
    state.SkipWithError("a row took a fast path");
}

const bool kExactRegistered = [] {
  benchmark::RegisterBenchmark("LineRootsExact/DoubleRoot", ExactFallBack, ExactClass::kDoubleRoot);
  benchmark::RegisterBenchmark("LineRootsExact/TripleRoot", ExactFallBack, ExactClass::kTripleRoot);
  benchmark::RegisterBenchmark("LineRootsExact/NearTangency", ExactFallBack,
                               ExactClass::kNearTangency);
  benchmark::RegisterBenchmark("LineRootsExact/NearTriple", ExactFallBack, ExactClass::kNearTriple);
  benchmark::RegisterBenchmark("LineRootsExact/TinyCoefficients", ExactFallBack,
                               ExactClass::kTinyCoefficients);
  benchmark::RegisterBenchmark("LineRootsExact/TouchingRows", ExactFallBackOnTouchingRows);
  return true;
}();

// ---- Arb's root isolation on the cubics of the exact fall-back.
// The same cubics, each made an integer polynomial without rounding, split
// into squarefree factors by FLINT (Arb's isolator needs distinct roots)
// and the roots of each isolated by Arb (arb_fmpz_poly_complex_roots, which
// returns the real ones with an exact zero imaginary part) to 128 bits. That is less than the
// fall-back returns, which also rounds each root to its long double neighbours, so the figures are
// a lower bound on the cost of the exact line roots on Arb.

// x exactly as mantissa * 2^exponent, the mantissa a 64-bit integer.
void ExactParts(long double x, fmpz_t mantissa, slong& exponent) {
  int e = 0;
  const long double fraction = std::frexp(std::fabs(x), &e);
  fmpz_set_ui(mantissa, static_cast<ulong>(std::ldexp(fraction, 64)));
  if (x < 0) fmpz_neg(mantissa, mantissa);
  exponent = e - 64;
}

// a[0] t^3 + ... + a[3] times the power of two that makes it integral.
void IntegerCubic(const std::array<long double, 4>& a, fmpz_poly_t poly) {
  fmpz_t mantissas[4];
  slong exponents[4], lowest = 0;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    fmpz_init(mantissas[i]);
    ExactParts(a[i], mantissas[i], exponents[i]);
    if (a[i] != 0 && (!any || exponents[i] < lowest)) lowest = exponents[i];
    any = any || a[i] != 0;
  }
  fmpz_poly_zero(poly);
  for (int i = 0; i < 4; ++i) {
    if (a[i] != 0) {
      fmpz_mul_2exp(mantissas[i], mantissas[i], static_cast<ulong>(exponents[i] - lowest));
      fmpz_poly_set_coeff_fmpz(poly, 3 - i, mantissas[i]);
    }
    fmpz_clear(mantissas[i]);
  }
}

void ArbIsolation(benchmark::State& state, ExactClass exact_class) {
  const std::vector<std::array<long double, 4>> inputs = MakeExactInputs(exact_class);
  fmpz_poly_t poly;
  fmpz_poly_init(poly);
  acb_ptr roots = _acb_vec_init(3);
  size_t i = 0;
  long real = 0;
  for (auto _ : state) {
    IntegerCubic(inputs[i++ & (kInputs - 1)], poly);
    fmpz_poly_factor_t squarefree;
    fmpz_poly_factor_init(squarefree);
    fmpz_poly_factor_squarefree(squarefree, poly);
    for (slong f = 0; f < squarefree->num; ++f) {
      const fmpz_poly_struct* factor = squarefree->p + f;
      arb_fmpz_poly_complex_roots(roots, factor, 0, 128);
      for (slong k = 0; k < fmpz_poly_degree(factor); ++k) {
        real += arb_is_zero(acb_imagref(roots + k));
      }
    }
    fmpz_poly_factor_clear(squarefree);
  }
  // The distinct real roots per cubic.
  state.counters["real"] = benchmark::Counter(double(real) / double(state.iterations()));
  _acb_vec_clear(roots, 3);
  fmpz_poly_clear(poly);
}

const bool kArbRegistered = [] {
  benchmark::RegisterBenchmark("LineRootsArb/DoubleRoot", ArbIsolation, ExactClass::kDoubleRoot);
  benchmark::RegisterBenchmark("LineRootsArb/TripleRoot", ArbIsolation, ExactClass::kTripleRoot);
  benchmark::RegisterBenchmark("LineRootsArb/NearTangency", ArbIsolation,
                               ExactClass::kNearTangency);
  benchmark::RegisterBenchmark("LineRootsArb/NearTriple", ArbIsolation, ExactClass::kNearTriple);
  benchmark::RegisterBenchmark("LineRootsArb/TinyCoefficients", ArbIsolation,
                               ExactClass::kTinyCoefficients);
  return true;
}();

}  // namespace
