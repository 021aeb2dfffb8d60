// The window display of the desktop program: the SDL window module, opened
// once a window is asked for and there is a display to open it on.
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/display/display.h"
#include "platform/display/window_module.h"
#include "platform/program_module.h"

namespace vpc {
namespace {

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

}  // namespace

std::unique_ptr<Display> MakeWindowDisplay() {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY")) {
    return std::make_unique<NoWindow>(
        "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  std::string error;
  void* entry = OpenProgramModule(kWindowModuleFile, kWindowModuleEntry, error);
  if (!entry) return std::make_unique<NoWindow>("cannot load the window module: " + error);
  return std::unique_ptr<Display>(reinterpret_cast<decltype(&velmora_new_window_display)>(entry)());
}

}  // namespace vpc
