// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for text screens: running a procedure on the headless machine
// with a key script, text dumps taken along the way, and expected rows built
// from (column, text) pieces.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace screen_test {

struct ScriptedRun {
  int exit_code = 0;
  // vpc::TextDump() once the run is over.
  std::string final_dump;
  // One dump for every {snap} of the key script, taken when the program next
  // asked for a key after it.
  std::vector<std::string> snapshots;
};

// Runs program headless with the key script, on a machine whose adapter is
// `adapter`; "{snap}" in keys stands for a text dump at that point.
ScriptedRun RunScripted(const std::string& keys, const std::function<void()>& program,
                        vpc::Adapter adapter = vpc::Adapter::Vga);

// Row 1 to 25 of a text dump: 80 characters in UTF-8.
std::string DumpRow(const std::string& dump, int row);
// The cursor line of a dump, for example "cursor 1 25 visible".
std::string DumpCursor(const std::string& dump);
// The 25 screen rows of a dump.
std::vector<std::string> DumpRows(const std::string& dump);

// A text piece placed at a column (UTF-8 text, counted in characters).
using Piece = std::pair<int, std::string>;
// An 80-character row of blanks with the pieces written over it in order.
std::string RowOf(const std::vector<Piece>& pieces);
// An empty 80-character row.
std::string BlankRow();

}  // namespace screen_test
