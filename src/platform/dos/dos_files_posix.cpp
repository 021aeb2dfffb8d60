// The DOS file operations on a POSIX host: directory search, whole-file
// create or replace through a temporary file and rename, appending a line with
// one write, and reading the first record. Host errors become DOS error numbers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/dos/dos_host.h"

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
// when every byte reached the file.
uint16_t WriteAll(int fd, const char* data, size_t size_bytes, vpc::DiskFaults& faults) {
  const size_t allowed = BytesTheDiskTakes(faults, size_bytes);
  size_t done = 0;
  while (done < allowed) {
    const ssize_t written = write(fd, data + done, allowed - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return DosErrorOf(errno, dosWriteFault);
    }
    done += static_cast<size_t>(written);
  }
  return allowed == size_bytes ? dosOk : dosDiskFull;
}

// The permissions a new file gets: the old file's, or the usual ones.
mode_t NewFileMode(const fs::path& target) {
  struct stat old_file;
  if (stat(target.c_str(), &old_file) == 0) return old_file.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Whether the host entry carries DOS's read-only attribute (no owner write
// permission). DOS refuses to replace or append to such a file; the
// temporary file and rename would replace it anyway, so it is checked here.
bool IsReadOnly(const struct stat& entry) { return (entry.st_mode & S_IWUSR) == 0; }

bool IsReadOnlyFile(const fs::path& target) {
  struct stat entry;
  return stat(target.c_str(), &entry) == 0 && IsReadOnly(entry);
}

// Makes the rename durable. The new file is already in place when this runs,
// so a failure here is not reported: the save itself has succeeded.
void FlushDirectory(const fs::path& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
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

uint16_t CreateFile(const std::string& path, const void* data, size_t size_bytes) {
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (host.error != dosOk) return host.error;
  vpc::DiskFaults& faults = vpc::FaultsOfDrive(host.drive);
  if (faults.write_protected) return dosAccessDenied;
  const fs::path target = host.dir / host.name;
  std::error_code ec;
  if (host.exists && fs::is_directory(target, ec)) return dosAccessDenied;
  if (host.exists && IsReadOnlyFile(target)) return dosAccessDenied;

  // The leading dot keeps the temporary name out of what DOS could name.
  std::string temp_name = (host.dir / ".velmora-XXXXXX").string();
  const int fd = mkstemp(temp_name.data());
  if (fd < 0) return DosErrorOf(errno, dosWriteFault);
  uint16_t error = dosOk;
  if (fchmod(fd, NewFileMode(target)) != 0) error = DosErrorOf(errno, dosWriteFault);
  if (error == dosOk) error = WriteAll(fd, static_cast<const char*>(data), size_bytes, faults);
  if (error == dosOk && fsync(fd) != 0) error = DosErrorOf(errno, dosWriteFault);
  if (close(fd) != 0 && error == dosOk) error = DosErrorOf(errno, dosWriteFault);
  if (error == dosOk && rename(temp_name.c_str(), target.c_str()) != 0) {
    error = DosErrorOf(errno, dosWriteFault);
  }
  if (error != dosOk) {
    unlink(temp_name.c_str());
    return error;
  }
  FlushDirectory(host.dir);
  return dosOk;
}

uint16_t CreateTextFile(const std::string& path, const std::string& line) {
  const std::string text = line + kDosLineEnd;
  return CreateFile(path, text.data(), text.size());
}

uint16_t AppendToTextFile(const std::string& path, const std::string& line) {
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (host.error != dosOk) return host.error;
  if (!host.exists) return dosFileNotFound;
  vpc::DiskFaults& faults = vpc::FaultsOfDrive(host.drive);
  if (faults.write_protected) return dosAccessDenied;
  if (IsReadOnlyFile(host.dir / host.name)) return dosAccessDenied;
  const int fd = open((host.dir / host.name).c_str(), O_WRONLY | O_APPEND);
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

uint16_t ReadFirstRecord(const std::string& path, void* record, size_t record_bytes) {
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (host.error != dosOk) return host.error;
  if (!host.exists) return dosFileNotFound;
  if (vpc::FaultsOfDrive(host.drive).read_fault) return dosReadFault;
  const int fd = open((host.dir / host.name).c_str(), O_RDONLY);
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
