// The row unit of the save dialogue's bands and the cutting of texts to the
// length of the field they are assigned to. Shared by the files of src/output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graph.h"

// TH: the height of "A" in the current text style; the save dialogue's bands
// and messages sit at multiples of it.
inline int32_t TH() { return TextHeight("A"); }

// `text` cut to a field of `max_chars` characters.
inline std::string Cut(const std::string& text, size_t max_chars) {
  return text.substr(0, max_chars);
}
