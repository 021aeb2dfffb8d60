// SPDX-License-Identifier: GPL-3.0-or-later
// How the DOS file services turn a DOS path into a host path: the drive
// letter, "\" or "/" separators, "." and "..", names checked against what DOS
// can hold and matched without regard to case, and no way out of a mapped
// drive's root through a symbolic link.
#include <cctype>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/dos/dos_host.h"
#include "platform/video/cp437.h"

namespace vpc {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string FoldCase(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return folded;
}

// The host's spelling of a valid DOS name: its code page 437 bytes as UTF-8.
std::string HostSpelling(const std::string& dos_name) { return Cp437ToUtf8(dos_name); }

// The host name in `dir` that matches `name` without regard to case: the
// exact spelling when present, otherwise the first in byte order. Empty when
// nothing matches; `error` is set when the directory cannot be listed.
std::string MatchInDirectory(const fs::path& dir, const std::string& name, uint16_t& error) {
  std::error_code ec;
  fs::directory_iterator entries(dir, ec);
  if (ec) {
    error = ec == std::errc::permission_denied ? dosAccessDenied : dosPathNotFound;
    return {};
  }
  const std::string wanted = FoldCase(name);
  std::string best;
  for (; entries != fs::directory_iterator(); entries.increment(ec)) {
    if (ec) break;
    const std::string host_name = entries->path().filename().string();
    if (host_name == name) return host_name;
    if (FoldCase(host_name) == wanted && (best.empty() || host_name < best)) best = host_name;
  }
  return best;
}

// Whether the real location of `path` (symbolic links followed as far as
// they lead, also a last one that leads nowhere) lies inside `root`, itself a
// real location.
bool LiesInside(const fs::path& path, const fs::path& root) {
  constexpr int kMaxLinks = 40;
  std::error_code ec;
  fs::path target = path;
  for (int links = 0; links < kMaxLinks && fs::is_symlink(target, ec); ++links) {
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) return false;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  const fs::path real = fs::weakly_canonical(target, ec);
  if (ec) return false;
  auto inside = real.begin();
  for (const fs::path& part : root) {
    if (part.empty()) continue;  // a root given with a trailing separator
    if (inside == real.end() || *inside != part) return false;
    ++inside;
  }
  return true;
}

std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names(1);
  for (char c : text) {
    if (IsSeparator(c)) {
      names.emplace_back();
    } else {
      names.back().push_back(c);
    }
  }
  return names;
}

}  // namespace

bool IsValidDosName(const std::string& name) {
  // A name and at most one extension: "." and ".." are no names, and neither
  // is A.B.C or a name of blanks before its extension (" .b25", ".b25").
  const size_t dot = name.find('.');
  if (dot != std::string::npos && name.find('.', dot + 1) != std::string::npos) return false;
  const std::string base = name.substr(0, dot);
  if (base.find_first_not_of(' ') == std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr) return false;
  }
  return true;
}

HostPath ResolveDosPath(const std::string& dos_path) {
  HostPath result;
  std::string rest = dos_path;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (!std::isalpha(static_cast<unsigned char>(rest[0]))) {
      result.error = dosPathNotFound;
      return result;
    }
    result.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    rest.erase(0, 2);
  }
  fs::path root, current;
  if (!DriveDirectories(result.drive, root, current)) {
    result.error = dosPathNotFound;
    return result;
  }

  // The directories below the drive's root that the path walks through.
  std::vector<std::string> walked;
  if (rest.empty() || !IsSeparator(rest.front())) {
    for (const fs::path& part : current.lexically_relative(root)) {
      if (part != ".") walked.push_back(part.string());
    }
  } else {
    rest.erase(0, 1);
  }

  std::vector<std::string> names = SplitNames(rest);
  const std::string last = names.back();
  names.pop_back();
  for (const std::string& name : names) {
    if (name == ".") continue;
    if (name == "..") {
      if (walked.empty()) {
        result.error = dosPathNotFound;
        return result;
      }
      walked.pop_back();
      continue;
    }
    if (!IsValidDosName(name)) {
      result.error = dosPathNotFound;
      return result;
    }
    fs::path dir = root;
    for (const std::string& step : walked) dir /= step;
    uint16_t error = dosOk;
    const std::string host_name = MatchInDirectory(dir, HostSpelling(name), error);
    std::error_code ec;
    if (error == dosOk && (host_name.empty() || !fs::is_directory(dir / host_name, ec))) {
      error = dosPathNotFound;
    }
    if (error != dosOk) {
      result.error = error;
      return result;
    }
    walked.push_back(host_name);
  }

  result.dir = root;
  for (const std::string& step : walked) result.dir /= step;
  std::error_code ec;
  if (!IsValidDosName(last) || !fs::is_directory(result.dir, ec)) {
    result.error = dosPathNotFound;
    return result;
  }
  uint16_t error = dosOk;
  const std::string host_name = MatchInDirectory(result.dir, HostSpelling(last), error);
  if (error != dosOk) {
    result.error = error;
    return result;
  }
  result.exists = !host_name.empty();
  result.name = result.exists ? host_name : HostSpelling(last);

  // A symbolic link inside a mapped drive must not lead out of it.
  if (root != root.root_path()) {
    const fs::path real_root = fs::weakly_canonical(root, ec);
    if (ec || !LiesInside(result.dir, real_root) ||
        (result.exists && !LiesInside(result.dir / result.name, real_root))) {
      result.error = dosPathNotFound;
    }
  }
  return result;
}

}  // namespace vpc
