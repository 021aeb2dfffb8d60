// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON report, built with nlohmann-json's ordered objects so that the
// keys keep the order in which a reader meets them.
#include "plotter/figure/curve_report.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "plotter/figure/curve_description.h"

namespace velmora::plotter {

namespace {

using nlohmann::ordered_json;

// The names of the coefficients in the order of CubicEquation.
constexpr const char* kCoefficientNames[kCoefficientCount] = {"x3", "xy2", "x2y", "y3", "x2",
                                                              "xy", "y2",  "x",   "y",  "1"};

// An exact rational as {"value": nearest double, "exact": "p/q"}.
ordered_json RationalJson(const Fraction& f) {
  // The JSON library reads a braced list as an object when each element is a pair that starts with
  // a string, and as an array otherwise; the builders below rely on this. The exact value is a
  // string because a JSON number cannot hold a fraction such as 1/3.
  return {{"value", Rounded12(fmpq_get_d(f.p))}, {"exact", RationalText(f)}};
}

ordered_json LineJson(const StudyLine& l) {
  return {{"a", Rounded12(l.a)}, {"b", Rounded12(l.b)}, {"c", Rounded12(l.c)}};
}

ordered_json LinesJson(const std::vector<StudyLine>& lines) {
  // A default ordered_json is null, so starting from array() is what makes an empty list come out
  // as [] and not null. The other lists here start the same way.
  ordered_json list = ordered_json::array();
  for (const StudyLine& l : lines) list.push_back(LineJson(l));
  return list;
}

ordered_json PointJson(const StudyPoint& p) {
  // A point at infinity has a direction in place of x and y, carries no minimal polynomials and is
  // never in the region. Readers must test "at_infinity" before they look for the coordinates.
  if (p.at_infinity) {
    return {{"at_infinity", true},
            {"direction", {Rounded12(p.x), Rounded12(p.y)}},
            {"field_degree", p.field_degree},
            {"in_region", false}};
  }
  return {{"at_infinity", false},
          {"x", Rounded12(p.x)},
          {"y", Rounded12(p.y)},
          {"field_degree", p.field_degree},
          {"x_minimal_polynomial", p.x_polynomial},
          {"y_minimal_polynomial", p.y_polynomial},
          {"in_region", p.in_region}};
}

// The curve in the region: its pieces, and its graph with the vertices
// and edges numbered from 0 as the pieces name them.
ordered_json RegionJson(const RegionTopology& t) {
  // Arcs and components refer to vertices by position, so this loop must keep the graph's order
  // and leave none out; the same holds for the edges below.
  ordered_json vertices = ordered_json::array();
  for (const GraphVertex& v : t.graph.vertices) {
    vertices.push_back({{"x", Rounded12(v.x)},
                        {"y", Rounded12(v.y)},
                        {"kind", VertexKind(v)},
                        {"on_border", v.on_border},
                        {"vertical_line", v.vertical_line}});
  }
  ordered_json edges = ordered_json::array();
  for (const GraphArc& a : t.graph.arcs) {
    edges.push_back({{"from", a.left},
                     {"to", a.right},
                     {"inside", {Rounded12(a.inside_x), Rounded12(a.inside_y)}}});
  }
  ordered_json lines = ordered_json::array();
  for (const double x : t.graph.vertical_lines) lines.push_back(Rounded12(x));
  ordered_json components = ordered_json::array();
  for (const TopologyComponent& c : t.components) {
    // These are lists of indices into the graph's arrays, not copies of the vertices and edges;
    // arcs are called "edges" in the report.
    components.push_back({{"kind", c.kind},
                          {"vertices", c.vertices},
                          {"edges", c.arcs},
                          {"vertical_lines", c.vertical_lines}});
  }
  return {{"components", components},
          {"graph", {{"vertices", vertices}, {"edges", edges}, {"vertical_lines", lines}}}};
}

ordered_json StudyJson(const CubicStudy& s) {
  // Keys come out in the order of these assignments, so moving a line changes the report's layout.
  // Facts guarded by a flag are left out entirely when the flag is off, not written as null.
  ordered_json study;
  study["degree"] = s.degree;
  study["kind"] = s.kind;
  study["irreducible_over_q"] = s.irreducible_over_q;
  ordered_json factors = ordered_json::array();
  for (const StudyFactor& f : s.rational_factors) {
    factors.push_back({{"factor", f.text}, {"degree", f.degree}, {"multiplicity", f.multiplicity}});
  }
  study["rational_factors"] = factors;
  study["real_lines"] = LinesJson(s.real_lines);
  study["complex_lines"] = s.complex_lines;
  study["real_components"] = s.real_components;
  study["component_kinds"] = s.component_kinds;
  study["conic_type"] = s.conic_type;
  study["line_meets_conic"] = s.line_meets_conic;
  if (s.has_invariants) {
    const CubicInvariants& v = s.invariants;
    ordered_json invariants = {{"S", RationalJson(v.s)},
                               {"T", RationalJson(v.t)},
                               {"discriminant", RationalJson(v.discriminant)}};
    // For a singular cubic j is undefined, so neither it nor the Weierstrass coefficients are
    // written; InvariantSentence follows the same condition.
    if (v.smooth) {
      invariants["j"] = RationalJson(v.j);
      invariants["weierstrass"] = {{"a", RationalJson(v.weierstrass_a)},
                                   {"b", RationalJson(v.weierstrass_b)}};
    }
    study["invariants"] = invariants;
  }
  ordered_json singular = ordered_json::array();
  for (const StudySingularPoint& p : s.singular_points) {
    // The entry starts as the point's own object and gains its further keys after it, so the
    // coordinates or direction come first. Flexes are built the same way.
    ordered_json entry = PointJson(p.point);
    entry["kind"] = p.kind;
    if (!p.triple_kind.empty()) entry["triple_kind"] = p.triple_kind;
    entry["tangents"] = LinesJson(p.tangents);
    singular.push_back(entry);
  }
  study["singular_points"] = singular;
  study["complex_singular_points"] = s.complex_singular_points;
  if (s.has_singular_line) {
    study["singular_line"] = LineJson(s.singular_line);
    study["singular_line_multiplicity"] = s.singular_line_multiplicity;
  }
  ordered_json flexes = ordered_json::array();
  for (const StudyFlex& f : s.flexes) {
    ordered_json entry = PointJson(f.point);
    entry["tangent"] = LineJson(f.tangent);
    flexes.push_back(entry);
  }
  study["flexes"] = flexes;
  study["complex_flexes"] = s.complex_flexes;
  if (s.has_flex_line) study["flex_line"] = LineJson(s.flex_line);
  if (s.has_weierstrass_change) {
    ordered_json rows = ordered_json::array();
    for (const auto& row : s.weierstrass_change) {
      // One inner array for each row of M, in the convention (X, Y, Z) = M (u, v, w): the first
      // row gives X.
      rows.push_back({Rounded12(row[0]), Rounded12(row[1]), Rounded12(row[2])});
    }
    study["weierstrass_change"] = rows;
  }
  ordered_json infinity = ordered_json::array();
  for (const StudyInfinity& at : s.at_infinity) {
    infinity.push_back({{"direction", {Rounded12(at.point.x), Rounded12(at.point.y)}},
                        {"field_degree", at.point.field_degree},
                        {"singular", at.singular},
                        {"asymptotes", LinesJson(at.asymptotes)},
                        {"parabolic", at.parabolic}});
  }
  study["at_infinity"] = infinity;
  study["complex_points_at_infinity"] = s.complex_points_at_infinity;
  if (s.has_region_topology) {
    // One entry for each piece, repeats included, so the size of the list is the number of
    // components: two ovals and a branch give 3 and three names, where the text of --describe
    // groups the ovals.
    ordered_json kinds = ordered_json::array();
    for (const TopologyComponent& c : s.region_topology.components) kinds.push_back(c.kind);
    study["region_components"] = kinds.size();
    study["region_component_kinds"] = kinds;
    study["region_topology"] = RegionJson(s.region_topology);
  } else {
    // Readers find either the three region keys or this one, never both.
    study["region_error"] = s.region_topology_error;
  }
  return study;
}

}  // namespace

double Rounded12(double x) {
  // JSON has no infinity and the library would write null for it, so the largest double of the
  // same sign stands in.
  if (std::isinf(x)) return x > 0 ? DBL_MAX : -DBL_MAX;
  char text[32];
  // Rounding goes through decimal text, so the result is the double nearest to a 12-digit decimal
  // and is written back in short form: 0.1 + 0.2 becomes 0.3. Adding 0.0 after the conversion
  // turns -0 into 0.
  std::snprintf(text, sizeof text, "%.12g", x);
  const double rounded = std::strtod(text, nullptr) + 0.0;
  // 12 digits of the largest doubles round past the range.
  if (std::isinf(rounded)) return x > 0 ? DBL_MAX : -DBL_MAX;
  return rounded;
}

std::string CurveReport(const ExactCubic& cubic, const CurveFacts& facts, const ExactRegion& region,
                        const CubicStudy* study, const std::string& study_error) {
  ordered_json report;
  ordered_json equation = ordered_json::array();
  // These are rounded doubles in a plain array, told apart by position alone; the "coefficients"
  // object further down gives the same ten values exactly, by name.
  for (const Fraction& c : cubic.coefficients) equation.push_back(Rounded12(NearestDouble(c)));
  report["equation"] = equation;

  ordered_json points = ordered_json::array();
  for (const SingularPoint& p : facts.singular_points) {
    points.push_back(
        {{"x", Rounded12(p.x)}, {"y", Rounded12(p.y)}, {"type", SingularKindName(p.kind)}});
  }
  report["singular_points"] = points;

  ordered_json lines = ordered_json::array();
  for (const SingularLine& l : facts.singular_lines) {
    lines.push_back({{"a", Rounded12(l.a)}, {"b", Rounded12(l.b)}, {"c", Rounded12(l.c)}});
  }
  report["singular_lines"] = lines;

  // Both axes share one body: each key is paired with a pointer to its list, so the lists are not
  // copied.
  for (const auto& [key, critical] :
       {std::pair{"critical_x", &facts.critical_x}, std::pair{"critical_y", &facts.critical_y}}) {
    ordered_json values = ordered_json::array();
    for (const CriticalLine& line : *critical) values.push_back(Rounded12(line.value));
    report[key] = values;
  }

  ordered_json directions = ordered_json::array();
  for (const auto& d : facts.asymptotic_directions) {
    directions.push_back({Rounded12(d[0]), Rounded12(d[1])});
  }
  report["asymptotic_directions"] = directions;

  ordered_json coefficients;
  // The k-th name labels the k-th coefficient, so kCoefficientNames must change together with the
  // order of CubicEquation. The object starts as null and becomes an object at the first key.
  for (int k = 0; k < kCoefficientCount; ++k) {
    coefficients[kCoefficientNames[k]] = RationalText(cubic.coefficients[k]);
  }
  report["coefficients"] = coefficients;
  // The bounds are exact strings, not rounded numbers, so the region can be read back without
  // loss.
  report["region"] = {{"x_min", RationalText(region.x_min)},
                      {"x_max", RationalText(region.x_max)},
                      {"y_min", RationalText(region.y_min)},
                      {"y_max", RationalText(region.y_max)}};
  // Exactly one of "study" and "study_error" is written. study_error is read only when the pointer
  // is null, and the pointer is not kept after the call.
  if (study != nullptr) {
    report["study"] = StudyJson(*study);
  } else {
    report["study_error"] = study_error;
  }
  // dump() without an indent writes no line breaks, and line breaks inside strings are escaped, so
  // the newline added here is the only one and a report is exactly one line.
  return report.dump() + "\n";
}

}  // namespace velmora::plotter
