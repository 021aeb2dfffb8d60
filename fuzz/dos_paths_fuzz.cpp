// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz harness: DOS paths on any bytes, resolved against a small directory
// tree with drive A: mapped onto one of its directories, which holds a link
// that leads out of it. No path of drive A: may lead outside A:'s root, and
// the directory search finds nothing where the path leads nowhere.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/dos_host.h"

namespace {

namespace fs = std::filesystem;

struct Tree {
  fs::path root;
  fs::path drive_a;
  Tree() {
    char pattern[] = "/tmp/velmora-fuzz-dos-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    root = pattern;
    drive_a = root / "a";
    fs::create_directories(drive_a / "PICS" / "deep");
    fs::create_directories(root / "outside");
    fs::create_directory_symlink("../outside", drive_a / "out");
    fs::create_directory_symlink("PICS", drive_a / "in");
    fs::create_symlink("../outside/x.fil", drive_a / "x.fil");
    for (const fs::path& file : {drive_a / "PICS" / "old.b25", drive_a / "disegni.fil",
                                 root / "cwd.fil", root / "outside" / "x.fil"})
      std::fclose(std::fopen(file.c_str(), "w"));
    vpc::ResetDos({{'A', drive_a.string()}}, root.string());
  }
  ~Tree() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

// Whether `path`, its links followed (a last one that leads nowhere too),
// lies inside `root`.
bool Inside(fs::path path, const fs::path& root) {
  std::error_code ec;
  for (int links = 0; links < 40 && fs::is_symlink(path, ec); ++links) {
    const fs::path link = fs::read_symlink(path, ec);
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  const fs::path real = fs::weakly_canonical(path, ec);
  const std::string prefix = root.string() + "/";
  return !ec && (real == root || real.string().starts_with(prefix));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Tree tree;
  const std::string path(reinterpret_cast<const char*>(data), size);
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  SearchRec found;
  const uint16_t search = FindFirst(path, AnyFile, found);
  if (host.error != dosOk) {
    if (search == dosOk) std::abort();
    return 0;
  }
  if (host.drive == 'A') {
    const fs::path real_root = fs::canonical(tree.drive_a);
    if (!Inside(host.dir, real_root)) std::abort();
    if (host.exists && !Inside(host.dir / host.name, real_root)) std::abort();
  }
  return 0;
}
