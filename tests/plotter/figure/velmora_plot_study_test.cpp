// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot --describe and --report as a user runs them: the sentences
// of classic cubics as they read (every figure in them checked from the
// equation: the flexes of y^2 = x^3 - x at x^2 = 1 + 2/sqrt 3 with slope
// (3x^2 - 1)/(2y), those of y^2 = x^2 (x - 1) at x = 4/3 with slope sqrt 3,
// the folium's flex at infinity on its asymptote x + y + 1 = 0; S and T
// from a x^3 + b y^3 + c z^3 + 6m x y z, which has S = m abc - m^4 and
// T = (abc)^2 - 20 m^3 abc - 8 m^6, through changes of coordinates of
// determinant d, which multiply them by d^4 and d^6: y^2 z = x^3 - z^3/3 is
// Fermat's cubic so, and has T = 4/81, which fixes y^2 = x^3 + a x + b at
// S = a/27, T = -4b/27; y (x^2 + y^2 - z^2) is y^3 + u w y, and
// x^3 - 3 x y^2 = 1 is (p^3 + q^3)/2 = 1 with p, q = x +- i y; the
// Weierstrass change of a curve in that form the identity, of Fermat's
// X = -2u/3, Y = 2v/9 + w, Z = 2v/9 - w, which turns X^3 + Y^3 - Z^3 into
// 8/27 (v^2 w - u^3 + 27/4 w^3); the pieces in the default region
// [-5, 5] x [-5, 5] counted from a sketch of each curve), the study
// in the report with exact invariants and named coefficients and never a
// null, and neither writing a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/subprocess.h"

namespace velmora::plotter {

namespace {

namespace fs = std::filesystem;

// Every test reaches the program through here, as a separate process, so what is checked is what a
// user would see: the exit code, standard output and standard error. Nothing of the plotter is
// called directly.
testing_vpc::ProcessResult Plot(const std::vector<std::string>& args) {
  // VELMORA_PLOT_BINARY has to be defined when this file is compiled. Each element of args stands
  // for one argument, so an equation such as "y^2 = x^3 - x" stays one string, spaces and all.
  return testing_vpc::RunProcess(VELMORA_PLOT_BINARY, args);
}

// One row of the table below: an equation and the whole text that --describe must print for it.
// The members are plain pointers, which is enough because the rows are built from string literals,
// and those last as long as the program.
struct DescribeCase {
  // Becomes the test's name through CaseName at the end of the table, so two rows must not share
  // it; GoogleTest requires the names of one instantiation to be unique.
  const char* what;
  // Passed to the program as written. Some rows have no equals sign, as "x^3 + y^3 - 3xy", and
  // mean the curve where the expression is zero.
  const char* equation;
  // The complete standard output, with the newline that ends each sentence's line, the last one
  // included.
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DescribeCase. Without it a failing case would be shown as the raw bytes of three pointers. The
// expected text is left out, since a failed comparison prints it anyway.
void PrintTo(const DescribeCase& c, std::ostream* out) { *out << c.what << ": " << c.equation; }

// Holds no state of its own: a case gets all its data from GetParam(), and GoogleTest builds a new
// fixture for each row, so the rows can run alone or in any order.
class Describe : public testing::TestWithParam<DescribeCase> {};

// Runs once for each row of the table and compares the output as a whole, not by searching it for
// phrases. A changed word, digit or order of sentences in the description therefore fails each row
// that contains it.
TEST_P(Describe, ReadsAsTheCurveIs) {
  // Has to exist before the program runs, since the last check looks into this directory for files
  // the run left behind.
  testing_vpc::TempWorkDir work;
  // The "--" ends the options by the usual convention, so that whatever the equation begins with,
  // a minus sign too, it is read as an equation.
  const auto result = Plot({"--describe", "--", GetParam().equation});
  // An ASSERT, because after a failed run the comparison of the text would only add noise; the
  // program's own message is printed in its place.
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The figures are compared as text, with no tolerance. They are printed to at most 12
  // significant digits, as in 1.46788982501, so a change in how numbers are rounded or formatted
  // shows here even when the value is right.
  EXPECT_EQ(result.out, GetParam().text);
  // A warning on standard error fails the case too, even with the right text and exit code 0.
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(fs::is_empty(work.path())) << "--describe alone wrote a picture";
}

// In rows that give invariants, the discriminant is T^2 + 64 S^3, a quick check for a new row: S =
// -1/27, T = 0 gives -64/19683, and the folium's S = -1/16, T = -1/8 gives 1/64 - 1/64 = 0. The
// pieces are counted twice, in the projective plane and in the region, and the two may differ: the
// hyperbola is one oval in the first, where its branches join at infinity, and two branches in the
// second. The conics have no sentences on invariants or flexes.
INSTANTIATE_TEST_SUITE_P(
    Classics, Describe,
    testing::Values(
        DescribeCase{
            "two_components", "y^2 = x^3 - x",
            "A smooth cubic with two real components (an odd branch and an oval).\n"
            "Irreducible over Q.\n"
            "Invariants: S = -1/27, T = 0, discriminant -64/19683, j = 1728; Weierstrass form "
            "y^2 = x^3 - x.\n"
            "No singular point.\n"
            "Three real flexes: at infinity in the direction (0, 1) with tangent the line at "
            "infinity; (1.46788982501, 1.30191135306) with tangent y = 2.09849219085x - "
            "1.77844398175; (1.46788982501, -1.30191135306) with tangent y = -2.09849219085x + "
            "1.77844398175 (and six complex flexes); the real flexes lie on the line x = "
            "1.46788982501.\n"
            "Through the flex at infinity in the direction (0, 1), the change (X, Y, Z) = M (u, v, "
            "w) with x = X/Z, y = Y/Z and M = [[1, 0, 0], [0, 1, 0], [0, 0, 1]] takes it to its "
            "Weierstrass form v^2 w = u^3 - u w^2.\n"
            "At infinity: the direction (0, 1) with a parabolic branch.\n"
            "In the region: two components (an oval and a branch reaching the border).\n"},
        DescribeCase{
            "fermat", "x^3 + y^3 = 1",
            "A smooth cubic with one real component (an odd branch).\n"
            "Irreducible over Q.\n"
            "Invariants: S = 0, T = 1, discriminant 1, j = 0; Weierstrass form y^2 = "
            "x^3 - 27/4.\n"
            "No singular point.\n"
            "Three real flexes: (0, 1) with tangent y = 1; at infinity in the direction "
            "(0.707106781187, -0.707106781187) with tangent y = -x; (1, 0) with tangent "
            "x = 1 (and six complex flexes); the real flexes lie on the line y = -x + "
            "1.\n"
            "Through the flex (0, 1), the change (X, Y, Z) = M (u, v, w) with x = X/Z, y = Y/Z and "
            "M = [[-0.666666666667, 0, 0], [0, 0.222222222222, 1], [0, 0.222222222222, -1]] takes "
            "it to its Weierstrass form v^2 w = u^3 - 27/4 w^3.\n"
            "At infinity: the direction (0.707106781187, -0.707106781187) with "
            "asymptote y = -x; two complex points.\n"
            "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"folium", "x^3 + y^3 - 3xy",
                     "An irreducible cubic with a node (a crunode).\n"
                     "In the real projective plane: one component (an odd branch with a node).\n"
                     "Irreducible over Q.\n"
                     "Invariants: S = -1/16, T = -1/8, discriminant 0 (singular).\n"
                     "Singular: a node at (0, 0), tangents y = 0 and x = 0.\n"
                     "One real flex: at infinity in the direction (0.707106781187, "
                     "-0.707106781187) with tangent y = -x - 1 (and two complex flexes).\n"
                     "At infinity: the direction (0.707106781187, -0.707106781187) with "
                     "asymptote y = -x - 1; two complex points.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{
            "acnode", "y^2 = x^2(x - 1)",
            "An irreducible cubic with an isolated point (an acnode).\n"
            "In the real projective plane: two components (an odd branch and an isolated point).\n"
            "Irreducible over Q.\n"
            "Invariants: S = -1/81, T = 8/729, discriminant 0 (singular).\n"
            "Singular: an isolated point at (0, 0), with two complex tangents.\n"
            "Three real flexes: at infinity in the direction (0, 1) with tangent the "
            "line at infinity; (1.33333333333, 0.76980035892) with tangent y = "
            "1.73205080757x - 1.53960071784; (1.33333333333, -0.76980035892) with "
            "tangent y = -1.73205080757x + 1.53960071784.\n"
            "At infinity: the direction (0, 1) with a parabolic branch.\n"
            "In the region: two components (an isolated point and a branch reaching the "
            "border).\n"},
        DescribeCase{"cusp_at_infinity", "y = x^3",
                     "An irreducible cubic with a cusp.\n"
                     "In the real projective plane: one component (an odd branch with a cusp).\n"
                     "Irreducible over Q.\n"
                     "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
                     "Singular: a cusp at infinity in the direction (0, 1), tangent the line at "
                     "infinity.\n"
                     "One real flex: (0, 0) with tangent y = 0.\n"
                     "At infinity: the direction (0, 1) (a singular point) with a parabolic "
                     "branch.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"secant_line_and_circle", "y(x^2 + y^2 - 1)",
                     "A line and an ellipse: the line cuts the conic in two points.\n"
                     "In the real projective plane: one component (the line and the conic).\n"
                     "Over Q it factors as (x^2 + y^2 - 1) (y).\n"
                     "Invariants: S = -1/81, T = -8/729, discriminant 0 (singular).\n"
                     "Singular: a node at (1, 0), tangents y = 0 and x = 1; a node at (-1, 0), "
                     "tangents y = 0 and x = -1.\n"
                     "At infinity: the direction (1, 0) with asymptote y = 0; two complex "
                     "points.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"double_line_and_line", "(x - y)^2 (x + y)",
                     "A double line and a line.\n"
                     "In the real projective plane: one component (the lines).\n"
                     "Over Q it factors as (x - y)^2 (x + y).\n"
                     "Its real lines: y = x and y = -x.\n"
                     "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
                     "Singular: every point of the double line y = x; a triple point (a double "
                     "line and a line) at (0, 0), tangents y = x and y = -x.\n"
                     "At infinity: the direction (0.707106781187, 0.707106781187) (a singular "
                     "point) with asymptote y = x; the direction (0.707106781187, "
                     "-0.707106781187) with asymptote y = -x.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"one_component", "y^2 = x^3 + 1",
                     "A smooth cubic with one real component (an odd branch).\n"
                     "Irreducible over Q.\n"
                     "Invariants: S = 0, T = -4/27, discriminant 16/729, j = 0; Weierstrass form "
                     "y^2 = x^3 + 1.\n"
                     "No singular point.\n"
                     "Three real flexes: at infinity in the direction (0, 1) with tangent the line "
                     "at infinity; (0, 1) with tangent y = 1; (0, -1) with tangent y = -1 (and six "
                     "complex flexes); the real flexes lie on the line x = 0.\n"
                     "Through the flex at infinity in the direction (0, 1), the change (X, Y, Z) = "
                     "M (u, v, w) with x = X/Z, y = Y/Z and M = [[1, 0, 0], [0, 1, 0], [0, 0, 1]] "
                     "takes it to its Weierstrass form v^2 w = u^3 + w^3.\n"
                     "At infinity: the direction (0, 1) with a parabolic branch.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"cusp", "y^2 = x^3",
                     "An irreducible cubic with a cusp.\n"
                     "In the real projective plane: one component (an odd branch with a cusp).\n"
                     "Irreducible over Q.\n"
                     "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
                     "Singular: a cusp at (0, 0), tangent y = 0.\n"
                     "One real flex: at infinity in the direction (0, 1) with tangent the line at "
                     "infinity.\n"
                     "At infinity: the direction (0, 1) with a parabolic branch.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"vertical_asymptote", "x y^2 = 1",
                     "An irreducible cubic with a cusp.\n"
                     "In the real projective plane: one component (an odd branch with a cusp).\n"
                     "Irreducible over Q.\n"
                     "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
                     "Singular: a cusp at infinity in the direction (1, 0), tangent y = 0.\n"
                     "One real flex: at infinity in the direction (0, 1) with tangent x = 0.\n"
                     "At infinity: the direction (1, 0) (a singular point) with asymptote y = 0; "
                     "the direction (0, 1) with asymptote x = 0.\n"
                     "In the region: two components (two branches reaching the border).\n"},
        DescribeCase{
            "three_asymptotes", "x^3 - 3x y^2 = 1",
            "A smooth cubic with one real component (an odd branch).\n"
            "Irreducible over Q.\n"
            "Invariants: S = 0, T = -4, discriminant 16, j = 0; Weierstrass form y^2 = x^3 + 27.\n"
            "No singular point.\n"
            "Three real flexes: at infinity in the direction (0, 1) with tangent x = 0; at "
            "infinity in the direction (0.866025403784, 0.5) with tangent y = 0.57735026919x; at "
            "infinity in the direction (0.866025403784, -0.5) with tangent y = -0.57735026919x "
            "(and six complex flexes); the real flexes lie on the line at infinity.\n"
            "Through the flex at infinity in the direction (0, 1), the change (X, Y, Z) = M (u, v, "
            "w) with x = X/Z, y = Y/Z and M = [[0, 0, 1], [0, 0.111111111111, 0], "
            "[-0.333333333333, 0, 0]] takes it to its Weierstrass form v^2 w = u^3 + 27w^3.\n"
            "At infinity: the direction (0, 1) with asymptote x = 0; the direction "
            "(0.866025403784, 0.5) with asymptote y = 0.57735026919x; the direction "
            "(0.866025403784, -0.5) with asymptote y = -0.57735026919x.\n"
            "In the region: three components (three branches reaching the border).\n"},
        DescribeCase{
            "triangle", "x y (x + y - 1)",
            "Three lines in general position (a triangle): all three real.\n"
            "In the real projective plane: one component (the lines).\n"
            "Over Q it factors as (x) (y) (x + y - 1).\n"
            "Its real lines: x = 0, y = -x + 1 and y = 0.\n"
            "Invariants: S = -1/1296, T = -1/5832, discriminant 0 (singular).\n"
            "Singular: a node at (0, 0), tangents y = 0 and x = 0; a node at (1, 0), tangents y = "
            "0 and y = -x + 1; a node at (0, 1), tangents y = -x + 1 and x = 0.\n"
            "At infinity: the direction (1, 0) with asymptote y = 0; the direction "
            "(0.707106781187, -0.707106781187) with asymptote y = -x + 1; the direction (0, 1) "
            "with asymptote x = 0.\n"
            "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"concurrent", "x^2 y - y^3",
                     "Three lines through one point: all three real.\n"
                     "In the real projective plane: one component (the lines).\n"
                     "Over Q it factors as (y) (x + y) (x - y).\n"
                     "Its real lines: y = 0, y = -x and y = x.\n"
                     "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
                     "Singular: a triple point (three real lines) at (0, 0), tangents y = 0, y = x "
                     "and y = -x.\n"
                     "At infinity: the direction (1, 0) with asymptote y = 0; the direction "
                     "(0.707106781187, -0.707106781187) with asymptote y = -x; the direction "
                     "(0.707106781187, 0.707106781187) with asymptote y = x.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{
            "concurrent_one_real", "x (x^2 + y^2)",
            "Three lines through one point: one real and two complex conjugate.\n"
            "In the real projective plane: one component (a line).\n"
            "Over Q it factors as (x^2 + y^2) (x).\n"
            "Its real lines: x = 0.\n"
            "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
            "Singular: a triple point (one real line and two complex lines) at (0, 0), tangent x = "
            "0.\n"
            "At infinity: the direction (0, 1) with asymptote x = 0; two complex points.\n"
            "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"tacnode", "(y - x^2) y",
                     "A line and a parabola: the line is tangent to the conic (a tacnode).\n"
                     "In the real projective plane: one component (the line and the conic).\n"
                     "Over Q it factors as (x^2 - y) (y).\n"
                     "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
                     "Singular: a tacnode at (0, 0), tangent y = 0.\n"
                     "At infinity: the direction (1, 0) with asymptote y = 0; the direction (0, 1) "
                     "with a parabolic branch.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"triple_line", "(x - y)^3",
                     "A triple line.\n"
                     "In the real projective plane: one component (a line).\n"
                     "Over Q it factors as (x - y)^3.\n"
                     "Its real lines: y = x.\n"
                     "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
                     "Singular: every point of the triple line y = x.\n"
                     "At infinity: the direction (0.707106781187, 0.707106781187) (a singular "
                     "point) with asymptote y = x.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{
            "triangle_with_complex_lines", "x^3 + y^3 + 1 - 3xy",
            "Three lines in general position (a triangle): one real and two complex conjugate.\n"
            "In the real projective plane: two components (a line and an isolated point).\n"
            "Over Q it factors as (x^2 - x*y - x + y^2 - y + 1) (x + y + 1).\n"
            "Its real lines: y = -x - 1.\n"
            "Invariants: S = -9/16, T = 27/8, discriminant 0 (singular).\n"
            "Singular: an isolated point at (1, 1), with two complex tangents; two complex "
            "singular points.\n"
            "At infinity: the direction (0.707106781187, -0.707106781187) with asymptote y = -x - "
            "1; two complex points.\n"
            "In the region: two components (a branch reaching the border and an isolated "
            "point).\n"},
        DescribeCase{"concurrent_over_a_cubic_field", "x^3 - 2y^3",
                     "Three lines through one point: one real and two complex conjugate.\n"
                     "In the real projective plane: one component (a line).\n"
                     "Irreducible over Q.\n"
                     "Its real lines: y = 0.793700525984x.\n"
                     "Invariants: S = 0, T = 0, discriminant 0 (singular).\n"
                     "Singular: a triple point (one real line and two complex lines) at (0, 0), "
                     "tangent y = 0.793700525984x.\n"
                     "At infinity: the direction (0.783269934592, 0.621681759073) with asymptote y "
                     "= 0.793700525984x; two complex points.\n"
                     "In the region: one component (a branch reaching the border).\n"},
        DescribeCase{"ellipse", "x^2 + y^2 = 1",
                     "A conic: an ellipse.\n"
                     "In the real projective plane: one component (an oval).\n"
                     "Irreducible over Q.\n"
                     "No singular point.\n"
                     "At infinity: two complex points.\n"
                     "In the region: one component (an oval).\n"},
        DescribeCase{"hyperbola", "x y = 1",
                     "A conic: a hyperbola.\n"
                     "In the real projective plane: one component (an oval).\n"
                     "Irreducible over Q.\n"
                     "No singular point.\n"
                     "At infinity: the direction (1, 0) with asymptote y = 0; the direction (0, 1) "
                     "with asymptote x = 0.\n"
                     "In the region: two components (two branches reaching the border).\n"}),
    [](const testing::TestParamInfo<DescribeCase>& info) { return CaseName(info.param.what); });

// Calls `visit` on every value of the document, nested ones too.
void VisitValues(const nlohmann::json& value,
                 const std::function<void(const nlohmann::json&)>& visit) {
  // The value itself comes before its children, so the root is visited too, and a document that is
  // a bare null or an empty array still gives one call.
  visit(value);
  // Arrays and objects are the structured values. The test is what ends the recursion:
  // nlohmann::json lets a loop run over a number or a string as if it held one element, itself, so
  // without it the function would call itself on the same scalar without end.
  if (value.is_structured()) {
    // Looping over an object gives its values and not its keys, so objects and arrays need no
    // separate treatment.
    for (const auto& item : value) VisitValues(item, visit);
  }
}

// Checks single fields of the report for a curve whose figures can be worked out by hand. The
// region is set so that it takes in one of the real flexes and leaves out the others, which tells
// a flag computed for each flex from a constant one.
TEST(Report, CarriesTheStudyWithExactInvariants) {
  testing_vpc::TempWorkDir work;
  // The equation stands before the options here, so no "--" is needed. The region is smaller than
  // the default [-5, 5] x [-5, 5], which would contain both finite flexes.
  const auto result = Plot({"y^2 = x^3 - x", "--report", "--region", "0,2,0,2"});
  // Must hold before the output is parsed: parse throws on text that is not JSON, and that would
  // hide the program's message.
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The document is const, so operator[] can only read and cannot add a missing key. Every key
  // used below has to be present, since reading an absent one from a const object is undefined;
  // where absence is the question, contains is the call to use.
  const nlohmann::json report = nlohmann::json::parse(result.out);
  // With everything brought to the left side the equation is y^2 - x^3 + x = 0, hence -1 for x^3
  // and +1 for y^2 and x. The values are strings, not JSON numbers, so that a rational coefficient
  // can be given exactly.
  EXPECT_EQ(report["coefficients"]["x3"], "-1");
  EXPECT_EQ(report["coefficients"]["y2"], "1");
  EXPECT_EQ(report["coefficients"]["x"], "1");
  // Compared as a parsed object, so the order of the keys and the spacing do not matter, but an
  // additional key would fail. The bounds are strings, as the coefficients are.
  EXPECT_EQ(report["region"],
            nlohmann::json::parse(R"({"x_min": "0", "x_max": "2", "y_min": "0", "y_max": "2"})"));
  // A reference into report, valid as long as report lives.
  const nlohmann::json& study = report["study"];
  // The name of the kind is part of the report's format, and a reader of the JSON may depend on
  // its spelling.
  EXPECT_EQ(study["kind"], "smooth");
  // Counted on the whole curve and not in the region: x^3 - x is at least 0 on [-1, 0], which
  // gives the oval, and from 1 onwards, which gives the odd branch. The region [0, 2] x [0, 2]
  // meets the oval only at the origin.
  EXPECT_EQ(study["real_components"], 2);
  // For y^2 = x^3 + a x + b, j is 1728 * 4a^3 / (4a^3 + 27b^2). With a = -1 and b = 0 the fraction
  // is 1, which leaves 1728.
  EXPECT_EQ(study["invariants"]["j"]["exact"], "1728");
  // The curve is already in Weierstrass form, so a and b are read off its equation: a = -1 here
  // and b = 0 in the next check.
  EXPECT_EQ(study["invariants"]["weierstrass"]["a"]["exact"], "-1");
  EXPECT_EQ(study["invariants"]["weierstrass"]["b"]["exact"], "0");
  // Of the flexes, (1.468, 1.302) lies in [0, 2] x [0, 2]; its mirror image
  // and the one at infinity do not.
  ASSERT_EQ(study["flexes"].size(), 3u);
  // Counts instead of testing a certain index, so the test does not depend on the order in which
  // the flexes are listed.
  int in_region = 0;
  // get<bool>() throws if the flag is of another type, so a string or a number in its place fails
  // the test and is not counted as false.
  for (const auto& flex : study["flexes"]) in_region += flex["in_region"].get<bool>() ? 1 : 0;
  // The sum is 1 + 0 + 0: the mirror image has y = -1.302, below the region, and the third flex
  // has no finite position to lie in it.
  EXPECT_EQ(in_region, 1);
  // A smooth cubic has nine flexes over the complex numbers, and the three listed above are the
  // real ones.
  EXPECT_EQ(study["complex_flexes"], 6);
}

// JSON has no number for infinity or NaN, and nlohmann::json writes such a double as null. A null
// anywhere in the report is thus the sign of a calculation that left the range of double.
TEST(Report, HasNoNullEvenForHugeSlopes) {
  // The first two have a line of slope 1e300, whose square, 1e600, is beyond the largest double,
  // about 1.8e308. The third has lines of slope 1e150 and -1e150. The last has the asymptotic
  // slope -1e100 and meets the x axis at x = 1e-200, whose cube, 1e-600, is below the smallest
  // double.
  for (const char* equation : {"(y - 1e300 x)(x^2 + y^2 + 1)", "y (1e-300 y - x)(x + 1)",
                               "x (y^2 - 1e300 x^2)", "1e300 x^3 + y^3 = 1e-300"}) {
    // Made anew on each pass, so that no run finds files of the one before.
    testing_vpc::TempWorkDir work;
    const auto result = Plot({"--report", "--", equation});
    // Ends the whole test, not only this pass, so the equations after a failing one are not tried.
    // The equation is in the message because the loop gives the passes no names of their own.
    ASSERT_EQ(result.exit_code, 0) << equation << ": " << result.err;
    int nulls = 0;
    // The parsed document is a temporary that lives to the end of this statement, long enough for
    // the whole walk. The lambda takes nulls by reference, since the count has to outlast it.
    VisitValues(nlohmann::json::parse(result.out),
                [&](const nlohmann::json& v) { nulls += v.is_null() ? 1 : 0; });
    // An EXPECT, so the remaining equations still run, and the whole report is printed because the
    // count alone does not tell where the null is.
    EXPECT_EQ(nulls, 0) << equation << ": " << result.out;
  }
}

// Coefficients of 290-digit numerators and denominators, 2300 digits in
// all: past the study's 1000, within the analysis' 24000.
TEST(Report, PastTheStudysBoundKeepsTheFactsOfTheRegion) {
  // Shared by both runs below, which is enough here because no check looks at the files in it.
  testing_vpc::TempWorkDir work;
  // Both numbers have 290 digits: p is all sevens, and q is a 1, then 288 zeros, then a 3, that is
  // 10^289 + 3. They have no common factor, so reducing p/q to lowest terms does not shorten it
  // and the digits really count.
  const std::string p(290, '7'), q = "1" + std::string(288, '0') + "3";
  const std::string c = p + "/" + q;
  // Four coefficients of 580 digits each make 2320. One alone would be within 1000, so it is the
  // sum over the coefficients that passes the bound. As they are all the same number up to sign,
  // the curve is simply x^3 + y^3 = x + 1, and its facts are known despite the long figures.
  const std::string equation = c + " x^3 + " + c + " y^3 - " + c + " x - " + c;
  // The report is expected to succeed without the study: the failure becomes a field of the JSON,
  // and what does not depend on the study is still given.
  const auto report = Plot({"--report", "--", equation});
  ASSERT_EQ(report.exit_code, 0) << report.err;
  const nlohmann::json json = nlohmann::json::parse(report.out);
  // The error says which bound was passed. The same sentence comes back in the message of
  // --describe below, so a change of wording has to be made in both places.
  EXPECT_EQ(json["study_error"], "the coefficients have more than 1000 digits in all");
  // The study is left out altogether, not given as null or as an empty object, so a reader can
  // tell by the key alone whether there is one.
  EXPECT_FALSE(json.contains("study"));
  // x^3 + y^3 = x + 1 has the one asymptotic direction of x + y = 0.
  EXPECT_EQ(json["asymptotic_directions"].size(), 1u);
  // The same equation with the other option: a description consists of the study, so here its
  // failure is the failure of the run.
  const auto described = Plot({"--describe", "--", equation});
  // 1 stands for a request that was understood but could not be carried out, as against the 2
  // expected below for options that contradict each other.
  EXPECT_EQ(described.exit_code, 1);
  EXPECT_EQ(described.err,
            "velmora-plot: the study of the curve failed: the coefficients have more than 1000 "
            "digits in all\n");
  // No part of a description may appear before the failure, so a script that reads standard output
  // gets nothing instead of half a text.
  EXPECT_EQ(described.out, "");
}

// A plain TEST, although the table's fixture has the same name: the table's cases are registered
// under Classics/Describe, so the two suites do not collide, and this one takes no parameter.
TEST(Describe, AndReportTogetherAreRefused) {
  testing_vpc::TempWorkDir work;
  // The equation is a valid one from the table, written there as "cusp_at_infinity", so the
  // refusal can only come from the combination of options.
  const auto both = Plot({"y = x^3", "--describe", "--report"});
  EXPECT_EQ(both.exit_code, 2);
  EXPECT_EQ(both.err,
            "velmora-plot: --report and --describe would both write to standard output; give "
            "one\n");
  // "-o -" sends the picture to standard output, where the description goes as well, and the two
  // could not be told apart. Without -o the same options are accepted, as the table shows.
  const auto piped = Plot({"y = x^3", "--describe", "-o", "-"});
  EXPECT_EQ(piped.exit_code, 2);
  // The message names the two options given, so it differs from the one for --report, and each is
  // checked in full.
  EXPECT_EQ(piped.err, "velmora-plot: --describe and -o - would both write to standard output\n");
}

}  // namespace

}  // namespace velmora::plotter
