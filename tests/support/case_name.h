// SPDX-License-Identifier: GPL-3.0-or-later
// Readable names for the rows of value-parameterised tests.
#pragma once

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// `text` with every character that a test name cannot hold turned into "_".
inline std::string CaseName(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text.empty() ? "_" : text;
}

// Names a row by its `what` field.
struct NameByWhat {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return CaseName(info.param.what);
  }
};

// `text` in quotes, cut to its first `limit` characters (and its length
// given) when longer, so that a row's printout stays one short line.
inline std::string Quoted(const std::string& text, std::size_t limit = 60) {
  if (text.size() <= limit) return '"' + text + '"';
  return '"' + text.substr(0, limit) + "\"... (" + std::to_string(text.size()) + " characters)";
}

// Writes `items` as ["a", "b"], each item quoted and cut as by Quoted.
template <typename Text>
void PrintQuotedList(const std::vector<Text>& items, std::ostream* out) {
  *out << '[';
  for (std::size_t i = 0; i < items.size(); ++i) *out << (i ? ", " : "") << Quoted(items[i]);
  *out << ']';
}
