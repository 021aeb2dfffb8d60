// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the study of a cubic (velmora-plot --describe and --report):
// classic curves of every kind, random cubics with small rational
// coefficients (one benchmark over a fixed set of them), and random cubics
// of long coefficients up to the study's limit of 1000 digits in all.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "plotter/analysis/cubic_study.h"
#include "plotter/analysis/equation_parser.h"

using namespace velmora;
using namespace velmora::plotter;

namespace {

const ExactRegion kRegion{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};

ExactCubic Parsed(const std::string& equation) {
  ExactCubic cubic;
  EquationError error;
  if (!ParseEquation(equation, cubic, error)) cubic = ExactCubic();
  return cubic;
}

void Study(benchmark::State& state, const ExactCubic& cubic) {
  for (auto _ : state) {
    CubicStudy study;
    std::string error;
    benchmark::DoNotOptimize(StudyCubic(cubic, kRegion, study, error));
  }
}

// A cubic whose ten coefficients are p/q with p of `digits` digits (and q
// of as many, for digits > 1), from a fixed seed.
ExactCubic RandomCubic(std::mt19937& random, int digits) {
  ExactCubic cubic;
  std::string text;
  const char* terms[] = {"x^3", "x*y^2", "x^2*y", "y^3", "x^2", "x*y", "y^2", "x", "y", "1"};
  for (const char* term : terms) {
    std::string p, q;
    for (int i = 0; i < digits; ++i) {
      p += static_cast<char>('1' + random() % 9);
      q += static_cast<char>('1' + random() % 9);
    }
    text +=
        std::string(random() % 2 ? " + " : " - ") + p + (digits > 1 ? "/" + q : "") + "*" + term;
  }
  return Parsed(text);
}

void RandomSmallCubics(benchmark::State& state) {
  std::mt19937 random(2026);
  std::vector<ExactCubic> cubics;
  for (int i = 0; i < 64; ++i) cubics.push_back(RandomCubic(random, 1));
  size_t next = 0;
  for (auto _ : state) {
    CubicStudy study;
    std::string error;
    benchmark::DoNotOptimize(StudyCubic(cubics[next], kRegion, study, error));
    next = (next + 1) % cubics.size();
  }
}
BENCHMARK(RandomSmallCubics)->Unit(benchmark::kMillisecond);

void Register() {
  const std::pair<const char*, const char*> classics[] = {
      {"two_components", "y^2 = x^3 - x"}, {"fermat", "x^3 + y^3 = 1"},
      {"folium", "x^3 + y^3 - 3xy"},       {"acnode", "y^2 = x^2(x - 1)"},
      {"cusp_at_infinity", "y = x^3"},     {"secant_line", "y(x^2 + y^2 - 1)"},
      {"triangle", "x^3 + y^3 + 1 - 3xy"}, {"double_line", "(x - y)^2 (x + y)"},
  };
  for (const auto& [name, equation] : classics) {
    benchmark::RegisterBenchmark((std::string("classic/") + name).c_str(), Study, Parsed(equation))
        ->Unit(benchmark::kMillisecond);
  }
  for (int digits : {10, 25, 48}) {
    std::mt19937 random(static_cast<unsigned>(digits));
    benchmark::RegisterBenchmark(("long/" + std::to_string(digits) + "_digits").c_str(), Study,
                                 RandomCubic(random, digits))
        ->Unit(benchmark::kMillisecond);
  }
}

const bool kRegistered = (Register(), true);

}  // namespace
