// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz harness: velmora's command line on any bytes, split into arguments at
// each 0 byte. Parsing never throws, and a refused command line says why. It runs in a directory of
// its own holding a key script file "keys" and a directory "dir"; an argument with a "/" is left
// out, so that
// --keys-file and --drive reach only those and never a device or a pipe that
// would block.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_arguments.h"
#include "platform/options.h"

namespace {

struct WorkDir {
  WorkDir() {
    char pattern[] = "/tmp/velmora-fuzz-options-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    path = pattern;
    std::filesystem::create_directory(path / "dir");
    if (std::FILE* keys = std::fopen((path / "keys").c_str(), "w")) {
      std::fputs("x{Enter}{Alt+1}", keys);
      std::fclose(keys);
    }
  }
  ~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static WorkDir work;
  const std::vector<std::string> args = ArgumentsOf(data, size);
  for (const std::string& arg : args)
    if (arg.find('/') != std::string::npos) return 0;
  // Parsed inside the work directory; libFuzzer itself reads and writes
  // paths relative to the directory it was started in.
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(work.path);
  const vpc::CommandLine line = vpc::ParseCommandLine(args);
  std::filesystem::current_path(started);
  if (line.action == vpc::CommandLine::Action::kError && line.error.empty()) std::abort();
  if (line.action != vpc::CommandLine::Action::kError && !line.error.empty()) std::abort();
  return 0;
}
