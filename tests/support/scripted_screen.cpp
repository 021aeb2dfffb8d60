// Helpers for driving text screens through the headless machine.
#include "support/scripted_screen.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/machine.h"

namespace screen_test {

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
const std::string kSnapMark = "{snap}";

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// UTF-8 to code points and back (the dumps hold box characters and accents).
std::u32string Decode(const std::string& text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    points.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return points;
}

std::string Encode(const std::u32string& points) {
  std::string text;
  for (const char32_t point : points) {
    if (point < 0x80) {
      text += static_cast<char>(point);
    } else if (point < 0x800) {
      text += static_cast<char>(0xC0 | (point >> 6));
      text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (point >> 12));
      text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (point & 0x3F));
    }
  }
  return text;
}

std::vector<std::string> DumpLines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

ScriptedRun RunScripted(const std::string& keys, const std::function<void()>& program) {
  static int run_number = 0;
  const auto directory = std::filesystem::temp_directory_path() /
                         ("velmora-screen-test-" + std::to_string(getpid()) + "-" +
                          std::to_string(++run_number));
  std::filesystem::create_directories(directory);

  std::string script;
  std::vector<std::filesystem::path> snapshot_paths;
  for (std::size_t pos = 0; pos < keys.size();) {
    if (keys.compare(pos, kSnapMark.size(), kSnapMark) == 0) {
      snapshot_paths.push_back(directory / ("snap" + std::to_string(snapshot_paths.size()) + ".txt"));
      script += "{text:" + snapshot_paths.back().string() + "}";
      pos += kSnapMark.size();
    } else {
      script += keys[pos++];
    }
  }

  vpc::MachineConfig config;
  config.headless = true;
  config.key_script = script;
  ScriptedRun run;
  run.exit_code = vpc::RunMachine(config, program);
  run.final_dump = vpc::TextDump();
  for (const auto& path : snapshot_paths) run.snapshots.push_back(ReadWholeFile(path));
  std::filesystem::remove_all(directory);
  return run;
}

std::vector<std::string> DumpRows(const std::string& dump) {
  std::vector<std::string> rows = DumpLines(dump);
  rows.resize(kRows);
  return rows;
}

std::string DumpRow(const std::string& dump, int row) { return DumpRows(dump).at(row - 1); }

std::string DumpCursor(const std::string& dump) {
  const std::vector<std::string> lines = DumpLines(dump);
  return lines.size() > kRows ? lines[kRows] : std::string();
}

std::string RowOf(const std::vector<Piece>& pieces) {
  std::u32string row(kColumns, U' ');
  for (const auto& [column, text] : pieces) {
    const std::u32string points = Decode(text);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::size_t index = static_cast<std::size_t>(column - 1) + i;
      if (index < row.size()) row[index] = points[i];
    }
  }
  return Encode(row);
}

std::string BlankRow() { return std::string(kColumns, ' '); }

}  // namespace screen_test
