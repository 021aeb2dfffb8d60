// SPDX-License-Identifier: GPL-3.0-or-later
// The equation reader: equations as people write them give the exact ten
// coefficients of left - right; every refusal names the position of the
// trouble and what was expected there.
#include "plotter/analysis/equation_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"

namespace velmora::plotter {

namespace {

// Coefficients as "p/q" texts in the order X3, XY2, X2Y, Y3, X2, XY, Y2, X1, Y1, Const.
std::vector<std::string> Texts(const ExactCubic& cubic) {
  // The cases compare these texts and not numbers, which works because a canonical fmpq is in
  // lowest terms with its sign in the numerator: -981/2500 has just one spelling here.
  std::vector<std::string> texts;
  for (const Fraction& r : cubic.coefficients) {
    const std::string numerator = DecimalText(fmpq_numref(r.p));
    // A whole number is written without its denominator, so the cases can say "1" where this would
    // otherwise give "1/1".
    texts.push_back(fmpz_is_one(fmpq_denref(r.p))
                        ? numerator
                        : numerator + "/" + DecimalText(fmpq_denref(r.p)));
  }
  return texts;
}

// An equation's text as runs of repeated pieces. The longest texts have a
// million characters, and every case is copied and printed when the cases
// are registered: each text is built only when its test runs.
struct EquationText {
  // One piece and how often it stands in a row. A count of 0 adds nothing to the built text.
  struct Run {
    std::string piece;
    std::size_t count;
  };
  // Kept in reading order: Built() joins them from first to last, and PrintTo() shows them the
  // same way.
  std::vector<Run> runs;

  // Not explicit: a plain text is a text of one run, so that texts are
  // written in the cases as they read.
  EquationText(const char* text) : runs{{text, 1}} {}
  EquationText(std::string text) : runs{{std::move(text), 1}} {}
  // Joins the runs into the text handed to the reader. The runs "y = x" once and a blank 9995
  // times give 5 + 9995 = 10000 characters, though only two short pieces are stored until then.
  std::string Built() const {
    std::string text;
    for (const Run& run : runs) {
      for (std::size_t k = 0; k < run.count; ++k) text += run.piece;
    }
    return text;
  }
};

// A free function, so that a plain text on the left converts too, as in "y = x" + Repeated(" ",
// 9995). One operand must already be an EquationText, since C++ has no + for two string literals.
// The left one is taken by value and extended, which leaves the caller's text as it was.
EquationText operator+(EquationText a, const EquationText& b) {
  a.runs.insert(a.runs.end(), b.runs.begin(), b.runs.end());
  return a;
}

// `count` copies of `piece`.
EquationText Repeated(const std::string& piece, std::size_t count) {
  // Declaring constructors leaves EquationText without a default one, so this starts from the
  // empty text. Its single run is then replaced, not added to, and the result holds exactly one
  // run.
  EquationText text("");
  text.runs = {{piece, count}};
  return text;
}

// The runs, a repeated one as "piece" x count.
void PrintTo(const EquationText& text, std::ostream* out) {
  // Prints the runs without building the text, so a million brackets appear as one quoted piece
  // and a count. Runs are set apart by a blank outside the quotes; a run of count 1 is shown
  // without its count.
  for (std::size_t i = 0; i < text.runs.size(); ++i) {
    *out << (i ? " " : "") << Quoted(text.runs[i].piece);
    if (text.runs[i].count != 1) *out << " x " << text.runs[i].count;
  }
}

// A number of `digits` digits: 0.00...01 (digits - 1 zeros), times 1e900.
EquationText SmallNumber(std::size_t digits) { return "0." + Repeated("0", digits - 2) + "1e900"; }

// An equation that must be accepted, with what it must read as. The sides are subtracted, so terms
// on the right change sign: y^2 = x^3 - x is y^2 - x^3 + x, which gives X3 = -1, Y2 = 1 and X1 =
// 1.
struct ReadCase {
  const char* what;
  EquationText text;
  // Ten texts in the order that Texts() gives. In the case of the longest number, 0. with 998
  // zeros and a 1 is 10^-999; times 1e900 it is 10^-99, hence a denominator of 1 followed by 99
  // zeros, and a minus because the term stands on the right.
  std::vector<std::string> coefficients;
};

// GoogleTest finds this overload by argument lookup and shows the case through it; without it the
// parameter would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.what << ": ";
  PrintTo(c.text, out);
  *out << " reads as ";
  PrintQuotedList(c.coefficients, out);
}

class EquationRead : public testing::TestWithParam<ReadCase> {};

TEST_P(EquationRead, GivesTheExactCoefficients) {
  ExactCubic cubic;
  EquationError error;
  // Stops the test on a refusal, because the coefficients are worth comparing only after a
  // successful reading. The refusal's own position and message go into the failure output.
  ASSERT_TRUE(ParseEquation(GetParam().text.Built(), cubic, error))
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
                 {"-1", "0", "0", "0", "0", "0", "1", "0", "0", "0"}},
        // Parts may rise above degree 3 as long as the equation does not.
        ReadCase{"fourth_powers_that_cancel",
                 "y = (x+1)^4 - x^4 - 4x^3",
                 {"0", "0", "0", "0", "-6", "0", "0", "-4", "1", "-1"}},
        ReadCase{"degree_twelve_parts_that_cancel",
                 "(x+y)^12 - (x+y)^12 + y = x^3",
                 {"-1", "0", "0", "0", "0", "0", "0", "0", "1", "0"}},
        ReadCase{"base_that_cancels_to_a_constant",
                 "y = ((x+1)-x)^99 x",
                 {"0", "0", "0", "0", "0", "0", "0", "-1", "1", "0"}},
        ReadCase{"large_constants_that_cancel",
                 "y = (2^99)^99/(2^99)^99 x^3",
                 {"-1", "0", "0", "0", "0", "0", "0", "0", "1", "0"}},
        ReadCase{"power_of_zero",
                 "y = (x-x)^5 + x",
                 {"0", "0", "0", "0", "0", "0", "0", "-1", "1", "0"}},
        ReadCase{"power_0_of_a_polynomial",
                 "y = (x+1)^0",
                 {"0", "0", "0", "0", "0", "0", "0", "0", "1", "-1"}},
        ReadCase{"deepest_nesting",
                 Repeated("(", 200) + "x" + Repeated(")", 200) + " = y",
                 {"0", "0", "0", "0", "0", "0", "0", "1", "-1", "0"}},
        ReadCase{"long_run_of_signs",
                 "y = " + Repeated("-", 9000) + "x",
                 {"0", "0", "0", "0", "0", "0", "0", "-1", "1", "0"}},
        ReadCase{"longest_number",
                 "y = " + SmallNumber(1000) + " x",
                 {"0", "0", "0", "0", "0", "0", "0", "-1/1" + std::string(99, '0'), "1", "0"}},
        ReadCase{"longest_equation",
                 "y = x" + Repeated(" ", 9995),
                 {"0", "0", "0", "0", "0", "0", "0", "-1", "1", "0"}}),
    NameByWhat());

// An equation that must be refused, with the exact position and message.
struct RefusalCase {
  const char* what;
  EquationText text;
  // Counted from 1 and in characters, not bytes: in the case with raised digits the name w is the
  // 11th character, although the two digits before it take two bytes each in UTF-8. Trouble at the
  // end of the text lies one past the last character, so "x + " with its 4 characters is refused
  // at 5.
  std::size_t position;
  // The whole message, compared letter for letter, so rewording it in the parser means changing it
  // here too.
  const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.what << ": ";
  PrintTo(c.text, out);
  *out << " refused at " << c.position << " with " << Quoted(c.message);
}

class EquationRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(EquationRefusal, NamesThePositionAndWhatWasExpected) {
  ExactCubic cubic;
  EquationError error;
  ASSERT_FALSE(ParseEquation(GetParam().text.Built(), cubic, error));
  // Not fatal, so that a wrong position and a wrong message are both reported in one run. The
  // message is added because it tells which refusal was given instead.
  EXPECT_EQ(error.position, GetParam().position) << error.message;
  EXPECT_EQ(error.message, GetParam().message);
}

// Where the position points depends on the mistake. An operator that cannot be applied is named
// itself, as the slash of y = 1/x at 6 or the second ^ of y = x^2^3 at 8. A term of too high a
// degree is named by its start: in y = x^3 + x^2*y^2 that is the second x^2, at 11.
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

// The 201st opening bracket is the one refused, whatever follows it; the accepted case with the
// deepest nesting has exactly 200.
constexpr const char* kTooDeep = "expected at most 200 brackets inside one another";
// The position is that of the first character beyond the limit, 10001. The accepted case at the
// limit is "y = x" with 9995 blanks; one blank more is refused.
constexpr const char* kTooLong = "expected at most 10000 characters";

// The bounds that keep reading short and small: each is met at the place it
// is reached, before anything beyond it is computed.
INSTANTIATE_TEST_SUITE_P(
    Bounds, EquationRefusal,
    testing::Values(
        RefusalCase{"one_bracket_too_deep", Repeated("(", 201) + "x" + Repeated(")", 201), 201,
                    kTooDeep},
        RefusalCase{"15000_brackets", Repeated("(", 15000) + "x" + Repeated(")", 15000), 201,
                    kTooDeep},
        RefusalCase{"a_million_brackets", Repeated("(", 1000000), 201, kTooDeep},
        RefusalCase{"power_of_degree_13", "y = (x+1)^13", 10,
                    "expected a power of degree at most 12, even before its terms cancel (this "
                    "one has degree 13)"},
        RefusalCase{"power_of_a_power_in_x", "((x+1)^99)^99", 7,
                    "expected a power of degree at most 12, even before its terms cancel (this "
                    "one has degree 99)"},
        RefusalCase{"power_of_a_power_in_x_and_y", "((x+y+1)^99)^9", 9,
                    "expected a power of degree at most 12, even before its terms cancel (this "
                    "one has degree 99)"},
        RefusalCase{"larger_power_of_a_power_in_x_and_y", "((x+y+1)^99)^99", 9,
                    "expected a power of degree at most 12, even before its terms cancel (this "
                    "one has degree 99)"},
        RefusalCase{"product_of_degree_13", "x^6 * y^7 = 1", 5,
                    "expected a product of degree at most 12, even before its terms cancel (this "
                    "one has degree 13)"},
        RefusalCase{"implicit_product_of_degree_13", "x^6 y^7 = 1", 5,
                    "expected a product of degree at most 12, even before its terms cancel (this "
                    "one has degree 13)"},
        RefusalCase{"power_of_a_large_constant", "((2^99)^99)^99", 12,
                    "expected a power whose numbers, multiplied out, stay below 2^16384"},
        RefusalCase{"product_of_large_constants", "(2^99)^99 * (2^99)^99", 11,
                    "expected a product whose numbers, multiplied out, stay below 2^16384"},
        RefusalCase{"quotient_by_large_constants", "1/(3^99)^99/(3^99)^9 = y", 12,
                    "expected a quotient whose numbers, multiplied out, stay below 2^16384"},
        RefusalCase{"sum_of_fractions_with_large_denominators", "1/(2^99)^99 + 1/(3^99)^99 = y", 13,
                    "expected a sum whose numbers, multiplied out, stay below 2^16384"},
        RefusalCase{"sides_with_large_denominators", "x/(3^99)^99 = 1/(2^99)^99", 13,
                    "expected an equation whose numbers, multiplied out, stay below 2^16384"},
        RefusalCase{"zero_power_of_a_zero_bracket", "(x-x)^0 = y", 6,
                    "expected a base that is not 0 before the exponent 0 (0^0 has no value)"},
        RefusalCase{"zero_power_of_zero", "y = 0^0", 6,
                    "expected a base that is not 0 before the exponent 0 (0^0 has no value)"},
        RefusalCase{"division_by_a_bracket_that_cancels", "y = x/(x-x)", 6,
                    "expected a divisor that is not 0"},
        RefusalCase{"exponent_of_a_million", "y = 1e1000000", 7,
                    "expected an exponent of at most three digits"},
        RefusalCase{"largest_exponent_beyond_the_range", "y = 1e999", 5,
                    "expected a number from 1e-300 to 1e300 in magnitude, or 0"},
        RefusalCase{"number_of_1001_digits", "y = " + SmallNumber(1001) + " x", 5,
                    "expected a number of at most 1000 digits"},
        RefusalCase{"integer_of_a_million_digits", "y = " + Repeated("7", 1000000), 5,
                    "expected a number of at most 1000 digits"},
        RefusalCase{"text_one_character_too_long", "y = x" + Repeated(" ", 9996), 10001, kTooLong},
        RefusalCase{"equation_cut_after_10000_characters", "y = x" + Repeated(" ", 9995) + "+ 1",
                    10001, kTooLong},
        RefusalCase{"mistake_before_the_cut_comes_first", "y = #" + Repeated(" ", 20000), 5,
                    "expected a number, x, y, an operator or a bracket, not '#'"}),
    NameByWhat());

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;

// The number of random cases: VELMORA_TEST_SCALE times `base`.
int RandomCases(int base) {
  // Unset, zero, negative or non-numeric values all count as a scale of 1, since atoi gives 0 for
  // text without a leading number. With the variable at 10, a base of 300 gives 3000 cases.
  const char* scale = std::getenv("VELMORA_TEST_SCALE");
  return base * (scale != nullptr && std::atoi(scale) > 0 ? std::atoi(scale) : 1);
}

// An exponent of 0 gives 1 even for base 0. ValueOf() relies on this: at x = 0 or y = 0, which
// SmallRational() can draw, the constant term must still count in full.
cpp_rational Power(const cpp_rational& base, int exponent) {
  cpp_rational power = 1;
  for (int k = 0; k < exponent; ++k) power *= base;
  return power;
}

// The points where an equation and its reading are compared.
constexpr int kPoints = 4;
using Values = std::array<cpp_rational, kPoints>;

// An expression as text, with its exact values at the points and a bound of
// its degree.
struct Expression {
  std::string text;
  // In the same order as the maker's xs and ys: entry k is the value at the point (xs[k], ys[k]).
  Values values;
  // May lie above the true degree, since terms can cancel: (x)-(x) keeps the bound 1 though it is
  // 0 everywhere. It does not exceed the highest degree that was asked for.
  int degree;
};

// Builds the text and its exact values side by side, with Boost's rationals and without calling
// the reader, so the values can serve as an oracle for it.
struct ExpressionMaker {
  // All draws come from this one engine, so adding, removing or reordering a draw changes every
  // expression made after it.
  std::mt19937 random;
  // To be filled before Make() is called: a leaf x or y copies them, and later changes do not
  // reach expressions already built.
  std::array<cpp_rational, kPoints> xs, ys;

  // A number from 0 to n - 1; n must be at least 1, or the distribution's range would be empty.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  // The numerator drawn first, then the denominator, whichever compiler.
  // (Two-argument construction makes GCC 12 warn inside Boost at -O3.)
  cpp_rational SmallRational() {
    // From -20 to 20, over a denominator from 1 to 9. Draws of 25 and 1 give 5/2; a draw of 20
    // gives 0.
    const int numerator = Below(41) - 20;
    return cpp_rational(numerator) / (Below(9) + 1);
  }

  // Choices 0 and 1 are constants, 2 and 3 the variables. With no degree left only the first two
  // can be drawn, which keeps the degree bound.
  Expression Leaf(int highest_degree) {
    const int choice = Below(highest_degree > 0 ? 4 : 2);
    Expression e;
    e.degree = choice >= 2 ? 1 : 0;
    if (choice == 0) {
      const int n = Below(10);
      e.text = std::to_string(n);
      e.values.fill(n);
    } else if (choice == 1) {
      // One decimal from 0.0 to 9.9, held exactly as tenths: 47 is written "4.7" and has the value
      // 47/10, with no rounding through a double.
      const int tenths = Below(100);
      e.text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
      e.values.fill(cpp_rational(tenths, 10));
    } else {
      e.text = choice == 2 ? "x" : "y";
      e.values = choice == 2 ? xs : ys;
    }
    return e;
  }

  // A random expression of degree at most `highest_degree`, every operand
  // in brackets, so that its text is read as it was built.
  Expression Make(int levels, int highest_degree) {
    // Ends the recursion when the levels are used up, and otherwise in one of four draws, so
    // expressions differ in depth as well as in shape.
    if (levels == 0 || Below(4) == 0) return Leaf(highest_degree);
    // The first operand is made before the kind of expression is drawn and may use the whole
    // degree; the cases below then work with what it left over.
    Expression a = Make(levels - 1, highest_degree);
    Expression e;
    switch (Below(6)) {
      case 0:
      case 1: {
        const bool minus = Below(2) == 0;
        const Expression b = Make(levels - 1, highest_degree);
        e.text = "(" + a.text + (minus ? ")-(" : ")+(") + b.text + ")";
        for (int k = 0; k < kPoints; ++k) {
          // Both branches are turned into cpp_rational because Boost's operators return expression
          // types, which differ for a sum and a difference, and the conditional operator needs one
          // common type.
          e.values[k] = minus ? cpp_rational(a.values[k] - b.values[k])
                              : cpp_rational(a.values[k] + b.values[k]);
        }
        e.degree = std::max(a.degree, b.degree);
        break;
      }
      case 2: {
        const bool implicit = Below(2) == 0;
        // The second factor gets only the degree that is left: below a limit of 3, a first factor
        // of degree 2 leaves 1. The degrees then add up to no more than the limit.
        const Expression b = Make(levels - 1, highest_degree - a.degree);
        e.text = "(" + a.text + (implicit ? ")(" : ")*(") + b.text + ")";
        for (int k = 0; k < kPoints; ++k) e.values[k] = a.values[k] * b.values[k];
        e.degree = a.degree + b.degree;
        break;
      }
      case 3: {
        // From 1 to 9, so no division by zero arises, and a single digit needs no brackets after
        // the slash.
        const int divisor = Below(9) + 1;
        e.text = "(" + a.text + ")/" + std::to_string(divisor);
        for (int k = 0; k < kPoints; ++k) e.values[k] = a.values[k] / divisor;
        e.degree = a.degree;
        break;
      }
      case 4: {
        // A constant is raised to 1, 2 or 3. Otherwise the exponent goes up to the rounded-down
        // quotient: with a limit of 3, degree 1 allows 1 to 3 and degree 2 only 1. Starting from 1
        // also keeps out 0^0, which the reader refuses.
        const int exponent = 1 + Below(a.degree == 0 ? 3 : highest_degree / a.degree);
        e.text = "(" + a.text + ")^" + std::to_string(exponent);
        for (int k = 0; k < kPoints; ++k) e.values[k] = Power(a.values[k], exponent);
        e.degree = a.degree * exponent;
        break;
      }
      // The leading minus is not bracketed here; when this expression becomes an operand, the
      // enclosing step puts the brackets around it, as in (-(x))^2.
      default:
        e.text = "-(" + a.text + ")";
        for (int k = 0; k < kPoints; ++k) e.values[k] = -a.values[k];
        e.degree = a.degree;
    }
    return e;
  }
};

// Carries a FLINT fraction over to Boost by way of decimal digits, which both sides hold exactly
// at any size.
cpp_rational RationalOf(const Fraction& r) {
  return cpp_rational(cpp_int(DecimalText(fmpq_numref(r.p))),
                      cpp_int(DecimalText(fmpq_denref(r.p))));
}

// Evaluates the reading term by term: each coefficient times x^i y^j, with the two exponents taken
// from kCoefficientPowers at the same index. That table and the coefficients must therefore keep
// the same order.
cpp_rational ValueOf(const ExactCubic& cubic, const cpp_rational& x, const cpp_rational& y) {
  cpp_rational sum = 0;
  for (int k = 0; k < kCoefficientCount; ++k) {
    const auto [i, j] = kCoefficientPowers[k];
    sum += RationalOf(cubic.coefficients[k]) * Power(x, i) * Power(y, j);
  }
  return sum;
}

// Random equations of degree at most 3, written with every operator, read
// back: the reading has the equation's value at random points, or the
// equation is 0 at all of them and is refused as holding everywhere.
TEST(EquationReadProperty, RandomEquationsKeepTheirValues) {
  // The fixed seed repeats the same cases on each run with the same library, so a failure can be
  // reproduced; a larger scale continues the sequence after them.
  ExpressionMaker maker{std::mt19937(20261225), {}, {}};
  for (int n = 0; n < RandomCases(300); ++n) {
    // New points for each equation, set before either side is made, because the leaves of both
    // sides copy them.
    for (int k = 0; k < kPoints; ++k) {
      maker.xs[k] = maker.SmallRational();
      maker.ys[k] = maker.SmallRational();
    }
    // The left side is made first and may nest deeper, 5 levels against 3. Both are limited to
    // degree 3, so their difference is too and no refusal for its degree is expected.
    const Expression left = maker.Make(5, 3);
    const Expression right = maker.Make(3, 3);
    const std::string text = left.text + " = " + right.text;
    ExactCubic cubic;
    EquationError error;
    const bool read = ParseEquation(text, cubic, error);
    for (int k = 0; k < kPoints; ++k) {
      // Left minus right, the same convention as the coefficients, so a reading with all its signs
      // turned would fail although it describes the same curve.
      const cpp_rational expected = left.values[k] - right.values[k];
      if (read) {
        ASSERT_EQ(ValueOf(cubic, maker.xs[k], maker.ys[k]), expected) << text;
      } else {
        // Any other refusal fails the test. The one allowed must also be true: if the sides differ
        // at even one of the points, the next check fails.
        ASSERT_EQ(error.message,
                  "expected an equation that does not hold everywhere (both sides are the same)")
            << text;
        ASSERT_EQ(expected, 0) << text;
      }
    }
  }
}

// Random texts of the equation's characters and random bytes: the reader
// reads or refuses each, and a refusal names a place in the text.
TEST(EquationReadProperty, AnyTextIsReadOrRefusedWithAPlaceInIt) {
  // Besides whole characters the list holds two broken ones: \xff is not valid anywhere in UTF-8,
  // and \xC3 opens a two-byte character that none of the pieces can complete. Tokens such as "**"
  // and "1e300" are included whole because single characters would rarely form them.
  const std::vector<std::string> pieces = {
      "x", "y", "X", "2", "0", "9", ".",  "e",     "E",      "+",      "-",    "*",    "**",
      "/", "^", "(", ")", "=", " ", "99", "1e300", "\u00B2", "\u2212", "\xC3", "\xff", "z"};
  std::mt19937 random(1225);
  for (int n = 0; n < RandomCases(2000); ++n) {
    std::string text;
    // A count of pieces, not of characters; 0 is included, so the empty text is tried as well.
    const int length = std::uniform_int_distribution<int>(0, 40)(random);
    for (int k = 0; k < length; ++k) {
      text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    }
    ExactCubic cubic;
    EquationError error;
    // A text that is read needs no further check here, as there is no independent value to compare
    // it with.
    if (ParseEquation(text, cubic, error)) continue;
    EXPECT_GE(error.position, 1u) << text;
    // One past the end is allowed, for trouble at the end of the text. size() counts bytes, so
    // with characters of several bytes this bound is looser than the number of characters plus
    // one.
    EXPECT_LE(error.position, text.size() + 1) << text;
    // Searching backwards from index 0 can match only at the very start, so this tests the prefix
    // without scanning the rest.
    EXPECT_EQ(error.message.rfind("expected ", 0), 0u) << text << ": " << error.message;
  }
}

}  // namespace

}  // namespace velmora::plotter
