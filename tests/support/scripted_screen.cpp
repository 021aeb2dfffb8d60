// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for driving text screens through the headless machine.
#include "support/scripted_screen.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/display/screen_files.h"
#include "platform/machine.h"
#include "platform/video/cp437.h"
#include "support/headless_run.h"

namespace screen_test {

namespace {

// Runs a program headless from a key string and cuts the resulting text dumps into rows a test can
// compare. RunScripted turns each snapshot mark into a dump-to-file entry of the key script, and
// reads those files back once the machine has stopped. The dump readers share one layout: the
// first 25 lines are the screen, the line after them is the cursor. RowOf builds expected rows in
// the same 80-column form.
constexpr int kColumns = 80;
constexpr int kRows = 25;
const std::string kSnapMark = "{snap}";

std::vector<std::string> DumpLines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

ScriptedRun RunScripted(const std::string& keys, const std::function<void()>& program,
                        vpc::Adapter adapter) {
  // With the process id, the counter gives each run its own directory, also when test processes
  // run side by side.
  static int run_number = 0;
  const auto directory =
      std::filesystem::temp_directory_path() /
      ("velmora-screen-test-" + std::to_string(getpid()) + "-" + std::to_string(++run_number));
  std::filesystem::create_directories(directory);

  std::string script;
  std::vector<std::filesystem::path> snapshot_paths;
  // "a{snap}b" becomes "a{text:<directory>/snap0.txt}b"; other braced entries pass through
  // character by character.
  for (std::size_t pos = 0; pos < keys.size();) {
    if (keys.compare(pos, kSnapMark.size(), kSnapMark) == 0) {
      snapshot_paths.push_back(directory /
                               ("snap" + std::to_string(snapshot_paths.size()) + ".txt"));
      script += "{text:" + snapshot_paths.back().string() + "}";
      pos += kSnapMark.size();
    } else {
      script += keys[pos++];
    }
  }

  vpc::MachineConfig config;
  config.headless = true;
  config.key_script = script;
  config.adapter = adapter;
  ScriptedRun run;
  run.exit_code = vpc::RunMachine(config, program);
  run.final_dump = vpc::TextDump();
  // Must come before remove_all, which deletes these files.
  for (const auto& path : snapshot_paths)
    run.snapshots.push_back(testing_vpc::ReadTextFile(path.string()));
  std::filesystem::remove_all(directory);
  return run;
}

std::vector<std::string> DumpRows(const std::string& dump) {
  std::vector<std::string> rows = DumpLines(dump);
  // Drops the cursor line and pads a short dump with empty rows, so there are always 25.
  rows.resize(kRows);
  return rows;
}

// A row outside 1 to 25 makes at() throw.
std::string DumpRow(const std::string& dump, int row) { return DumpRows(dump).at(row - 1); }

std::string DumpCursor(const std::string& dump) {
  const std::vector<std::string> lines = DumpLines(dump);
  return lines.size() > kRows ? lines[kRows] : std::string();
}

std::string RowOf(const std::vector<Piece>& pieces) {
  std::u32string row(kColumns, U' ');
  for (const auto& [column, text] : pieces) {
    std::size_t index = static_cast<std::size_t>(column - 1);
    for (std::size_t pos = 0; pos < text.size() && index < row.size(); ++index) {
      // Decoding has to move pos itself on success, as the loop steps it only after a failure;
      // text past column 80 is cut off.
      const auto point = vpc::DecodeUtf8(text, pos);
      // A malformed byte shows as U+FFFD, so the comparison fails visibly.
      if (!point) ++pos;
      row[index] = point.value_or(U'\uFFFD');
    }
  }
  std::string utf8;
  for (const char32_t point : row) vpc::AppendUtf8(point, utf8);
  return utf8;
}

std::string BlankRow() { return std::string(kColumns, ' '); }

}  // namespace screen_test
