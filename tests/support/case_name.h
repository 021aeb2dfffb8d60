// SPDX-License-Identifier: GPL-3.0-or-later
// Readable names for the rows of value-parameterised tests.
#pragma once

#include <cctype>
#include <string>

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
