// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the program's modules with dlopen, found from Linux's
// /proc/self/exe.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/program_module.h"

namespace vpc {
namespace {

// Where an installation keeps the modules, relative to the directory of the
// program (the build sets it).
constexpr const char* kModuleDirFromProgram = VELMORA_MODULE_DIR_FROM_PROGRAM;

// The directory of the running program's file, with a final slash; empty
// when it cannot be found.
std::string ProgramDir() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string program(path, size_t(length));
  return program.substr(0, program.rfind('/') + 1);
}

bool IsFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void* OpenProgramModule(const std::string& file, const char* entry, std::string& error) {
  const std::string dir = ProgramDir();
  if (dir.empty()) {
    error = std::string("cannot find the program's own file: ") + std::strerror(errno);
    return nullptr;
  }
  const std::string beside = dir + file;
  const std::string installed =
      std::filesystem::path(dir + kModuleDirFromProgram + "/" + file).lexically_normal();
  const std::string& module = IsFile(beside) ? beside : installed;
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* address = handle ? ::dlsym(handle, entry) : nullptr;
  if (!address) error = ::dlerror();
  return address;
}

}  // namespace vpc
