// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON report, built with nlohmann-json's ordered objects so that the
// keys keep the order in which a reader meets them.
#include "plotter/figure/curve_report.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

double Rounded12(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", x);
  return std::strtod(text, nullptr) + 0.0;
}

std::string CurveReport(const ExactCubic& cubic, const CurveFacts& facts) {
  using nlohmann::ordered_json;
  ordered_json report;
  ordered_json equation = ordered_json::array();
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
  return report.dump() + "\n";
}
