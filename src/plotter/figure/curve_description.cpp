// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences of --describe, from the study of the curve
// (plotter/analysis/cubic_study.h).
#include "plotter/figure/curve_description.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace velmora::plotter {

namespace {

// Adding 0.0 turns a negative zero into a plain zero, so a computed -0.0 prints as "0" and not
// "-0"; other values are unchanged by it. "%.12g" drops trailing zeros, so 0.5 stays "0.5", and
// its longest output fits well within the 40 characters.
std::string Number(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", x + 0.0);
  return text;
}

// last_glue stands only before the final part and glue between the earlier ones: with " and ",
// three parts read "a, b and c" and two read "a and b". One part comes back alone, and an empty
// list gives an empty string. Callers that want the same separator throughout must pass it twice.
std::string Joined(const std::vector<std::string>& parts, const std::string& last_glue,
                   const std::string& glue = ", ") {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? last_glue : glue;
    text += parts[i];
  }
  return text;
}

// Only n == 1 takes the singular, so zero reads "no components". Numbers from 0 to 9 are spelled
// out; anything else, a negative count included, falls to digits, which also keeps the index
// inside kWords.
std::string Count(int n, const char* one, const char* many) {
  static const char* const kWords[] = {"no",   "one", "two",   "three", "four",
                                       "five", "six", "seven", "eight", "nine"};
  const std::string number = n >= 0 && n <= 9 ? kWords[n] : std::to_string(n);
  return number + " " + (n == 1 ? one : many);
}

// ASCII letters only: the lower-case codes lie 32 above the capitals. Text that starts with a
// digit, as Count gives from 10 on, is left as it is.
std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// The phrase carries its own article, so callers must not add one. A type without a phrase of its
// own is used word for word after "a", or after "an" for "ellipse" alone; a new type name that
// starts with a vowel needs its own case.
std::string ConicWords(const std::string& type) {
  if (type == "empty") return "a conic with no real point";
  if (type == "two_lines") return "two real lines";
  if (type == "two_complex_lines") return "two complex conjugate lines meeting in a real point";
  if (type == "double_line") return "a double line";
  return std::string(type == "ellipse" ? "an " : "a ") + type;
}

// The ending for the two kinds made of three lines. No complex line means all are real, whatever
// the length of real_lines; otherwise a single real line implies a complex conjugate pair, and any
// other combination adds nothing.
std::string KindSentence(const CubicStudy& s) {
  const std::string lines = s.complex_lines == 0       ? ": all three real"
                            : s.real_lines.size() == 1 ? ": one real and two complex conjugate"
                                                       : "";
  if (s.kind == "no_points") return "A nonzero constant: no point satisfies it.";
  if (s.kind == "line") return "A line.";
  // Every curve of degree 2 returns here, before the kinds below are compared, so a "double_line"
  // of degree 2 reads "A conic: a double line." The kind "empty_conic" is renamed to the "empty"
  // that ConicWords knows.
  if (s.degree == 2)
    return "A conic: " + ConicWords(s.kind == "empty_conic" ? "empty" : s.kind) + ".";
  if (s.kind == "smooth") {
    return s.real_components == 2
               ? "A smooth cubic with two real components (an odd branch and an oval)."
               : "A smooth cubic with one real component (an odd branch).";
  }
  if (s.kind == "nodal") return "An irreducible cubic with a node (a crunode).";
  if (s.kind == "acnodal") return "An irreducible cubic with an isolated point (an acnode).";
  if (s.kind == "cuspidal") return "An irreducible cubic with a cusp.";
  if (s.kind == "conic_and_line") {
    // Only "secant" and "tangent" are compared; any other value reads as a line that misses the
    // conic.
    const std::string& m = s.line_meets_conic;
    return "A line and " + ConicWords(s.conic_type) + ": the line " +
           (m == "secant"    ? "cuts the conic in two points."
            : m == "tangent" ? "is tangent to the conic (a tacnode)."
                             : "misses the conic (they meet in two complex points).");
  }
  if (s.kind == "three_lines") return "Three lines in general position (a triangle)" + lines + ".";
  if (s.kind == "three_concurrent_lines") return "Three lines through one point" + lines + ".";
  if (s.kind == "double_line_and_line") return "A double line and a line.";
  if (s.kind == "triple_line") return "A triple line.";
  if (s.kind == "double_line") return "A double line.";
  return "A curve.";
}

std::string ComponentSentence(const CubicStudy& s) {
  // KindSentence already tells the components of a smooth cubic, and a constant has none to tell,
  // so both are left out here.
  if (s.kind == "smooth" || s.degree < 1) return "";
  if (s.component_kinds.empty()) return "No real point in the projective plane.";
  std::vector<std::string> kinds;
  for (const std::string& kind : s.component_kinds) {
    // Only the initials o and i are tested, enough for "an oval" and "an isolated point"; a new
    // kind with another vowel in front would need adding. The kinds "lines" and "line and conic"
    // name several curves joined in one component, so they take "the" and still count as one.
    const bool vowel = kind[0] == 'o' || kind[0] == 'i';
    kinds.push_back(kind == "lines"            ? "the lines"
                    : kind == "line and conic" ? "the line and the conic"
                                               : (vowel ? "an " : "a ") + kind);
  }
  return "In the real projective plane: " +
         Count(static_cast<int>(kinds.size()), "component", "components") + " (" +
         Joined(kinds, " and ") + ").";
}

// The pieces of the curve in the region, those of one kind counted
// together, the kinds in the order of their first piece.
std::string RegionSentence(const CubicStudy& s) {
  if (!s.has_region_topology) return "In the region: no graph (" + s.region_topology_error + ").";
  const std::vector<TopologyComponent>& pieces = s.region_topology.components;
  if (pieces.empty()) return "In the region: no point of the curve.";
  std::vector<std::pair<std::string, int>> counted;
  for (const TopologyComponent& c : pieces) {
    // A linear search in a vector keeps the kinds in the order they first appear, where a map
    // would sort them by name. Pieces oval, branch, oval become (oval, 2), (branch, 1), told as
    // "three components (two ovals and a branch reaching the border)".
    const auto same = std::find_if(counted.begin(), counted.end(),
                                   [&](const auto& kind) { return kind.first == c.kind; });
    if (same == counted.end()) {
      counted.emplace_back(c.kind, 1);
    } else {
      ++same->second;
    }
  }
  // Each kind in words, one and many.
  static const char* const kWords[][3] = {
      {"oval", "an oval", "ovals"},
      {"closed curve", "a closed curve", "closed curves"},
      {"isolated point", "an isolated point", "isolated points"},
      {"point on the border", "a point on the border", "points on the border"},
      {"line", "a line", "lines"},
      {"branch", "a branch reaching the border", "branches reaching the border"}};
  std::vector<std::string> kinds;
  // The total in the sentence comes from pieces, the words in brackets from this table, so a new
  // kind of piece needs a row in kWords to be named as well as counted.
  for (const auto& [kind, n] : counted) {
    for (const auto& words : kWords) {
      if (kind != words[0]) continue;
      // Count is reached only with n of 2 or more, so the plural can fill both of its word
      // arguments.
      kinds.push_back(n == 1 ? std::string(words[1]) : Count(n, words[2], words[2]));
    }
  }
  return "In the region: " + Count(static_cast<int>(pieces.size()), "component", "components") +
         " (" + Joined(kinds, " and ") + ").";
}

std::string FactorSentence(const CubicStudy& s) {
  if (s.irreducible_over_q) return "Irreducible over Q.";
  std::vector<std::string> parts;
  for (const StudyFactor& f : s.rational_factors) {
    // The brackets keep a factor of several terms together under its exponent: x twice and y once
    // give "(x)^2 (y)". An exponent of 1 is not written.
    std::string part = "(" + f.text + ")";
    if (f.multiplicity > 1) part += "^" + std::to_string(f.multiplicity);
    parts.push_back(part);
  }
  return "Over Q it factors as " + Joined(parts, " ", " ") + ".";
}

std::string LinesSentence(const CubicStudy& s) {
  // For the kind "line" the curve is itself the line, so a list of the lines it contains would add
  // nothing.
  if (s.real_lines.empty() || s.kind == "line") return "";
  std::vector<std::string> parts;
  for (const StudyLine& l : s.real_lines) parts.push_back(LineText(l));
  return "Its real lines: " + Joined(parts, " and ") + ".";
}

// " + 3x", " - 1/2", "" for 0; " - x" for a coefficient -1 of x; a fraction
// or a product of variables stands apart: " - 27/4 w^3".
std::string Term(const Fraction& c, const char* variable) {
  if (fmpq_is_zero(c.p)) return "";
  // The sign is written apart, with spaces round it, so the digits must come from the absolute
  // value; otherwise -3 would read " - -3x".
  Fraction size;
  fmpq_abs(size.p, c.p);
  // A coefficient of 1 may vanish only when a variable follows: 1 with "x" gives " + x", but 1
  // with an empty variable must still give " + 1".
  const bool unit = fmpq_is_one(size.p) && *variable != 0;
  const std::string number = unit ? "" : RationalText(size);
  // "27/4 w^3" and "2 u w^2", but "2x".
  const bool apart = !unit && *variable != 0 &&
                     (number.find('/') != std::string::npos ||
                      std::string(variable).find(' ') != std::string::npos);
  return std::string(fmpq_sgn(c.p) < 0 ? " - " : " + ") + number + (apart ? " " : "") + variable;
}

std::string InvariantSentence(const CubicStudy& s) {
  if (!s.has_invariants) return "";
  const CubicInvariants& v = s.invariants;
  std::string text = "Invariants: S = " + RationalText(v.s) + ", T = " + RationalText(v.t) +
                     ", discriminant " + RationalText(v.discriminant);
  // The j-invariant has the discriminant in its denominator and exists only for a smooth cubic, so
  // a singular one stops here and its j and Weierstrass coefficients are never read.
  if (!v.smooth) return text + " (singular).";
  // Term supplies the signs and drops zeros, so the "x^3" before it needs no trailing space or
  // sign: a = -1, b = 0 gives "y^2 = x^3 - x".
  text += ", j = " + RationalText(v.j) + "; Weierstrass form y^2 = x^3" +
          Term(v.weierstrass_a, "x") + Term(v.weierstrass_b, "");
  return text + ".";
}

std::string ChangeSentence(const CubicStudy& s) {
  if (!s.has_weierstrass_change) return "";
  std::vector<std::string> rows;
  for (const auto& row : s.weierstrass_change) {
    rows.push_back("[" + Number(row[0]) + ", " + Number(row[1]) + ", " + Number(row[2]) + "]");
  }
  // The first flex is taken without a test, so has_weierstrass_change may be set only when flexes
  // is not empty and the matrix was built from its first entry.
  return "Through the flex " + PointText(s.flexes.front().point) +
         ", the change (X, Y, Z) = M (u, v, w) with x = X/Z, y = Y/Z and M = [" +
         Joined(rows, ", ") + "] takes it to its Weierstrass form v^2 w = u^3" +
         Term(s.invariants.weierstrass_a, "u w^2") + Term(s.invariants.weierstrass_b, "w^3") + ".";
}

std::string TangentWords(const std::vector<StudyLine>& tangents) {
  if (tangents.empty()) return "no real tangent";
  std::vector<std::string> parts;
  for (const StudyLine& l : tangents) parts.push_back(LineText(l));
  return (tangents.size() == 1 ? "tangent " : "tangents ") + Joined(parts, " and ");
}

std::string SingularSentence(const CubicStudy& s) {
  std::vector<std::string> parts;
  if (s.has_singular_line) {
    // Any multiplicity but 3 reads as "double".
    parts.push_back("every point of the " +
                    std::string(s.singular_line_multiplicity == 3 ? "triple" : "double") +
                    " line " + LineText(s.singular_line));
  }
  for (const StudySingularPoint& p : s.singular_points) {
    // The general phrase is made first and then replaced for a triple point, whose own kind goes
    // in brackets.
    std::string kind = p.kind == "isolated" ? "an isolated point" : "a " + p.kind;
    if (p.kind == "triple") kind = "a triple point (" + p.triple_kind + ")";
    // PointText already begins with "at infinity" for such a point, so "at " is added only to
    // finite ones. An isolated point gets fixed words for its tangents, and its tangents list is
    // not read.
    parts.push_back(
        kind + " " + (p.point.at_infinity ? "" : "at ") + PointText(p.point) + ", " +
        (p.kind == "isolated" ? "with two complex tangents" : TangentWords(p.tangents)));
  }
  if (s.complex_singular_points > 0) {
    parts.push_back(
        Count(s.complex_singular_points, "complex singular point", "complex singular points"));
  }
  // Below degree 2 the sentence is dropped, as the absence of singular points says nothing about a
  // line or a constant.
  if (parts.empty()) return s.degree >= 2 ? "No singular point." : "";
  // Semicolons separate the parts because coordinates and tangents already contain commas.
  return "Singular: " + Joined(parts, "; ", "; ") + ".";
}

std::string FlexSentence(const CubicStudy& s) {
  if (s.flexes.empty() && s.complex_flexes == 0) return "";
  std::vector<std::string> parts;
  for (const StudyFlex& f : s.flexes) {
    parts.push_back(PointText(f.point) + " with tangent " + LineText(f.tangent));
  }
  // The real flexes are counted even when there are none, as long as complex ones exist: the
  // sentence then opens with "No real flexes" and gives the complex count in brackets.
  std::string text =
      Capitalised(Count(static_cast<int>(s.flexes.size()), "real flex", "real flexes"));
  if (!parts.empty()) text += ": " + Joined(parts, "; ", "; ");
  if (s.complex_flexes > 0) {
    text += " (and " + Count(s.complex_flexes, "complex flex", "complex flexes") + ")";
  }
  if (s.has_flex_line) {
    // With a and b both zero LineText itself answers "the line at infinity"; other lines come back
    // as a bare equation and need "the line" in front.
    const bool infinity = s.flex_line.a == 0 && s.flex_line.b == 0;
    text += "; the real flexes lie on " +
            (infinity ? LineText(s.flex_line) : "the line " + LineText(s.flex_line));
  }
  return text + ".";
}

std::string InfinitySentence(const CubicStudy& s) {
  std::vector<std::string> parts;
  for (const StudyInfinity& at : s.at_infinity) {
    std::string part = "the direction (" + Number(at.point.x) + ", " + Number(at.point.y) + ")";
    if (at.singular) part += " (a singular point)";
    std::vector<std::string> branches;
    std::vector<std::string> asymptotes;
    for (const StudyLine& l : at.asymptotes) asymptotes.push_back(LineText(l));
    // Asymptotes and a parabolic branch can occur in the same direction, so both are collected and
    // joined: "the direction (1, 0) with asymptote y = 2 and a parabolic branch". With neither,
    // the direction stands alone.
    if (!asymptotes.empty()) {
      branches.push_back((asymptotes.size() == 1 ? "asymptote " : "asymptotes ") +
                         Joined(asymptotes, " and "));
    }
    if (at.parabolic) branches.push_back("a parabolic branch");
    if (!branches.empty()) part += " with " + Joined(branches, " and ");
    parts.push_back(part);
  }
  if (s.complex_points_at_infinity > 0) {
    parts.push_back(Count(s.complex_points_at_infinity, "complex point", "complex points"));
  }
  if (parts.empty()) return s.degree >= 1 ? "No real point at infinity." : "";
  return "At infinity: " + Joined(parts, "; ", "; ") + ".";
}

}  // namespace

std::string RationalText(const Fraction& value) {
  // Given a null buffer, FLINT allocates the string itself. It is copied into result before being
  // released, and the release must go through flint_free to match FLINT's allocator.
  char* text = fmpq_get_str(nullptr, 10, value.p);
  std::string result(text);
  flint_free(text);
  return result;
}

std::string LineText(const StudyLine& l) {
  // The line is a x + b y + c = 0. The order of the tests keeps every division below off a zero:
  // both zero first, then b, then a.
  if (l.a == 0 && l.b == 0) return "the line at infinity";
  if (l.b == 0) return "x = " + Number(-l.c / l.a);
  if (l.a == 0) return "y = " + Number(-l.c / l.b);
  // Solved for y: (a, b, c) = (2, -1, -1) has slope 2 and offset -1 and reads "y = 2x - 1". Slopes
  // 1 and -1 leave only the sign, and the offset is printed by its absolute value since its sign
  // is already in the text.
  const double slope = -l.a / l.b, offset = -l.c / l.b;
  std::string text = "y = " + (slope == 1 ? "" : slope == -1 ? "-" : Number(slope)) + "x";
  if (offset != 0) text += (offset < 0 ? " - " : " + ") + Number(std::abs(offset));
  return text;
}

std::string PointText(const StudyPoint& p) {
  // At infinity x and y hold a direction, not a position, and must not be read as coordinates.
  if (p.at_infinity)
    return "at infinity in the direction (" + Number(p.x) + ", " + Number(p.y) + ")";
  return "(" + Number(p.x) + ", " + Number(p.y) + ")";
}

std::string CurveDescription(const CubicStudy& s) {
  std::string text;
  // The list fixes the order of the text. Sentences that do not apply come back empty and are
  // skipped, so no blank line appears. FactorSentence and RegionSentence do not look at the degree
  // themselves, hence the tests here that keep them from a constant.
  for (const std::string& sentence :
       {KindSentence(s), ComponentSentence(s), s.degree > 0 ? FactorSentence(s) : std::string(),
        LinesSentence(s), InvariantSentence(s), SingularSentence(s), FlexSentence(s),
        ChangeSentence(s), InfinitySentence(s), s.degree > 0 ? RegionSentence(s) : std::string()}) {
    if (!sentence.empty()) text += sentence + "\n";
  }
  return text;
}

}  // namespace velmora::plotter
