// SPDX-License-Identifier: GPL-3.0-or-later
// Drive storage on a POSIX host: the host's folders are the disk, which
// every program shares and which keeps each write as it happens, so a hold
// has nothing to bring up to date or to keep.
#include "platform/dos/dos.h"
#include "platform/dos/drive_storage.h"

namespace vpc {

uint16_t HoldDriveStorage(const std::string&) { return dosOk; }

uint16_t ReleaseDriveStorage() { return dosOk; }

}  // namespace vpc
