// SPDX-License-Identifier: GPL-3.0-or-later
// Where a drive's files are kept beyond the host's file system. On a POSIX
// host the folder is the disk itself and both calls do nothing. In a web
// page the folder lives in memory and is kept in the browser's storage,
// which other tabs of the page share: a hold makes the folder this tab's
// alone among the tabs and brings it up to date from the storage first, and
// its end keeps what changed. The DOS file operations that change files hold
// the drive around their work; LockFile holds it until UnlockFile.
#pragma once

#include <cstdint>
#include <string>

namespace vpc {

// Holds the drive that `dos_path` names (nested holds are counted). dosOk,
// or dosAccessDenied when the drive could not be had (another tab kept it
// too long); then no hold is taken.
uint16_t HoldDriveStorage(const std::string& dos_path);

// Ends the latest hold and keeps the files that changed since the last
// keeping. dosOk; dosDiskFull when the storage has no room for them, or
// dosWriteFault when it refuses them otherwise: then the folder is put back
// as the storage keeps it, so that nothing unkept seems saved.
uint16_t ReleaseDriveStorage();

}  // namespace vpc
