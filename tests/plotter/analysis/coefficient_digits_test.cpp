// SPDX-License-Identifier: GPL-3.0-or-later
// The bound of the exact analysis on the size of a cubic: coefficients of
// more than 24000 decimal digits in all (numerators and denominators) are
// refused at once, with their exact count. The rows sit just above the
// bound with numbers at the edges of a digit count (powers of ten and runs
// of nines, where a size estimate from the bits is one digit off), negative
// numerators and long denominators; the expected count is the length of the
// decimal texts the coefficients are made from.
#include <flint/fmpq.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "plotter/analysis/curve_facts.h"
#include "support/case_name.h"

namespace velmora::plotter {

namespace {

// numerator / denominator as decimal texts, in lowest terms.
struct CoefficientText {
  std::string numerator, denominator;
};

struct DigitsCase {
  const char* what;
  std::vector<CoefficientText> coefficients;  // kCoefficientCount of them
};

void PrintTo(const DigitsCase& c, std::ostream* out) { *out << c.what; }

std::string PowerOfTen(std::size_t zeros) { return "1" + std::string(zeros, '0'); }
std::string Nines(std::size_t count) { return std::string(count, '9'); }

// Nine coefficients 1 and one `last`.
std::vector<CoefficientText> OnesAnd(const CoefficientText& last) {
  std::vector<CoefficientText> texts(kCoefficientCount - 1, {"1", "1"});
  texts.push_back(last);
  return texts;
}

std::vector<CoefficientText> Ten(const CoefficientText& each) {
  return std::vector<CoefficientText>(kCoefficientCount, each);
}

std::size_t DigitsOf(const std::string& text) { return text.size() - (text[0] == '-' ? 1 : 0); }

class CoefficientDigits : public testing::TestWithParam<DigitsCase> {};

TEST_P(CoefficientDigits, AboveTheBoundAreRefusedWithTheirCount) {
  const DigitsCase& c = GetParam();
  ASSERT_EQ(c.coefficients.size(), std::size_t(kCoefficientCount));
  ExactCubic cubic;
  std::size_t digits = 0;
  for (int k = 0; k < kCoefficientCount; ++k) {
    const CoefficientText& text = c.coefficients[k];
    Fraction& q = cubic.coefficients[k];
    ASSERT_EQ(fmpz_set_str(fmpq_numref(q.p), text.numerator.c_str(), 10), 0);
    ASSERT_EQ(fmpz_set_str(fmpq_denref(q.p), text.denominator.c_str(), 10), 0);
    ASSERT_TRUE(fmpq_is_canonical(q.p)) << "coefficient " << k;
    digits += DigitsOf(text.numerator) + DigitsOf(text.denominator);
  }
  ASSERT_GT(digits, 24000u);
  const ExactRegion region{RationalOf(-5), RationalOf(5), RationalOf(-5), RationalOf(5)};
  CurveFacts facts;
  std::string error;
  EXPECT_FALSE(AnalyseCurve(cubic, region, facts, error));
  EXPECT_NE(error.find("have " + std::to_string(digits) + " digits in all"), std::string::npos)
      << error;
}

INSTANTIATE_TEST_SUITE_P(
    Bound, CoefficientDigits,
    testing::Values(DigitsCase{"ten_powers_of_ten", Ten({PowerOfTen(2399), "1"})},
                    DigitsCase{"ten_runs_of_nines", Ten({Nines(2400), "1"})},
                    DigitsCase{"one_power_of_ten_one_over", OnesAnd({PowerOfTen(23981), "1"})},
                    DigitsCase{"one_run_of_nines_one_over", OnesAnd({"-" + Nines(23982), "1"})},
                    DigitsCase{"a_long_denominator", OnesAnd({"-1", PowerOfTen(23981)})},
                    DigitsCase{"nines_over_a_power_of_ten",
                               OnesAnd({Nines(12000), PowerOfTen(11982)})}),
    NameByWhat());

}  // namespace

}  // namespace velmora::plotter
