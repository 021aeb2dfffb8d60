// SPDX-License-Identifier: GPL-3.0-or-later
// The drive table of the DOS file services: C: on the host's root with the
// start directory as its current directory, the --drive mappings, and the
// disk faults that tests give to drives. The machine's power-on sets it up
// through ResetDos.
#include <cctype>

#include "platform/dos/dos_host.h"

namespace vpc {
namespace {

char UpperDrive(char drive) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
}

// The absolute form of a host directory; as given when the current
// directory that a relative one leans on cannot be found.
std::filesystem::path Absolute(const std::string& host_dir) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(host_dir, error);
  return error ? std::filesystem::path(host_dir) : absolute;
}

}  // namespace

void ResetDos(const std::map<char, std::string>& mapped, const std::string& start_dir) {
  DriveTable& table = Drives();
  table.mapped.clear();
  for (const auto& [letter, host_dir] : mapped)
    table.mapped[UpperDrive(letter)] = Absolute(host_dir);
  table.start_dir = Absolute(start_dir);
  table.faults.clear();
}

void SetDiskFaults(char drive, const DiskFaults& faults) {
  Drives().faults[UpperDrive(drive)] = faults;
}

DiskFaults& FaultsOfDrive(char drive) { return Drives().faults[UpperDrive(drive)]; }

bool DriveDirectories(char drive, std::filesystem::path& root, std::filesystem::path& current) {
  const DriveTable& table = Drives();
  const auto mapping = table.mapped.find(UpperDrive(drive));
  if (mapping != table.mapped.end()) {
    root = mapping->second;
    current = mapping->second;
    return true;
  }
  if (UpperDrive(drive) != 'C') return false;
  root = table.start_dir.root_path();
  current = table.start_dir;
  return true;
}

}  // namespace vpc
