// SPDX-License-Identifier: GPL-3.0-or-later
// The printer on a POSIX host: claims the next free print-NNNN.png in the
// current directory, writes the PNG in its place, then runs the print command
// (split into words by the command-line grammar, started with posix_spawnp,
// no shell, no descriptor of the program inherited) and waits for it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bios/printer.h"
#include "platform/command_line_grammar.h"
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

// Closes every descriptor above standard error in the child, so the print
// command inherits none of the program's files, sockets or pipes.
bool CloseInheritedDescriptors(posix_spawn_file_actions_t& actions) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  return ::posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
#else
  const long open_max = std::min<long>(::sysconf(_SC_OPEN_MAX), 65536);
  for (int fd = 3; fd < open_max; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 && ::posix_spawn_file_actions_addclose(&actions, fd) != 0)
      return false;
  }
  return true;
#endif
}

// Runs the print command's words with the path as their last argument (no
// shell) and waits for it; a failure to start it or an unsuccessful end is
// reported in one line on standard error. The program goes on either way:
// the print screen service reports nothing back.
void RunPrintCommand(const std::string& command, const std::string& path) {
  std::vector<std::string> words;
  std::string split_error;
  if (!SplitCommandWords(command, words, split_error)) {
    std::fprintf(stderr, "velmora: print screen: %s\n", split_error.c_str());
    return;
  }
  words.push_back(path);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) {
    std::fprintf(stderr, "velmora: print screen: cannot start %s\n", command.c_str());
    return;
  }
  pid_t child = -1;
  int error = CloseInheritedDescriptors(actions) ? 0 : ENOMEM;
  if (error == 0) error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "velmora: print screen: cannot run %s: %s\n", command.c_str(),
                 std::strerror(error));
    return;
  }
  int status = 0;
  pid_t waited = 0;
  while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited < 0) {
    std::fprintf(stderr, "velmora: print screen: lost %s: %s\n", command.c_str(),
                 std::strerror(errno));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "velmora: print screen: %s ended with exit code %d\n", command.c_str(),
                 WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "velmora: print screen: %s was ended by signal %d (%s)\n", command.c_str(),
                 WTERMSIG(status), strsignal(WTERMSIG(status)));
  }
}

}  // namespace

std::string PrintImage(const PaletteImage& picture, const std::string& print_command) {
  const std::string name = ClaimPrintFile();
  if (name.empty()) return {};
  std::string error;
  if (!WritePalettePng(name, picture, error)) {
    std::fprintf(stderr, "velmora: print screen: %s\n", error.c_str());
    // The empty file that claimed the number.
    std::remove(name.c_str());
    return {};
  }
  std::error_code ignored;
  const std::string path = std::filesystem::absolute(name, ignored).string();
  if (!print_command.empty()) RunPrintCommand(print_command, path);
  return path;
}

}  // namespace vpc
