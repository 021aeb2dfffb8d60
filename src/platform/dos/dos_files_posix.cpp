// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS file operations on a POSIX host: directory search, whole-file
// create or replace through the one whole-file writer (whole_host_file.h),
// appending a line with one write, reading the first record, and the file
// lock (flock). Host errors become DOS error numbers. The operations that
// change files hold the drive's storage around their work (drive_storage.h).
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/dos/dos_host.h"
#include "platform/dos/drive_storage.h"
#include "platform/dos/whole_host_file.h"

namespace {

namespace fs = std::filesystem;

uint16_t DosErrorOf(int host_errno, uint16_t io_error) {
  switch (host_errno) {
    case ENOENT:
      return dosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return dosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return dosAccessDenied;
    case EMFILE:
    case ENFILE:
      return dosTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return dosDiskFull;
    case EIO:
      return io_error;
    default:
      return dosGeneralFailure;
  }
}

// How many of `wanted` bytes the drive's disk still takes; uses them up.
size_t BytesTheDiskTakes(vpc::DiskFaults& faults, size_t wanted) {
  if (faults.free_bytes < 0) return wanted;
  const size_t taken = std::min(wanted, static_cast<size_t>(faults.free_bytes));
  faults.free_bytes -= static_cast<int64_t>(taken);
  return taken;
}

// Writes all `size_bytes` bytes, or as many as the disk takes; dosOk only
// when every byte reached the file. A disk fault's signal arrives when half
// of them are written.
uint16_t WriteAll(int fd, const char* data, size_t size_bytes, vpc::DiskFaults& faults) {
  const size_t allowed = BytesTheDiskTakes(faults, size_bytes);
  const size_t signal_at = faults.signal_during_write != 0 ? allowed / 2 : allowed;
  size_t done = 0;
  while (done < allowed) {
    const size_t part_end = done < signal_at ? signal_at : allowed;
    const ssize_t written = write(fd, data + done, part_end - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return DosErrorOf(errno, dosWriteFault);
    }
    done += static_cast<size_t>(written);
    if (done == signal_at && faults.signal_during_write != 0) raise(faults.signal_during_write);
  }
  return allowed == size_bytes ? dosOk : dosDiskFull;
}

// Whether the host entry carries DOS's read-only attribute (no owner write
// permission). DOS refuses to replace or append to such a file; the
// temporary file and rename would replace it anyway, so it is checked here.
bool IsReadOnly(const struct stat& entry) { return (entry.st_mode & S_IWUSR) == 0; }

bool IsReadOnlyFile(const fs::path& target) {
  struct stat entry;
  return stat(target.c_str(), &entry) == 0 && IsReadOnly(entry);
}

// Whether `target` (its links followed) is an ordinary file.
bool IsRegularFile(const fs::path& target) {
  struct stat entry;
  return stat(target.c_str(), &entry) == 0 && S_ISREG(entry.st_mode);
}

// Opens an existing ordinary file; -1 with errno EACCES for a directory, a
// device or a pipe, which is never opened for long enough to wait on it.
int OpenOrdinaryFile(const fs::path& target, int flags) {
  const int fd = open(target.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENXIO ? (errno = EACCES, -1) : -1;
  struct stat entry;
  if (fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  // Reads and writes of the file itself wait as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

uint16_t FindFirst(const std::string& path, uint8_t attr, SearchRec& found) {
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (host.error != dosOk) return host.error;
  if (!host.exists) return dosFileNotFound;
  struct stat entry;
  if (stat((host.dir / host.name).c_str(), &entry) != 0) return DosErrorOf(errno, dosReadFault);
  const bool is_directory = S_ISDIR(entry.st_mode);
  if (is_directory ? (attr & Directory) == 0 : !S_ISREG(entry.st_mode)) return dosFileNotFound;
  found.Attr = is_directory ? Directory : Archive;
  if (IsReadOnly(entry)) found.Attr |= ReadOnly;
  found.Size = static_cast<uint32_t>(std::min<off_t>(entry.st_size, UINT32_MAX));
  found.Name = host.name;
  return dosOk;
}

namespace {

uint16_t WriteWholeFile(const std::string& path, const void* data, size_t size_bytes,
                        vpc::Placing placing) {
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (host.error != dosOk) return host.error;
  if (placing == vpc::Placing::kOnlyIfFree && host.exists) return dosFileExists;
  vpc::DiskFaults& faults = vpc::FaultsOfDrive(host.drive);
  if (faults.write_protected) return dosAccessDenied;
  const fs::path target = host.dir / host.name;
  // Only an ordinary file is replaced: a directory, a device or a pipe of
  // that name is left alone.
  if (host.exists && !IsRegularFile(target)) return dosAccessDenied;
  if (host.exists && IsReadOnlyFile(target)) return dosAccessDenied;

  // The temporary file's leading dot keeps its name out of what DOS could name.
  uint16_t write_error = dosOk;
  const int failure = vpc::WriteThroughTemporary(target.string(), placing, [&](int fd) {
    write_error = WriteAll(fd, static_cast<const char*>(data), size_bytes, faults);
    return write_error == dosOk ? 0 : EIO;
  });
  if (write_error != dosOk) return write_error;
  if (failure == EEXIST && placing == vpc::Placing::kOnlyIfFree) return dosFileExists;
  return failure == 0 ? dosOk : DosErrorOf(failure, dosWriteFault);
}

// Runs the operation that changes files of the drive of `path` with the
// drive's storage held; a change that cannot be kept fails the operation.
template <class Operation>
uint16_t WithDriveHeld(const std::string& path, const Operation& operation) {
  const uint16_t held = vpc::HoldDriveStorage(path);
  if (held != dosOk) return held;
  const uint16_t error = operation();
  const uint16_t kept = vpc::ReleaseDriveStorage();
  return error != dosOk ? error : kept;
}

}  // namespace

uint16_t CreateFile(const std::string& path, const void* data, size_t size_bytes) {
  return WithDriveHeld(
      path, [&] { return WriteWholeFile(path, data, size_bytes, vpc::Placing::kReplace); });
}

uint16_t CreateNewTextFile(const std::string& path, const std::string& line) {
  const std::string text = line + kDosLineEnd;
  return WithDriveHeld(path, [&] {
    return WriteWholeFile(path, text.data(), text.size(), vpc::Placing::kOnlyIfFree);
  });
}

uint16_t CreateTextFile(const std::string& path, const std::string& line) {
  const std::string text = line + kDosLineEnd;
  return CreateFile(path, text.data(), text.size());
}

namespace {

uint16_t AppendLine(const std::string& path, const std::string& line) {
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (host.error != dosOk) return host.error;
  if (!host.exists) return dosFileNotFound;
  vpc::DiskFaults& faults = vpc::FaultsOfDrive(host.drive);
  if (faults.write_protected) return dosAccessDenied;
  if (IsReadOnlyFile(host.dir / host.name)) return dosAccessDenied;
  const int fd = OpenOrdinaryFile(host.dir / host.name, O_WRONLY | O_APPEND);
  if (fd < 0) return DosErrorOf(errno, dosWriteFault);
  struct stat before;
  if (fstat(fd, &before) != 0) {
    const uint16_t error = DosErrorOf(errno, dosWriteFault);
    close(fd);
    return error;
  }

  const std::string text = line + kDosLineEnd;
  const size_t allowed = BytesTheDiskTakes(faults, text.size());
  ssize_t written = 0;
  do {
    written = allowed == 0 ? 0 : write(fd, text.data(), allowed);
  } while (written < 0 && errno == EINTR);
  uint16_t error = dosOk;
  if (written < 0) {
    error = DosErrorOf(errno, dosWriteFault);
  } else if (static_cast<size_t>(written) != text.size()) {
    error = dosDiskFull;
  }
  if (error == dosOk && fsync(fd) != 0) error = DosErrorOf(errno, dosWriteFault);
  // A line that did not reach the file whole is taken out again.
  if (error != dosOk && ftruncate(fd, before.st_size) != 0) error = dosWriteFault;
  if (close(fd) != 0 && error == dosOk) error = DosErrorOf(errno, dosWriteFault);
  return error;
}

}  // namespace

uint16_t AppendToTextFile(const std::string& path, const std::string& line) {
  return WithDriveHeld(path, [&] { return AppendLine(path, line); });
}

uint16_t ReadFirstRecord(const std::string& path, void* record, size_t record_bytes) {
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (host.error != dosOk) return host.error;
  if (!host.exists) return dosFileNotFound;
  if (vpc::FaultsOfDrive(host.drive).read_fault) return dosReadFault;
  const int fd = OpenOrdinaryFile(host.dir / host.name, O_RDONLY);
  if (fd < 0) return DosErrorOf(errno, dosReadFault);
  char* into = static_cast<char*>(record);
  size_t done = 0;
  uint16_t error = dosOk;
  while (done < record_bytes) {
    const ssize_t got = read(fd, into + done, record_bytes - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = DosErrorOf(errno, dosReadFault);
      break;
    }
    if (got == 0) {
      error = dosHandleEof;
      break;
    }
    done += static_cast<size_t>(got);
  }
  close(fd);
  return error;
}

namespace {

uint16_t LockNamedFile(const std::string& path, FileLock& lock) {
  lock = FileLock{};
  // Each round locks the file that has the name now; a round that finds the
  // name on another file once the lock is had (replaced or removed while it
  // waited) tries again.
  constexpr int kRounds = 1000;
  for (int round = 0; round < kRounds; ++round) {
    const vpc::HostPath host = vpc::ResolveDosPath(path);
    if (host.error != dosOk) return host.error;
    const fs::path target = host.dir / host.name;
    if (!host.exists && vpc::FaultsOfDrive(host.drive).write_protected) return dosAccessDenied;
    const int fd = host.exists
                       ? OpenOrdinaryFile(target, O_RDONLY)
                       : open(target.c_str(), O_RDONLY | O_CLOEXEC | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST || errno == ENOENT) continue;
      return DosErrorOf(errno, dosGeneralFailure);
    }
    int locked = 0;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
      const uint16_t error = DosErrorOf(errno, dosGeneralFailure);
      close(fd);
      return error;
    }
    struct stat held, named;
    if (fstat(fd, &held) == 0 && stat(target.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      lock = FileLock{fd, !host.exists, target.string()};
      return dosOk;
    }
    close(fd);
  }
  return dosGeneralFailure;
}

}  // namespace

// The drive's storage stays held from the lock to the unlock, so that what
// is read under the lock is what the storage keeps.
uint16_t LockFile(const std::string& path, FileLock& lock) {
  const uint16_t held = vpc::HoldDriveStorage(path);
  if (held != dosOk) return held;
  const uint16_t error = LockNamedFile(path, lock);
  if (error != dosOk) vpc::ReleaseDriveStorage();
  return error;
}

void UnlockFile(FileLock& lock) {
  if (lock.handle < 0) return;
  struct stat held, named;
  if (lock.created && fstat(lock.handle, &held) == 0 && held.st_size == 0 &&
      stat(lock.host_path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
      held.st_ino == named.st_ino) {
    unlink(lock.host_path.c_str());
  }
  close(lock.handle);
  lock = FileLock{};
  vpc::ReleaseDriveStorage();
}
