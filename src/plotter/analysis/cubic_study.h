// SPDX-License-Identifier: GPL-3.0-or-later
// The study of a plane cubic as a whole, in the projective plane: what kind
// of curve it is (its factors over Q and over R, smooth or singular and
// how), its singular points with their tangents, its invariants, its real
// inflection points with their tangents, and its points at infinity with
// the asymptote or the parabolic branch at each. Every decision is exact
// (plane_form.h, cubic_invariants.h); only the coordinates reported are
// rounded to doubles.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "plotter/analysis/cubic_invariants.h"
#include "plotter/analysis/curve_facts.h"
#include "plotter/analysis/curve_topology.h"
#include "plotter/analysis/exact_cubic.h"

namespace velmora::plotter {

// a x + b y + c = 0, scaled so that the first nonzero of a, b is 1; the
// line at infinity is a = b = 0, c = 1.
struct StudyLine {
  double a = 0, b = 0, c = 0;
};

// A real point: (x, y) in the plane, or at infinity the direction (x, y) of
// its lines, a unit vector with x > 0 or (0, 1).
struct StudyPoint {
  double x = 0, y = 0;
  bool at_infinity = false;
  // The degree over Q of the number field of its coordinates (1: rational).
  int field_degree = 1;
  // In the closed region (never at infinity).
  bool in_region = false;
  // For a point of the plane, the minimal polynomials over Q of x and of y
  // ("3*x^4-6*x^2-1"); empty for coefficients of more than 200 digits in
  // all.
  std::string x_polynomial, y_polynomial;
};

// node (two real tangents), isolated (two complex conjugate tangents), cusp,
// tacnode (a line and a conic tangent to it), triple.
struct StudySingularPoint {
  StudyPoint point;
  std::string kind;
  // For a triple point: "three real lines", "one real line and two complex
  // lines", "a double line and a line", "a triple line".
  std::string triple_kind;
  // Its real tangent lines, each once.
  std::vector<StudyLine> tangents;
};

struct StudyFlex {
  StudyPoint point;
  StudyLine tangent;
};

// A real point of the curve at infinity: the asymptotes (its real tangent
// lines other than the line at infinity) and whether a branch touches the
// line at infinity there (a parabolic branch, in the point's direction).
struct StudyInfinity {
  StudyPoint point;
  bool singular = false;
  std::vector<StudyLine> asymptotes;
  bool parabolic = false;
};

// A factor over Q, with its multiplicity, as text in x and y.
struct StudyFactor {
  std::string text;
  int degree = 0;
  int multiplicity = 1;
};

struct CubicStudy {
  // The degree of the equation (0 for a nonzero constant).
  int degree = 0;
  // One of: smooth, nodal, acnodal, cuspidal, conic_and_line,
  // three_lines, three_concurrent_lines, double_line_and_line,
  // triple_line (cubics); ellipse, parabola, hyperbola, empty_conic,
  // two_lines, two_complex_lines, double_line (conics); line; no_points.
  std::string kind;
  std::vector<StudyFactor> rational_factors;
  bool irreducible_over_q = false;
  // The real lines of a curve made of lines (each once; a double line once).
  std::vector<StudyLine> real_lines;
  // How many of the lines are real and how many complex, over C.
  int complex_lines = 0;
  // The connected components of the real points in the projective plane,
  // and the kind of each: "odd branch", "oval", "odd branch with a node",
  // "odd branch with a cusp", "isolated point", "line", "lines" (lines
  // meeting, with the conic they meet when there is one: "line and
  // conic"). A smooth cubic has 1 (an odd branch) or 2 (and an oval).
  int real_components = 0;
  std::vector<std::string> component_kinds;
  // The conic of a conic, or of a line and a conic: ellipse, parabola,
  // hyperbola, empty, two_lines, two_complex_lines; and how the line meets
  // it: secant, tangent or missing.
  std::string conic_type, line_meets_conic;

  bool has_invariants = false;
  CubicInvariants invariants;

  std::vector<StudySingularPoint> singular_points;
  int complex_singular_points = 0;
  // A line of singular points: the double or triple line.
  bool has_singular_line = false;
  StudyLine singular_line;
  int singular_line_multiplicity = 0;

  std::vector<StudyFlex> flexes;
  int complex_flexes = 0;
  // The line through the three real flexes of a smooth cubic.
  bool has_flex_line = false;
  StudyLine flex_line;

  std::vector<StudyInfinity> at_infinity;
  int complex_points_at_infinity = 0;

  // The curve in the region: its exact graph and the connected pieces of it
  // there; without them (has_region_topology false), the reason.
  bool has_region_topology = false;
  RegionTopology region_topology;
  std::string region_topology_error;

  // For a smooth cubic: (X, Y, Z) = M (u, v, w) takes it to its Weierstrass
  // form v^2 w = u^3 + A u w^2 + B w^3 (the invariants' A, B) through its
  // first real flex; M to about 1e-12 relative.
  bool has_weierstrass_change = false;
  std::array<std::array<double, 3>, 3> weierstrass_change{};
};

// Studies the curve cubic = 0 (its singular points and flexes flagged when
// in the region). False, with the reason, for the zero polynomial, for
// coefficients of more than 1000 digits in all, or when the algebra fails.
[[nodiscard]] bool StudyCubic(const ExactCubic& cubic, const ExactRegion& region, CubicStudy& study,
                              std::string& error);

}  // namespace velmora::plotter
