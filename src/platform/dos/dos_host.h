// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the DOS file services: the drive table and how a DOS path becomes
// a host path. Used by the DOS file operations, by the machine that owns the
// drive table, and by their tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/dos/dos.h"

namespace vpc {

// The drives: the letters mapped to host directories besides C:, the host
// directory that is C:'s current directory, and the faults given to drives.
struct DriveTable {
  std::map<char, std::filesystem::path> mapped;
  std::filesystem::path start_dir;
  std::map<char, DiskFaults> faults;
};

// The drive table of the running machine, which owns it (machine.cpp).
DriveTable& Drives();

// Where a DOS path leads on the host.
struct HostPath {
  uint16_t error = dosOk;     // dosOk, or why the path leads nowhere
  char drive = 'C';           // upper-case drive letter
  std::filesystem::path dir;  // existing host directory that holds the named entry
  std::string name;           // the entry's host name: as found, or as given when absent
  bool exists = false;        // whether `dir` holds an entry matching the name
};

// The host directories of a drive's root and of its current directory;
// false when the drive does not exist.
[[nodiscard]] bool DriveDirectories(char drive, std::filesystem::path& root,
                                    std::filesystem::path& current);

// Resolves `dos_path` through the drive table. On dosOk, `dir` exists and
// `name` is a valid DOS name (its entry may be absent), and the real
// locations of `dir` and of the entry lie inside the drive's root.
HostPath ResolveDosPath(const std::string& dos_path);

// Whether DOS could hold `name` as one file or directory name.
bool IsValidDosName(const std::string& name);

// The faults now given to the drive.
DiskFaults& FaultsOfDrive(char drive);

}  // namespace vpc
