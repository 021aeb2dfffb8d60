// Whole files with POSIX calls: stat to tell a regular file from a device or
// a pipe, mkstemp beside the target, rename over it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/display/whole_file.h"

namespace vpc {
namespace {

std::string Reason(const std::string& path) { return path + ": " + std::strerror(errno); }

// The permissions of the new file: those of the file it replaces, or those
// a file created under the current umask gets.
mode_t NewFileMode(const std::string& target) {
  struct stat old_file;
  if (::stat(target.c_str(), &old_file) == 0) return old_file.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Runs `contents` on the stream and checks that all of it reached the file.
bool WriteContents(std::FILE* file, const std::string& path, const FileContents& contents,
                   std::string& error) {
  errno = 0;
  if (!contents(file, error)) {
    if (error.empty()) error = errno != 0 ? Reason(path) : path + ": cannot be written";
    return false;
  }
  if (std::fflush(file) != 0 || std::ferror(file)) {
    error = Reason(path);
    return false;
  }
  return true;
}

// A device, a pipe or the like: written as it is, with no temporary file.
bool WriteDirectly(const std::string& path, const FileContents& contents, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = Reason(path);
    return false;
  }
  bool written = WriteContents(file, path, contents, error);
  if (std::fclose(file) != 0 && written) {
    error = Reason(path);
    written = false;
  }
  return written;
}

// The file that a rename puts in place of `path`: the one a symbolic link
// leads to, or `path` itself.
std::string ReplacedFile(const std::string& path) {
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const FileContents& contents, std::string& error) {
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    return WriteDirectly(path, contents, error);

  const std::string target = ReplacedFile(path);
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = dir + "." + name + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = Reason(path);
    return false;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = Reason(path);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  bool written = WriteContents(file, path, contents, error);
  if (written && ::fchmod(fd, NewFileMode(target)) != 0) {
    error = Reason(path);
    written = false;
  }
  if (std::fclose(file) != 0 && written) {
    error = Reason(path);
    written = false;
  }
  if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
    error = Reason(path);
    written = false;
  }
  if (!written) ::unlink(temporary.c_str());
  return written;
}

}  // namespace vpc
