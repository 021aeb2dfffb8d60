// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 window: shows the PC screen at 4:3 in a resizable window titled
// "VELMORA", blinks the text cursor, and turns key events into PC characters.
// Built as the window module (window_module.h), which the program opens
// when it shows a window.
#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/display/display.h"
#include "platform/display/key_map_sdl.h"
#include "platform/display/monitor_fit.h"
#include "platform/display/render.h"
#include "platform/display/window_module.h"
#include "platform/video/video.h"

namespace vpc {
namespace {

constexpr int kStartWidthPx = 960;
constexpr int kStartHeightPx = 720;
constexpr Uint64 kBlinkHalfPeriodMs = 267;
constexpr Uint64 kPollIntervalMs = 16;

// SDL's video drivers that show nothing to anyone.
constexpr std::string_view kInvisibleDrivers[] = {"offscreen", "dummy"};

// Whether SDL's video driver `driver` shows a window to a user; the
// invisible ones count only when SDL_VIDEODRIVER asks for them by name.
bool IsShowingDriver(const char* driver) {
  if (!driver) return false;
  const std::string_view name(driver);
  for (std::string_view invisible : kInvisibleDrivers) {
    if (name != invisible) continue;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && std::string_view(asked).find(name) != std::string_view::npos;
  }
  return true;
}

// " DISPLAY=... WAYLAND_DISPLAY=..." for the variables that are set.
std::string DisplayNames() {
  std::string names;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(variable))
      names.append(" ").append(variable).append("=").append(value);
  }
  return names;
}

// SIGTERM and SIGINT ask the window to close, as its close button does. The
// program notices at its next look at the window (within a blink of the
// cursor, or a poll of a sweep); one that does not come back to the window
// in time (a call to a display server that stopped answering) ends by
// SIGALRM after kCloseGraceSeconds, and a second signal ends it at once.
constexpr int kCloseSignals[] = {SIGTERM, SIGINT};
constexpr unsigned kCloseGraceSeconds = 2;
volatile sig_atomic_t close_signalled = 0;

extern "C" void OnCloseSignal(int signal_number) {
  close_signalled = 1;
  signal(signal_number, SIG_DFL);
  alarm(kCloseGraceSeconds);
}

// Takes SIGTERM and SIGINT over from SDL, which would only queue a quit
// event; a signal the program was started ignoring stays ignored.
void CatchCloseSignals() {
  for (int signal_number : kCloseSignals) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

class SdlDisplay final : public Display {
 public:
  ~SdlDisplay() override { Close(); }

  bool Open(std::string& error) override {
    // With only DISPLAY set, X is the one server to try: SDL's Wayland
    // driver would otherwise look for a compositor too, and its library
    // writes its own complaint on standard error when it finds none.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY") &&
        std::getenv("DISPLAY"))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchCloseSignals();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot open the display: ") + SDL_GetError();
      return false;
    }
    video_started_ = true;
    // With no server answering, SDL falls back to a driver that shows
    // nothing; a window there would wait for keys that never come.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !IsShowingDriver(driver)) {
      error = "cannot open the display: no X or Wayland server answers at" + DisplayNames() +
              " (SDL could only use its \"" + (driver ? driver : "") + "\" video driver)";
      Close();
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window_ = SDL_CreateWindow("VELMORA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kStartWidthPx, kStartHeightPx, SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      Close();
      return false;
    }
    SDL_StartTextInput();
    return true;
  }

  bool WaitForKeys(Keyboard& keyboard) override {
    for (;;) {
      Show();
      const Uint64 now = SDL_GetTicks64();
      const int timeout_ms = int(kBlinkHalfPeriodMs - now % kBlinkHalfPeriodMs) + 1;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, timeout_ms)) {
        Handle(event, keyboard);
        while (SDL_PollEvent(&event)) Handle(event, keyboard);
      }
      if (close_signalled) quit_ = true;
      if (quit_) return false;
      if (!keyboard.Empty()) return true;
    }
  }

  bool Poll(Keyboard& keyboard) override {
    if (SDL_GetTicks64() - last_poll_ms_ < kPollIntervalMs) return true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, keyboard);
    Show();
    // Counted from the end of the redraw, so that a slow redraw still leaves
    // the program the time between two of them.
    last_poll_ms_ = SDL_GetTicks64();
    if (close_signalled) quit_ = true;
    return !quit_;
  }

  void Close() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr, renderer_ = nullptr, window_ = nullptr;
    if (video_started_) SDL_Quit();
    video_started_ = false;
  }

 private:
  void Handle(const SDL_Event& event, Keyboard& keyboard) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        const KeyDelivery delivery = PcKeyOfKeyDown(key.sym, key.mod);
        // The text events up to the next key press belong to this one.
        text_typed_ = delivery.kind == KeyDelivery::Kind::kText;
        keyboard.Put(delivery.chars);
        break;
      }
      case SDL_TEXTINPUT:
        if (text_typed_) {
          for (char ch : PcCharsOfText(event.text.text)) keyboard.Put(std::string(1, ch));
        }
        break;
      case SDL_WINDOWEVENT:
        must_redraw_ = true;
        break;
      default:
        break;
    }
  }

  // Draws the screen if it, the cursor's blink phase or the window changed.
  void Show() {
    const VideoState& video = Video();
    const bool cursor_on = !video.graphics_mode && video.CursorVisible() &&
                           (SDL_GetTicks64() / kBlinkHalfPeriodMs) % 2 == 0;
    if (!must_redraw_ && video.generation == shown_generation_ && cursor_on == shown_cursor_on_)
      return;
    const RgbImage image = RenderScreen(video, cursor_on);
    shown_generation_ = video.generation;
    shown_cursor_on_ = cursor_on;
    must_redraw_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (!image.pixels.empty() && UploadTexture(image)) {
      int width_px = 0, height_px = 0;
      SDL_GetRendererOutputSize(renderer_, &width_px, &height_px);
      const PixelRect fit = FitMonitor(width_px, height_px);
      const SDL_Rect target{fit.x, fit.y, fit.width_px, fit.height_px};
      SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
  }

  bool UploadTexture(const RgbImage& image) {
    if (!texture_ || texture_width_px_ != image.width_px || texture_height_px_ != image.height_px) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                   image.width_px, image.height_px);
      texture_width_px_ = image.width_px;
      texture_height_px_ = image.height_px;
      if (!texture_) return false;
    }
    return SDL_UpdateTexture(texture_, nullptr, image.pixels.data(), image.width_px * 3) == 0;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_px_ = 0;
  int texture_height_px_ = 0;
  bool video_started_ = false;
  bool quit_ = false;
  bool text_typed_ = true;
  bool must_redraw_ = true;
  bool shown_cursor_on_ = false;
  uint64_t shown_generation_ = 0;
  Uint64 last_poll_ms_ = 0;
};

}  // namespace

}  // namespace vpc

vpc::Display* velmora_new_window_display() { return new vpc::SdlDisplay; }
