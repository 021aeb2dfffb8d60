// SPDX-License-Identifier: GPL-3.0-or-later
// The cutting of texts to the length of the field they are assigned to.
// Shared by the files of src/program/output.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::program {

// `text` cut to a field of `max_chars` characters.
inline std::string Cut(const std::string& text, size_t max_chars) {
  return text.substr(0, max_chars);
}

}  // namespace velmora::program
