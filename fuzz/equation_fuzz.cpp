// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz harness: velmora-plot's equation reader on any bytes (at most 1 KiB). A cubic that is read
// is written out again term by term, as exact fractions in the reader's own syntax, and that text
// must read as the same cubic; "0 = -(EQUATION)", for an equation without "=", must read as the
// same cubic too. Leans on the reader (src/plotter/analysis/equation_parser.h) only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plotter/analysis/equation_parser.h"

using namespace velmora;
using namespace velmora::plotter;

namespace {

// At most 1 KiB: the reader's own limits (length, nesting, digits) are
// tested by its unit tests; short inputs reach its other faults faster.
constexpr size_t kLongestInput = 1024;
// The reader refuses numbers of 1e300 and beyond: a numerator or
// denominator of more than 300 digits cannot be written out as one number.
constexpr size_t kLongestInteger = 300;

// "x^I*y^J" for the powers of one term, "1" for the constant.
std::string Monomial(int x_power, int y_power) {
  std::string text;
  if (x_power > 0) text += "x^" + std::to_string(x_power);
  if (y_power > 0) text += (text.empty() ? "y^" : "*y^") + std::to_string(y_power);
  return text.empty() ? "1" : text;
}

// The cubic as "(N/D)*x^I*y^J + ..."; false when a number is too long to be read back.
bool WriteCubic(const ExactCubic& cubic, std::string& text) {
  text.clear();
  for (int k = 0; k < kCoefficientCount; ++k) {
    const Fraction& c = cubic.coefficients[k];
    if (fmpq_is_zero(c.p)) continue;
    const std::string numerator = DecimalText(fmpq_numref(c.p));
    const std::string denominator = DecimalText(fmpq_denref(c.p));
    const size_t numerator_digits = numerator.size() - (numerator[0] == '-' ? 1 : 0);
    if (numerator_digits > kLongestInteger || denominator.size() > kLongestInteger) return false;
    if (!text.empty()) text += " + ";
    text += "(" + numerator + "/" + denominator + ")*" +
            Monomial(kCoefficientPowers[k][0], kCoefficientPowers[k][1]);
  }
  return !text.empty();
}

// Reads `text`, which must give `expected`.
void ExpectSameCubic(const std::string& text, const ExactCubic& expected) {
  ExactCubic again;
  EquationError error;
  if (!ParseEquation(text, again, error) || !(again == expected)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLongestInput) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ExactCubic cubic;
  EquationError error;
  if (!ParseEquation(text, cubic, error)) {
    // A refusal says where and why.
    if (error.message.empty() || error.position < 1 || error.position > text.size() + 1)
      std::abort();
    return 0;
  }
  std::string written;
  if (WriteCubic(cubic, written)) ExpectSameCubic(written, cubic);
  if (text.find('=') == std::string::npos) ExpectSameCubic("0 = -(" + text + ")", cubic);
  return 0;
}
