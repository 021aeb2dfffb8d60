// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the exact analysis of velmora-plot on extreme cubics: spreads
// of coefficient magnitudes from 1e+-10 to 1e+-300, coefficients of a
// thousand digits, and singular points of every kind, each in the default
// region -5..5 x -5..5. Each case is its own benchmark, named after it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/equation_parser.h"

using namespace velmora;
using namespace velmora::plotter;

namespace {

// `count` decimal digits, the first not 0, from a fixed linear congruential
// sequence: the same long numbers on every run.
std::string Digits(int count, unsigned seed) {
  std::string digits;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    const unsigned digit = (seed >> 16) % 10;
    digits += static_cast<char>('0' + (i == 0 && digit == 0 ? 7 : digit));
  }
  return digits;
}

// d.ddd...: a number from 1 to 10 with `count` digits.
std::string LongDecimal(int count, unsigned seed) {
  const std::string digits = Digits(count, seed);
  return digits.substr(0, 1) + "." + digits.substr(1);
}

struct AnalysisCase {
  std::string name;
  std::string equation;
};

std::string Spread(const char* exponent) {
  return std::string("1e-") + exponent + "x^3 + 1e" + exponent + "y^3 - 1e" + exponent + "xy^2 + 1";
}

std::vector<AnalysisCase> Cases() {
  std::vector<AnalysisCase> cases = {
      {"spread_1e10", Spread("10")},
      {"spread_1e100", Spread("100")},
      {"spread_1e200", Spread("200")},
      {"spread_1e300", Spread("300")},
      {"tiny_xy_1e-10", "x^3 + y^3 - 1e-10xy + 1"},
      {"tiny_xy_1e-300", "x^3 + y^3 - 1e-300xy + 1"},
      {"huge_mixed_terms", "x^3 - x - y + 1e80x^2y + 1e120xy"},
      {"huge_and_tiny_mixed", "1e300x^2y - 1e-300xy^2 + x - 1e-300y + 1e300"},
      {"folium", "x^3 + y^3 - 3xy = 0"},
      {"node_at_thirds", "(y - 1/3)^2 = (x - 2/7)^2 (x + 5/11)"},
      {"tacnode", "(y - 1 - (x - 0.5)^2)*(y - 1) = 0"},
      {"cusp_tiny", "1e-300y^2 = x^3"},
      {"triple", "x^3 - 3xy^2 + 1e-200y^3"},
      {"double_line", "(x + 1e-100y - 1)^2 (x - 1e100y)"},
  };
  // Rationals as long as the reader takes: every coefficient (the ten within
  // its 10,000 characters), and the constant of the start-up cubic, and
  // singular points at rationals of a thousand digits (the leading digit
  // and 999 after the point).
  std::string every;
  const char* const terms[] = {"x^3", "xy^2", "x^2y", "y^3", "x^2", "xy", "y^2", "x", "y", ""};
  for (unsigned k = 0; k < 10; ++k) {
    every += (k == 0 ? "" : " + ") + LongDecimal(980, k + 1) + terms[k];
  }
  cases.push_back({"digits_980_everywhere", every});
  // The same 998 digits after the leading ones (at most two) of the start-up
  // cubic's coefficients: a curve with real critical points in the region.
  const std::string d = Digits(998, 3);
  cases.push_back({"thousand_digit_start_up_cubic",
                   "0.1" + d + "x^3 + 3." + d + "xy^2 - 2.1" + d + "x^2y - 1." + d + "y^3 + 4.3" +
                       d + "x^2 + 2.7" + d + "xy - 6.1" + d + "x + 1." + d + "y + 0." + d});
  cases.push_back({"thousand_digit_constant",
                   "x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0." + Digits(999, 42)});
  const std::string p = "0." + Digits(999, 7), q = "0." + Digits(999, 8);
  cases.push_back(
      {"thousand_digit_node", "(y - " + q + ")^2 = (x - " + p + ")^2 (x - " + p + " + 1)"});
  cases.push_back({"thousand_digit_triangle",
                   "(x - " + p + ")(y - " + q + ")(x + y - " + LongDecimal(1000, 9) + ")"});
  return cases;
}

void Analyse(benchmark::State& state, const std::string& equation) {
  ExactCubic cubic;
  EquationError parse_error;
  if (!ParseEquation(equation, cubic, parse_error)) {
    state.SkipWithError(("the reader refuses it: " + parse_error.message).c_str());
    return;
  }
  const ExactRegion region{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};
  for (auto _ : state) {
    CurveFacts facts;
    std::string error;
    if (!AnalyseCurve(cubic, region, facts, error)) {
      state.SkipWithError(("the analysis refuses it: " + error).c_str());
      return;
    }
    benchmark::DoNotOptimize(facts);
  }
}

const bool kRegistered = [] {
  for (const AnalysisCase& c : Cases()) {
    benchmark::RegisterBenchmark(("Analysis/" + c.name).c_str(), Analyse, c.equation)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
