// The drive table of the DOS file services: C: on the host's root with the
// start directory as its current directory, the --drive mappings, and the
// disk faults that tests give to drives. Reset with the machine.
#include <cctype>
#include <map>

#include "platform/dos/dos_host.h"
#include "platform/machine.h"

namespace vpc {
namespace {

struct DriveTable {
  std::map<char, std::filesystem::path> mapped;
  std::filesystem::path start_dir = std::filesystem::current_path();
  std::map<char, DiskFaults> faults;
};

DriveTable& Drives() {
  static DriveTable table;
  return table;
}

char UpperDrive(char drive) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
}

// A run starts with the machine's --drive mappings and the directory the
// program was started in.
void ResetForRun() { ResetDos(Config().drives, std::filesystem::current_path().string()); }

const ResetHook kDosReset(&ResetForRun);

}  // namespace

void ResetDos(const std::map<char, std::string>& mapped, const std::string& start_dir) {
  DriveTable& table = Drives();
  table.mapped.clear();
  for (const auto& [letter, host_dir] : mapped) {
    table.mapped[UpperDrive(letter)] = std::filesystem::absolute(host_dir);
  }
  table.start_dir = std::filesystem::absolute(start_dir);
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
