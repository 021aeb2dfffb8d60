// SPDX-License-Identifier: GPL-3.0-or-later
// Axis ticks: the step d 10^e (d = 1, 2 or 5) grows from the one that
// gives about a tick every 24 pixels until the labels fit; each tick k d 10^e
// is an exact rational, its label written from the integer k d and e.
#include "plotter/figure/figure_axes.h"

#include <flint/fmpq.h>
#include <fmpz_extras.h>

#include <algorithm>
#include <cmath>

#include "plotter/analysis/exact_fraction.h"

namespace velmora::plotter {

namespace {

constexpr double kLeastSpacingPx = 24;
// No axis is given more ticks than this.
constexpr long kMostTicks = 200;

// 10^e as a fraction.
Fraction PowerOfTen(long e) {
  Fraction q;
  fmpz_ui_pow_ui(e < 0 ? fmpq_denref(q.p) : fmpq_numref(q.p), 10, ulong(e < 0 ? -e : e));
  if (e < 0) fmpz_one(fmpq_numref(q.p));
  return q;
}

std::string Digits(const fmpz_t n) {
  char* text = fmpz_get_str(nullptr, 10, n);
  std::string digits(text);
  flint_free(text);
  return digits;
}

// The ticks at the step d 10^e.
std::vector<AxisTick> TicksAt(const Fraction& low, const Fraction& high, double length_px, long d,
                              long e) {
  std::vector<AxisTick> ticks;
  Fraction step = PowerOfTen(e), width;
  fmpq_mul_si(step.p, step.p, d);
  fmpq_sub(width.p, high.p, low.p);
  Fraction ratio;
  fmpz_t k, last;
  fmpz_init(k);
  fmpz_init(last);
  fmpq_div(ratio.p, low.p, step.p);
  fmpz_cdiv_q(k, fmpq_numref(ratio.p), fmpq_denref(ratio.p));
  fmpq_div(ratio.p, high.p, step.p);
  fmpz_fdiv_q(last, fmpq_numref(ratio.p), fmpq_denref(ratio.p));
  for (; fmpz_cmp(k, last) <= 0 && long(ticks.size()) <= kMostTicks; fmpz_add_ui(k, k, 1)) {
    Fraction value, offset;
    fmpq_mul_fmpz(value.p, step.p, k);
    fmpq_sub(offset.p, value.p, low.p);
    fmpq_div(offset.p, offset.p, width.p);
    fmpz_t n;
    fmpz_init(n);
    fmpz_mul_si(n, k, d);
    ticks.push_back({NearestDouble(offset) * length_px, TickLabel(Digits(n), e)});
    fmpz_clear(n);
  }
  fmpz_clear(k);
  fmpz_clear(last);
  return ticks;
}

}  // namespace

std::string TickLabel(const std::string& n, long e) {
  std::string digits = n;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if (digits == "0") return "0";
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++e;
  }
  const std::string sign = negative ? "-" : "";
  const long magnitude = e + long(digits.size()) - 1;
  if (magnitude >= 7 || magnitude <= -5) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += "." + digits.substr(1);
    return sign + mantissa + "e" + std::to_string(magnitude);
  }
  if (e >= 0) return sign + digits + std::string(size_t(e), '0');
  const size_t decimals = size_t(-e);
  if (digits.size() <= decimals) digits = std::string(decimals - digits.size() + 1, '0') + digits;
  return sign + digits.substr(0, digits.size() - decimals) + "." +
         digits.substr(digits.size() - decimals);
}

std::vector<AxisTick> AxisTicks(const Fraction& low, const Fraction& high, double length_px,
                                double gap_px,
                                const std::function<double(const std::string&)>& label_width) {
  const double width = NearestDouble(Difference(high, low));
  if (!(length_px > 0) || !(width > 0)) return {};
  // The finest step with ticks kLeastSpacingPx apart: 10^e times 1, 2 or 5.
  const double finest = width * kLeastSpacingPx / length_px;
  long e = long(std::floor(std::log10(finest)));
  const long steps[] = {1, 2, 5};
  int s = 0;
  while (double(steps[s]) * std::pow(10.0, double(e)) < finest) {
    if (++s == 3) {
      s = 0;
      ++e;
    }
  }
  std::vector<AxisTick> ticks;
  for (int tries = 0; tries < 30; ++tries) {
    ticks = TicksAt(low, high, length_px, steps[s], e);
    const double spacing = length_px * double(steps[s]) * std::pow(10.0, double(e)) / width;
    double widest = 0;
    for (const AxisTick& t : ticks) widest = std::max(widest, label_width(t.label));
    if (long(ticks.size()) <= kMostTicks && widest + gap_px <= spacing) return ticks;
    if (++s == 3) {
      s = 0;
      ++e;
    }
  }
  return ticks;
}

}  // namespace velmora::plotter
