// SPDX-License-Identifier: GPL-3.0-or-later
// The one decimal number reader: random numbers as people type them, with
// and without a point, an exponent and a sign, read exactly (against
// Boost's rationals, made from the parts the text was made of), the same
// in an equation as on the command line; and every fault named where it is.
#include "plotter/analysis/decimal_number.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_int.hpp>
#include <random>
#include <string>
#include <vector>

#include "plotter/analysis/equation_parser.h"
#include "support/case_name.h"
#include "support/exact_curve.h"

namespace velmora::plotter {

namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;
using velmora::plotter::DecimalScan;

// A random number text and its exact value.
struct TypedNumber {
  std::string text;  // without a sign
  cpp_rational value;
};

TypedNumber RandomNumber(std::mt19937& random) {
  const auto below = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  const auto digits = [&](int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += char('0' + below(10));
    return text;
  };
  std::string whole = digits(below(6)), fraction;
  const bool point = below(2) == 1;
  if (point) fraction = digits(below(6));
  if (whole.empty() && fraction.empty()) whole = digits(1);
  TypedNumber number;
  number.text = whole + (point ? "." : "") + fraction;
  int exponent = 0;
  if (below(2) == 1) {
    const std::string exponent_digits = digits(1 + below(3));
    const int sign = below(3);  // none, '+' or '-'
    number.text += (below(2) ? "e" : "E") +
                   std::string(sign == 1   ? "+"
                               : sign == 2 ? "-"
                                           : "") +
                   exponent_digits;
    exponent = std::stoi(exponent_digits) * (sign == 2 ? -1 : 1);
  }
  exponent -= int(fraction.size());
  // Boost reads a leading 0 as octal: the digits go in without their leading zeros.
  const std::string all_digits = whole + fraction;
  const std::size_t first = all_digits.find_first_not_of('0');
  const cpp_int mantissa(first == std::string::npos ? "0" : all_digits.substr(first));
  const cpp_int power =
      boost::multiprecision::pow(cpp_int(10), exponent < 0 ? -exponent : exponent);
  number.value = exponent < 0 ? cpp_rational(mantissa, power) : cpp_rational(mantissa * power);
  return number;
}

cpp_rational ValueOf(const Fraction& r) {
  return cpp_rational(cpp_int(DecimalText(fmpq_numref(r.p))),
                      cpp_int(DecimalText(fmpq_denref(r.p))));
}

TEST(DecimalNumber, ReadsRandomNumbersExactlyWithEitherSign) {
  std::mt19937 random(20261225);
  for (int n = 0; n < exact_test::CaseCount(2000); ++n) {
    const TypedNumber number = RandomNumber(random);
    for (const std::string sign : {"", "+", "-"}) {
      Fraction value;
      ASSERT_TRUE(ParseDecimal(sign + number.text, value)) << sign + number.text;
      EXPECT_EQ(ValueOf(value), sign == "-" ? cpp_rational(-number.value) : number.value)
          << sign + number.text;
    }
  }
}

// In "y = NUMBER" the constant coefficient is -NUMBER, when the number lies
// in the range an equation takes.
TEST(DecimalNumber, ReadsTheSameInAnEquation) {
  std::mt19937 random(20261226);
  const cpp_rational smallest(cpp_int(1), boost::multiprecision::pow(cpp_int(10), 300));
  const cpp_rational largest(boost::multiprecision::pow(cpp_int(10), 300));
  for (int n = 0; n < exact_test::CaseCount(1000); ++n) {
    const TypedNumber number = RandomNumber(random);
    ExactCubic cubic;
    EquationError error;
    const bool in_range =
        number.value == 0 || (number.value >= smallest && number.value <= largest);
    ASSERT_EQ(ParseEquation("y = " + number.text, cubic, error), in_range)
        << number.text << ": " << error.message;
    if (in_range) {
      EXPECT_EQ(ValueOf(cubic.coefficients[kConst]), cpp_rational(-number.value)) << number.text;
    } else {
      EXPECT_EQ(error.message, "expected a number from 1e-300 to 1e300 in magnitude, or 0");
    }
  }
}

struct ScanCase {
  std::string what;
  std::u32string text;
  DecimalScan::Fault fault;
  std::size_t length_or_fault_at;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.what; }

class DecimalScanOf : public testing::TestWithParam<ScanCase> {};

TEST_P(DecimalScanOf, EndsOrFailsWhereItShould) {
  const ScanCase& k = GetParam();
  const DecimalScan scan = velmora::plotter::ScanDecimal(k.text);
  EXPECT_EQ(scan.fault, k.fault);
  EXPECT_EQ(k.fault == DecimalScan::Fault::kNone ? scan.length : scan.fault_at,
            k.length_or_fault_at);
}

using Fault = DecimalScan::Fault;
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalScanOf,
    testing::Values(ScanCase{"digits_then_a_name", U"12x", Fault::kNone, 2},
                    ScanCase{"point_at_the_end", U"12.", Fault::kNone, 3},
                    ScanCase{"point_first", U".5e3)", Fault::kNone, 4},
                    ScanCase{"e_of_a_name_after_it", U"2ex", Fault::kNoExponentDigits, 1},
                    ScanCase{"sign_without_exponent_digits", U"2e+", Fault::kNoExponentDigits, 1},
                    ScanCase{"minus_after_the_number", U"2-3", Fault::kNone, 1},
                    ScanCase{"beyond_ascii_ends_it", U"7\u00B2", Fault::kNone, 1},
                    ScanCase{"lone_point", U". 1", Fault::kNoDigits, 0},
                    ScanCase{"two_points", U"1.2.3", Fault::kSecondPoint, 3},
                    ScanCase{"two_points_in_a_row", U"1..", Fault::kSecondPoint, 2},
                    ScanCase{"three_exponent_digits", U"1e-999", Fault::kNone, 6},
                    ScanCase{"four_exponent_digits", U"1e-1000", Fault::kLongExponent, 3},
                    ScanCase{"point_after_the_exponent", U"1e5.2", Fault::kPointAfterExponent, 3}),
    NameByWhat());

}  // namespace

}  // namespace velmora::plotter
