// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line harnesses' reading of their input: the bytes split at
// each NUL into arguments, as a program's argv holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> ArgumentsOf(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(char(data[i]));
    }
  }
  return args;
}
