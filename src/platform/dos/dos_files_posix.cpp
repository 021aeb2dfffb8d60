// The DOS file operations on a POSIX host: directory search, whole-file
// create or replace through a temporary file and rename (removed again when
// a signal ends the program during the write, and left-over ones of earlier
// runs cleared away), appending a line with one write, reading the first
// record, and the file lock (flock). Host errors become DOS error numbers.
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

// The signals that end a program at the user's request.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr size_t kEndingSignalCount = std::size(kEndingSignals);

// The one temporary file being written, for the signal handler: its path,
// and whether it is set. Written only with the ending signals blocked.
char temporary_path[PATH_MAX];
volatile sig_atomic_t temporary_in_flight = 0;
// What the ending signals did before the temporary file was created.
struct sigaction previous_actions[kEndingSignalCount];

// An ending signal while the temporary file exists. When the signal will end
// the program (its action was the default one), the temporary file is
// removed first and the signal then does what it did before; a program that
// ignores or handles the signal goes on, and so does the write. Only
// async-signal-safe calls.
extern "C" void OnEndingSignal(int signal_number, siginfo_t* info, void* context) {
  size_t index = 0;
  while (index < kEndingSignalCount && kEndingSignals[index] != signal_number) ++index;
  if (index == kEndingSignalCount) return;
  const struct sigaction& previous = previous_actions[index];
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal_number, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    if (temporary_in_flight) unlink(temporary_path);
    sigaction(signal_number, &previous, nullptr);
    // Blocked while this handler runs: delivered, with the default action,
    // as soon as it returns.
    raise(signal_number);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal_number);
  }
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
  return set;
}

// The life of one temporary file: from before it is created until it has
// been renamed or removed, an ending signal removes it before the program ends.
class TemporaryFile {
 public:
  TemporaryFile() {
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_BLOCK, &ending, &saved_mask_);
    struct sigaction action {};
    action.sa_sigaction = OnEndingSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigfillset(&action.sa_mask);
    for (size_t i = 0; i < kEndingSignalCount; ++i)
      sigaction(kEndingSignals[i], &action, &previous_actions[i]);
  }

  // Creates the temporary file in `dir`: its descriptor, or -1 (errno set).
  // The ending signals wait until its path is known to the handler.
  int Create(const fs::path& dir) {
    path_ = (dir / ".velmora-XXXXXX").string();
    const int fd = path_.size() < sizeof temporary_path ? mkstemp(path_.data()) : -1;
    if (fd < 0 && path_.size() >= sizeof temporary_path) errno = ENAMETOOLONG;
    if (fd >= 0) {
      std::memcpy(temporary_path, path_.c_str(), path_.size() + 1);
      temporary_in_flight = 1;
    }
    const int saved_errno = errno;
    sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
    errno = saved_errno;
    return fd;
  }

  const std::string& path() const { return path_; }

  // The file has been renamed into place or removed.
  ~TemporaryFile() {
    const sigset_t ending = EndingSignals();
    sigset_t mask;
    sigprocmask(SIG_BLOCK, &ending, &mask);
    temporary_in_flight = 0;
    for (size_t i = 0; i < kEndingSignalCount; ++i)
      sigaction(kEndingSignals[i], &previous_actions[i], nullptr);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
  }

  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

 private:
  sigset_t saved_mask_;
  std::string path_;
};

// Whether `name` is one of the temporary files: ".velmora-" and six characters.
bool IsTemporaryName(const std::string& name) {
  constexpr std::string_view kPrefix = ".velmora-";
  return name.size() == kPrefix.size() + 6 && name.starts_with(kPrefix);
}

// Removes the temporary files in `dir` that are older than this run: a
// program killed outright while writing left them.
void RemoveLeftOverTemporaries(const fs::path& dir) {
  const fs::file_time_type run_started = vpc::Drives().run_started;
  std::error_code ec;
  for (fs::directory_iterator entry(dir, ec); !ec && entry != fs::directory_iterator();
       entry.increment(ec)) {
    if (!IsTemporaryName(entry->path().filename().string())) continue;
    std::error_code entry_error;
    if (!entry->is_regular_file(entry_error) || entry_error) continue;
    const fs::file_time_type written = fs::last_write_time(entry->path(), entry_error);
    if (!entry_error && written < run_started) unlink(entry->path().c_str());
  }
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

namespace {

// How a whole file takes its name: replacing a file of that name, or only
// when the name is free.
enum class Placing { kReplace, kNew };

// Puts the written temporary file under `target`; a DOS error when it could
// not (dosFileExists for kNew when the name is taken).
uint16_t PlaceFile(const std::string& temp_name, const fs::path& target, Placing placing) {
  if (placing == Placing::kReplace) {
    return rename(temp_name.c_str(), target.c_str()) == 0 ? dosOk
                                                          : DosErrorOf(errno, dosWriteFault);
  }
  // A hard link takes the name only if it is free, in one step; where no
  // hard link can be made (a file system without them, the web page's), the
  // name is taken if it is still free now.
  if (link(temp_name.c_str(), target.c_str()) == 0) {
    unlink(temp_name.c_str());
    return dosOk;
  }
  if (errno == EEXIST) return dosFileExists;
  struct stat entry;
  if (lstat(target.c_str(), &entry) == 0) return dosFileExists;
  return rename(temp_name.c_str(), target.c_str()) == 0 ? dosOk : DosErrorOf(errno, dosWriteFault);
}

uint16_t WriteWholeFile(const std::string& path, const void* data, size_t size_bytes,
                        Placing placing) {
  const vpc::HostPath host = vpc::ResolveDosPath(path);
  if (host.error != dosOk) return host.error;
  if (placing == Placing::kNew && host.exists) return dosFileExists;
  vpc::DiskFaults& faults = vpc::FaultsOfDrive(host.drive);
  if (faults.write_protected) return dosAccessDenied;
  const fs::path target = host.dir / host.name;
  // Only an ordinary file is replaced: a directory, a device or a pipe of
  // that name is left alone.
  if (host.exists && !IsRegularFile(target)) return dosAccessDenied;
  if (host.exists && IsReadOnlyFile(target)) return dosAccessDenied;

  RemoveLeftOverTemporaries(host.dir);
  // The leading dot keeps the temporary name out of what DOS could name.
  TemporaryFile temporary;
  const int fd = temporary.Create(host.dir);
  if (fd < 0) return DosErrorOf(errno, dosWriteFault);
  const std::string& temp_name = temporary.path();
  uint16_t error = dosOk;
  if (fchmod(fd, NewFileMode(target)) != 0) error = DosErrorOf(errno, dosWriteFault);
  if (error == dosOk) error = WriteAll(fd, static_cast<const char*>(data), size_bytes, faults);
  if (error == dosOk && fsync(fd) != 0) error = DosErrorOf(errno, dosWriteFault);
  if (close(fd) != 0 && error == dosOk) error = DosErrorOf(errno, dosWriteFault);
  if (error == dosOk) error = PlaceFile(temp_name, target, placing);
  if (error != dosOk) {
    unlink(temp_name.c_str());
    return error;
  }
  FlushDirectory(host.dir);
  return dosOk;
}

}  // namespace

uint16_t CreateFile(const std::string& path, const void* data, size_t size_bytes) {
  return WriteWholeFile(path, data, size_bytes, Placing::kReplace);
}

uint16_t CreateNewTextFile(const std::string& path, const std::string& line) {
  const std::string text = line + kDosLineEnd;
  return WriteWholeFile(path, text.data(), text.size(), Placing::kNew);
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

uint16_t LockFile(const std::string& path, FileLock& lock) {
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
    const int fd = host.exists ? OpenOrdinaryFile(target, O_RDONLY)
                               : open(target.c_str(), O_RDONLY | O_CLOEXEC | O_CREAT | O_EXCL,
                                      NewFileMode(target));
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
}
