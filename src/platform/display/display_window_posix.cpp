// The window display of the desktop program: finds the SDL window module
// relative to the program file (beside it in a build, in the library
// directory of an installation or of the unpacked package) and opens it with
// dlopen, once a window is asked for and there is a display to open it on.
// Leans on dlopen and Linux's /proc/self/exe.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/display/display.h"
#include "platform/display/window_module.h"

namespace vpc {
namespace {

// The module's file, and where an installation keeps it relative to the
// directory of the program (the build sets both).
constexpr const char* kModuleFile = VELMORA_WINDOW_MODULE_FILE;
constexpr const char* kModuleDirFromProgram = VELMORA_WINDOW_MODULE_DIR_FROM_PROGRAM;

// A window that cannot be opened, for the reason given.
class NoWindow final : public Display {
 public:
  explicit NoWindow(std::string reason) : reason_(std::move(reason)) {}
  bool Open(std::string& error) override {
    error = reason_;
    return false;
  }
  bool WaitForKeys(Keyboard&) override { return false; }
  bool Poll(Keyboard&) override { return false; }
  void Close() override {}

 private:
  std::string reason_;
};

std::unique_ptr<Display> Refused(std::string reason) {
  return std::make_unique<NoWindow>(std::move(reason));
}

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

std::unique_ptr<Display> MakeWindowDisplay() {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY")) {
    return Refused("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  const std::string dir = ProgramDir();
  if (dir.empty())
    return Refused(std::string("cannot find the program's own file: ") + std::strerror(errno));
  const std::string beside = dir + kModuleFile;
  const std::string installed =
      std::filesystem::path(dir + kModuleDirFromProgram + "/" + kModuleFile).lexically_normal();
  const std::string& module = IsFile(beside) ? beside : installed;
  // Opened once for the rest of the run: SDL keeps threads and handlers.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return Refused(std::string("cannot load the window module: ") + ::dlerror());
  auto* entry =
      reinterpret_cast<decltype(&velmora_new_window_display)>(::dlsym(handle, kWindowModuleEntry));
  if (!entry) return Refused(std::string("cannot load the window module: ") + ::dlerror());
  return std::unique_ptr<Display>(entry());
}

}  // namespace vpc
