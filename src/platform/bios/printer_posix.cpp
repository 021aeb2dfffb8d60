// The printer on a POSIX host: claims the next free print-NNNN.png in the
// current directory, writes the PNG there, then runs the print command (fork
// and exec, no shell) and waits for it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/bios/printer.h"
#include "platform/display/png_file.h"

namespace vpc {
namespace {

constexpr int kMaxPrintNumber = 9999;

// Claims the next free print-NNNN.png by creating it; empty when every
// number is taken or the directory cannot be written.
std::string ClaimPrintFile() {
  for (int number = 1; number <= kMaxPrintNumber; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "print-%04d.png", number);
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) {
      std::fprintf(stderr, "velmora: print screen: cannot create %s: %s\n", name,
                   std::strerror(errno));
      return {};
    }
  }
  std::fprintf(stderr, "velmora: print screen: print-0001.png to print-%04d.png all exist\n",
               kMaxPrintNumber);
  return {};
}

void RunPrintCommand(const std::string& command, const std::string& path) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    std::fprintf(stderr, "velmora: print screen: cannot start %s: %s\n", command.c_str(),
                 std::strerror(errno));
    return;
  }
  if (child == 0) {
    char* argv[] = {const_cast<char*>(command.c_str()), const_cast<char*>(path.c_str()), nullptr};
    ::execvp(argv[0], argv);
    std::fprintf(stderr, "velmora: print screen: cannot run %s: %s\n", command.c_str(),
                 std::strerror(errno));
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string PrintImage(const RgbImage& image, const std::string& print_command) {
  const std::string name = ClaimPrintFile();
  if (name.empty()) return {};
  std::string error;
  if (!WritePng(name, image, error)) {
    std::fprintf(stderr, "velmora: print screen: %s\n", error.c_str());
    std::remove(name.c_str());
    return {};
  }
  std::error_code ignored;
  const std::string path = std::filesystem::absolute(name, ignored).string();
  if (!print_command.empty()) RunPrintCommand(print_command, path);
  return path;
}

}  // namespace vpc
