// SPDX-License-Identifier: GPL-3.0-or-later
// Drive storage in a web page: the page keeps its drive folder in the
// browser's storage, shared by the page's tabs, and does the work in its
// hooks Module.holdDrive(folder) and Module.releaseDrive(), which answer
// with a promise of 0 (done), 1 (the drive could not be had), 2 (the storage
// is full) or 3 (the storage refused the files). A page without the hooks
// keeps nothing. Leans on emscripten (EM_ASYNC_JS, Asyncify) and the drive
// table, which says which host folder a DOS path's drive is.
#include <emscripten.h>

#include <filesystem>

#include "platform/dos/dos_host.h"
#include "platform/dos/drive_storage.h"

// The JavaScript halves are laid out as JavaScript, which clang-format would not keep.
// clang-format off

EM_ASYNC_JS(int, velmora_drive_hold, (const char* folder), {
  if (!Module.holdDrive) return 0;
  return await Module.holdDrive(UTF8ToString(folder));
});

EM_ASYNC_JS(int, velmora_drive_release, (), {
  if (!Module.releaseDrive) return 0;
  return await Module.releaseDrive();
});

// clang-format on

namespace vpc {
namespace {

// The page's answers, in the order its hooks number them.
uint16_t DosErrorOfAnswer(int answer) {
  switch (answer) {
    case 0:
      return dosOk;
    case 1:
      return dosAccessDenied;
    case 2:
      return dosDiskFull;
    default:
      return dosWriteFault;
  }
}

}  // namespace

uint16_t HoldDriveStorage(const std::string& dos_path) {
  // The folder of the drive's current directory, which is where a drive of
  // the page keeps its files; a path naming no drive holds none of them.
  std::filesystem::path root, current;
  const std::string folder =
      DriveDirectories(ResolveDosPath(dos_path).drive, root, current) ? current.string() : "";
  return DosErrorOfAnswer(velmora_drive_hold(folder.c_str()));
}

uint16_t ReleaseDriveStorage() { return DosErrorOfAnswer(velmora_drive_release()); }

}  // namespace vpc
