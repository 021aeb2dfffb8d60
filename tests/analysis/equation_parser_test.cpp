// The equation reader: equations as people write them give the exact ten
// coefficients of left - right; every refusal names the position of the
// trouble and what was expected there.
#include "analysis/equation_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"

namespace {

// Coefficients as "p/q" texts in the order X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
std::vector<std::string> Texts(const ExactCubic& cubic) {
  // Keeps the order of cubic.coefficients, so the position in the list alone tells which term a
  // text belongs to.
  std::vector<std::string> texts;
  for (const ExactRational& r : cubic.coefficients) {
    // The comparison is by text, so the parser has to give lowest terms with the sign in the
    // numerator: 0.1076 - 0.5 = -0.3924 must come out as -981/2500, not as -3924/10000.
    texts.push_back(r.denominator == "1" ? r.numerator : r.numerator + "/" + r.denominator);
  }
  return texts;
}

// One equation that must be accepted; `what` becomes part of the test's name through NameByWhat
// and has to be unique within the suite.
struct ReadCase {
  const char* what;
  const char* text;
  // The coefficients of left minus right. In "2*-3 + 1 = x*-y + 2/-4*x" the left side is -5 and
  // the right side -xy - x/2, so XY is 1, X1 is 1/2 and Const is -5.
  std::vector<std::string> coefficients;
};

class EquationRead : public testing::TestWithParam<ReadCase> {};

// Terms above degree 3 are accepted if they cancel: in "y = x^4 - x^4 + (x+1)^2 - x^2" the right
// side comes to 2x + 1, which leaves X1 = -2, Y1 = 1 and Const = -1.
TEST_P(EquationRead, GivesTheExactCoefficients) {
  ExactCubic cubic;
  EquationError error;
  // An assertion that ends the test, since after a refusal there are no coefficients worth
  // comparing; the parser's own complaint is printed instead.
  ASSERT_TRUE(ParseEquation(GetParam().text, cubic, error))
      << "position " << error.position << ": " << error.message;
  EXPECT_EQ(Texts(cubic), GetParam().coefficients);
}

//                                    X3    XY2   X2Y   Y3    X2    XY    Y2    X1    Y1    Const
INSTANTIATE_TEST_SUITE_P(
    Equations, EquationRead,
    testing::Values(
        ReadCase{"elliptic", "y^2 = x^3 - x", {"-1", "0", "0", "0", "0", "0", "1", "1", "0", "0"}},
        ReadCase{"folium_implicit_product",
                 "x^3 + y^3 - 3xy = 0",
                 {"1", "0", "0", "1", "0", "-3", "0", "0", "0", "0"}},
        ReadCase{"no_equals_means_zero",
                 "(x-2)*y^2",
                 {"0", "1", "0", "0", "0", "0", "-2", "0", "0", "0"}},
        ReadCase{"product_before_bracket",
                 "y(x^2-1) = 1",
                 {"0", "0", "1", "0", "0", "0", "0", "0", "-1", "-1"}},
        ReadCase{"decimals_are_exact",
                 "0.1076 + 1e-4x + 1E+2y = .5",
                 {"0", "0", "0", "0", "0", "0", "0", "1/10000", "100", "-981/2500"}},
        ReadCase{
            "fractions", "1/3 x^2 = y/6", {"0", "0", "0", "0", "1/3", "0", "0", "0", "-1/6", "0"}},
        ReadCase{"double_star_power",
                 "x**3 = y**2",
                 {"1", "0", "0", "0", "0", "0", "-1", "0", "0", "0"}},
        ReadCase{"sign_after_operator_binds_to_its_factor",
                 "2*-3 + 1 = x*-y + 2/-4*x",
                 {"0", "0", "0", "0", "0", "1", "0", "1/2", "0", "-5"}},
        ReadCase{"minus_before_power",
                 "-x^2 = -(y)^2",
                 {"0", "0", "0", "0", "-1", "0", "1", "0", "0", "0"}},
        ReadCase{"cancelling_high_powers",
                 "y = x^4 - x^4 + (x+1)^2 - x^2",
                 {"0", "0", "0", "0", "0", "0", "0", "-2", "1", "-1"}},
        ReadCase{
            "brackets_expand", "(x+y)^3 = 0", {"1", "3", "3", "1", "0", "0", "0", "0", "0", "0"}},
        ReadCase{"letters_in_a_row",
                 "xyx + 2xy = 0",
                 {"0", "0", "1", "0", "0", "2", "0", "0", "0", "0"}},
        ReadCase{"capital_letters", "Y = X", {"0", "0", "0", "0", "0", "0", "0", "-1", "1", "0"}},
        ReadCase{"unicode_signs",
                 "y\u00B2 = x\u00B3 \u2212 2\u00B7x",
                 {"-1", "0", "0", "0", "0", "0", "1", "2", "0", "0"}},
        ReadCase{"constant_only", "1 = 0", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "1"}},
        ReadCase{"blanks_anywhere",
                 "  y ^ 2=x^ 3 ",
                 {"-1", "0", "0", "0", "0", "0", "1", "0", "0", "0"}}),
    NameByWhat());

// One text that must be refused, with the exact complaint.
struct RefusalCase {
  const char* what;
  const char* text;
  // Counted from 1 in characters, not bytes: in "y² = x³ + w" the w is character 11, though each
  // raised digit takes two bytes in UTF-8. Trouble at the end of the text is placed one past the
  // last character, so "x + " gives 5 and the empty text 1.
  std::size_t position;
  // Compared whole, so any rewording of a message in the parser has to be repeated in the table
  // below.
  const char* message;
};

class EquationRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(EquationRefusal, NamesThePositionAndWhatWasExpected) {
  ExactCubic cubic;
  EquationError error;
  ASSERT_FALSE(ParseEquation(GetParam().text, cubic, error));
  // Printing the message here shows which refusal was raised when the position is not the expected
  // one.
  EXPECT_EQ(error.position, GetParam().position) << error.message;
  EXPECT_EQ(error.message, GetParam().message);
}

// The position follows the kind of trouble. A division points at its '/', as 6 in "y = 1/x"; a bad
// exponent at what follows '^', as 7 in "y = x^-1"; too high a degree at the start of its term, as
// 11 in "y = x^3 + x^2*y^2". Several cases sit just past a limit: 1e301, 1e-301 and 2^100. In
// "1e200x * 1e200y = 1" each number is within range and only the product, 1e400, is not, so the
// message names the coefficient of xy.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, EquationRefusal,
    testing::Values(
        RefusalCase{"empty", "", 1, "expected a number, x, y or '(' at the end"},
        RefusalCase{"trailing_operator", "x + ", 5, "expected a number, x, y or '(' at the end"},
        RefusalCase{"empty_left_side", "= x", 1, "expected a number, x, y or '(' before '='"},
        RefusalCase{"two_operators", "x + * y", 5, "expected a number, x, y or '('"},
        RefusalCase{"unclosed_bracket", "(x + 1", 7, "expected ')' to close the '(' at position 1"},
        RefusalCase{"stray_close", "x + 1) = y", 6, "expected '(' before this ')'"},
        RefusalCase{"two_equals", "x = y = 1", 7, "expected at most one '='"},
        RefusalCase{"other_variable", "y^2 = x^3 + z", 13, "expected x or y, not the name 'z'"},
        RefusalCase{"function_name", "y = sin(x)", 5, "expected x or y, not the name 'sin'"},
        RefusalCase{"two_points", "y = 1.2.3", 8, "expected one '.' in a number"},
        RefusalCase{"lone_point", "y = . + x", 5, "expected digits before or after '.'"},
        RefusalCase{"exponent_without_digits", "y = 1e + x", 6,
                    "expected the digits of the exponent after 'e'"},
        RefusalCase{"long_exponent", "y = 1e1000", 7,
                    "expected an exponent of at most three digits"},
        RefusalCase{"huge_number", "y = 1e301 x", 5,
                    "expected a number from 1e-300 to 1e300 in magnitude, or 0"},
        RefusalCase{"tiny_number", "y = 1e-301 x", 5,
                    "expected a number from 1e-300 to 1e300 in magnitude, or 0"},
        RefusalCase{"huge_coefficient", "1e200x * 1e200y = 1", 1,
                    "expected the coefficient of xy from 1e-300 to 1e300 in magnitude"},
        RefusalCase{"number_after_operand", "y = x 2", 7,
                    "expected an operator before the number (write x*2, or x^2 for a power)"},
        RefusalCase{"fractional_exponent", "y = x^1.5", 7,
                    "expected a whole-number exponent after '^'"},
        RefusalCase{"negative_exponent", "y = x^-1", 7,
                    "expected a whole-number exponent after '^'"},
        RefusalCase{"big_exponent", "y = 2^100", 7, "expected an exponent of at most 99"},
        RefusalCase{"power_of_power", "y = x^2^3", 8,
                    "expected brackets around a power raised to a power, as in (x^2)^3"},
        RefusalCase{"division_by_variable", "y = 1/x", 6,
                    "expected a divisor without x or y (the equation must be a polynomial)"},
        RefusalCase{"division_by_zero", "y = 1/(2-2)", 6, "expected a divisor that is not 0"},
        RefusalCase{"degree_four_names_its_term", "y = x^3 + x^2*y^2", 11,
                    "expected a term of degree at most 3 (the equation has degree 4)"},
        RefusalCase{"degree_six_on_the_right", "y = (x^2 + 1)^3", 5,
                    "expected a term of degree at most 3 (the equation has degree 6)"},
        RefusalCase{"holds_everywhere", "x + y = y + x", 1,
                    "expected an equation that does not hold everywhere (both sides are the same)"},
        RefusalCase{"unknown_character", "y = x # 2", 7,
                    "expected a number, x, y, an operator or a bracket, not '#'"},
        RefusalCase{"position_counts_characters", "y\u00B2 = x\u00B3 + w", 11,
                    "expected x or y, not the name 'w'"},
        RefusalCase{"not_utf8", "y = \xff", 5, "expected UTF-8 text"}),
    NameByWhat());

}  // namespace
