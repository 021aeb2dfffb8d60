// SPDX-License-Identifier: GPL-3.0-or-later
// The window display of the desktop program: the SDL window module, opened
// once a window is asked for and there is a display to open it on. An X
// server that DISPLAY names is asked first, with a bounded wait
// (x_server_probe.h), so that one that takes the connection and never
// answers ends the run with the no-display line instead of a wait that only
// SIGKILL ends.
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/display/display.h"
#include "platform/display/window_module.h"
#include "platform/display/x_server_probe.h"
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

// How long the X server may take to answer the connection set-up: a
// working server answers within milliseconds, even across a network.
constexpr int kXServerWaitMs = 5000;

// A value of the environment, or empty.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::unique_ptr<Display> MakeWindowDisplay() {
  const std::string x_display = Environment("DISPLAY");
  const std::string wayland_display = Environment("WAYLAND_DISPLAY");
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    if (x_display.empty() && wayland_display.empty()) {
      return std::make_unique<NoWindow>(
          "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    const std::string no_server =
        "cannot open the display: no X or Wayland server answers at DISPLAY=" + x_display;
    if (!x_display.empty()) {
      switch (ProbeXServer(x_display, kXServerWaitMs)) {
        case XServerAnswer::kSilent:
          return std::make_unique<NoWindow>(no_server +
                                            " (the X server took the connection "
                                            "and did not answer within " +
                                            std::to_string(kXServerWaitMs / 1000) + " s)");
        case XServerAnswer::kNoServer:
          if (wayland_display.empty()) return std::make_unique<NoWindow>(no_server);
          break;
        case XServerAnswer::kAnswers:
        case XServerAnswer::kUnknown:
          break;
      }
    }
  }
  std::string error;
  void* entry = OpenProgramModule(kWindowModuleFile, kWindowModuleEntry, error);
  if (!entry) return std::make_unique<NoWindow>("cannot load the window module: " + error);
  return std::unique_ptr<Display>(reinterpret_cast<decltype(&velmora_new_window_display)>(entry)());
}

}  // namespace vpc
