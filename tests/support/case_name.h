// SPDX-License-Identifier: GPL-3.0-or-later
// Readable names for the rows of value-parameterised tests.
#pragma once

#include <gtest/gtest.h>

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

// `text` as a test name that keeps different texts apart: letters and digits
// as they are, a blank or "+" as "_", any other byte as "x" and its two hex
// digits ("Ctrl+-" is Ctrl_x2D, "Ctrl+[" is Ctrl_x5B).
inline std::string DistinctCaseName(const std::string& text) {
  constexpr const char* kHexDigits = "0123456789ABCDEF";
  std::string name;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte)) {
      name += c;
    } else if (c == ' ' || c == '+') {
      name += '_';
    } else {
      name += {'x', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
    }
  }
  return name.empty() ? "_" : name;
}

// Names a row by how GoogleTest prints it (its operator<< or PrintTo), for
// rows whose printout is short and tells them apart.
struct NameByPrintout {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return DistinctCaseName(testing::PrintToString(info.param));
  }
};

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
