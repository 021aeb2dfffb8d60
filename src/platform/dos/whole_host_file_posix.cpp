// SPDX-License-Identifier: GPL-3.0-or-later
// The one whole-file writer on a POSIX host: a temporary file beside the
// target that carries its writer's process id in its name and a lock
// (flock) for its life, removed by a signal that ends the program; fsync,
// rename or hard link, fsync of the directory; and the clean-up of the
// temporary files of writers that are gone.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/dos/whole_host_file.h"

namespace vpc {
namespace {

constexpr std::string_view kTemporaryPrefix = ".velmora-";
constexpr std::string_view kRandomPart = "XXXXXX";

// The signals that end a program at the user's request, when the reader of
// its output goes away, or when a window's close request is not answered
// in time (SIGALRM, display_sdl.cpp).
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGALRM};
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

// The process id that a temporary file's name carries; 0 when the name is
// not one of a temporary file.
pid_t WriterOf(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || name.size() - dash - 1 != kRandomPart.size())
    return 0;
  long pid = 0;
  for (char c : name.substr(0, dash)) {
    if (c < '0' || c > '9' || pid > (LONG_MAX - 9) / 10) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Whether the writer of a temporary file may still be at work: a process of
// that id exists (perhaps another one by now, so the file waits for it to
// end too).
bool WriterMayLive(pid_t writer) {
  return writer == getpid() || kill(writer, 0) == 0 || errno != ESRCH;
}

// Removes the temporary file `name` in the directory `dir_fd` if its writer
// is gone: no process of its id, and its lock free (a writer in another
// process id space holds it). The file is removed only if it is still the
// one that was locked.
void RemoveIfWriterGone(int dir_fd, const char* name) {
  const pid_t writer = WriterOf(name);
  if (writer == 0 || WriterMayLive(writer)) return;
  const int fd = openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held, named;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
      fstatat(dir_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
      held.st_ino == named.st_ino) {
    unlinkat(dir_fd, name, 0);
  }
  close(fd);
}

void RemoveTemporariesOfGoneWriters(const std::string& dir) {
  DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
  if (!listing) return;
  while (const dirent* entry = readdir(listing)) RemoveIfWriterGone(dirfd(listing), entry->d_name);
  closedir(listing);
}

// The permissions of the new file: those of the file it replaces, or those
// a file created under the current umask gets.
mode_t NewFileMode(const std::string& target) {
  struct stat old_file;
  if (stat(target.c_str(), &old_file) == 0) return old_file.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Makes the rename durable. The new file is already in place when this runs,
// so a failure here is not reported: the write itself has succeeded.
void FlushDirectory(const std::string& dir) {
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Puts the written temporary file under `target`: 0 or the errno value
// (EEXIST for kOnlyIfFree when the name is taken).
int PlaceFile(const std::string& temporary, const std::string& target, Placing placing) {
  if (placing == Placing::kReplace)
    return rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
  // A hard link takes the name only if it is free, in one step; where no
  // hard link can be made (a file system without them, the web page's), the
  // name is taken if it is still free now.
  if (link(temporary.c_str(), target.c_str()) == 0) {
    unlink(temporary.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  struct stat entry;
  if (lstat(target.c_str(), &entry) == 0) return EEXIST;
  return rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// The life of one temporary file: from before it is created until it has
// been put in place or removed, an ending signal removes it before the
// program ends.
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

  // Creates and locks the temporary file in `dir` (empty or ending in "/"):
  // its descriptor, or -1 with errno set. The ending signals wait until its
  // path is known to the handler.
  int Create(const std::string& dir) {
    path_ = dir + std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" +
            std::string(kRandomPart);
    int fd = -1;
    if (path_.size() >= sizeof temporary_path) {
      errno = ENAMETOOLONG;
    } else {
      fd = mkostemp(path_.data(), O_CLOEXEC);
    }
    if (fd >= 0) {
      std::memcpy(temporary_path, path_.c_str(), path_.size() + 1);
      temporary_in_flight = 1;
      // Nothing else holds the new file's lock: this never waits.
      flock(fd, LOCK_EX);
    }
    const int saved_errno = errno;
    sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
    errno = saved_errno;
    return fd;
  }

  const std::string& path() const { return path_; }

  // The file has been put in place or removed.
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

}  // namespace

int WriteThroughTemporary(const std::string& target, Placing placing, const FileBytes& bytes) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  RemoveTemporariesOfGoneWriters(dir);

  TemporaryFile temporary;
  const int fd = temporary.Create(dir);
  if (fd < 0) return errno;
  int error = fchmod(fd, NewFileMode(target)) == 0 ? 0 : errno;
  if (error == 0) error = bytes(fd);
  if (error == 0 && fsync(fd) != 0) error = errno;
  // Put in place while still locked: a writer in another process id space
  // that cleans this directory leaves it alone until then.
  if (error == 0) error = PlaceFile(temporary.path(), target, placing);
  close(fd);
  if (error != 0) {
    unlink(temporary.path().c_str());
    return error;
  }
  FlushDirectory(dir);
  return 0;
}

}  // namespace vpc
