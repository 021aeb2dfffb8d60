// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's display: shows the PC screen on the page's canvas (the
// picture the renderer makes for screenshots, put in with putImageData at the
// screen's native size; the page scales the canvas to 4:3), blinks the text
// cursor, and takes the keys typed while the canvas has the focus. Waiting
// for a key hands the browser its turn until a key comes; the polls of long
// work hand it a short turn at most about sixty times a second. Leans on
// emscripten (EM_JS, Asyncify), the page's canvas with id "screen", and the
// page's optional hooks on Module: onScreenSize(width, height) when the
// canvas changes size, onWaitForKeys() when the program starts waiting.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/key_map_dom.h"
#include "platform/display/render.h"
#include "platform/video/video.h"

// The JavaScript halves are laid out as JavaScript, which clang-format would not keep.
// clang-format off

// Sets the canvas up for a run: the key listeners (once a page), an empty
// queue of typed keys. Each queued key holds the PC characters of one key
// press, decided by velmora_key_chars when the browser reports the press, so
// that the page keeps the browser's keys the PC does not have. 0 when the page
// has no canvas.
EM_JS(int, velmora_canvas_open, (), {
  var canvas = document.getElementById('screen');
  if (!canvas) return 0;
  var screen = Module.velmoraScreen;
  if (!screen) {
    screen = Module.velmoraScreen = {
      canvas: canvas,
      context: canvas.getContext('2d'),
      keys: [],
      wake: null,
      open: false,
      leftAlt: false,
      scratch: _malloc(256)
    };
    canvas.addEventListener('keydown', function(event) {
      if (event.code === 'AltLeft') screen.leftAlt = true;
      if (!screen.open) return;
      var altGraph = event.getModifierState('AltGraph');
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey && !altGraph ? 2 : 0) |
                      (event.altKey && screen.leftAlt && !altGraph ? 4 : 0);
      var scratch = screen.scratch;
      stringToUTF8(event.code, scratch, 64);
      stringToUTF8(event.key, scratch + 64, 64);
      var count = _velmora_key_chars(scratch, scratch + 64, modifiers, scratch + 128, 16);
      if (count <= 0) return;
      event.preventDefault();
      screen.keys.push(HEAPU8.slice(scratch + 128, scratch + 128 + count));
      if (screen.wake) screen.wake();
    });
    canvas.addEventListener('keyup', function(event) {
      if (event.code === 'AltLeft') screen.leftAlt = false;
    });
    canvas.addEventListener('blur', function() { screen.leftAlt = false; });
  }
  screen.keys.length = 0;
  screen.open = true;
  canvas.focus();
  return 1;
});

// Moves the oldest typed key into `chars`; its number of characters, 0 when
// no key is queued.
EM_JS(int, velmora_canvas_take_key, (uint8_t* chars), {
  var key = Module.velmoraScreen.keys.shift();
  if (!key) return 0;
  HEAPU8.set(key, chars);
  return key.length;
});

// Hands the browser its turn until a key is typed or `timeout_ms` have passed.
EM_ASYNC_JS(void, velmora_canvas_wait, (double timeout_ms), {
  var screen = Module.velmoraScreen;
  if (screen.keys.length) return;
  await new Promise(function(resolve) {
    var timer = setTimeout(wake, timeout_ms);
    function wake() {
      clearTimeout(timer);
      screen.wake = null;
      resolve();
    }
    screen.wake = wake;
  });
});

// Hands the browser one short turn: the events waiting and a frame if one is
// due. A message to itself comes back sooner than a timer would.
EM_ASYNC_JS(void, velmora_canvas_yield, (), {
  await new Promise(function(resolve) {
    var channel = new MessageChannel();
    channel.port1.onmessage = function() { resolve(); };
    channel.port2.postMessage(null);
  });
});

// Puts the RGBA picture on the canvas, resizing the canvas to it first.
EM_JS(void, velmora_canvas_show, (const uint8_t* rgba, int width, int height), {
  var screen = Module.velmoraScreen;
  var canvas = screen.canvas;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    if (Module.onScreenSize) Module.onScreenSize(width, height);
  }
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  screen.context.putImageData(new ImageData(pixels, width, height), 0, 0);
});

EM_JS(void, velmora_canvas_waiting, (), {
  if (Module.onWaitForKeys) Module.onWaitForKeys();
});

// The run is over: keys typed from now on are the browser's.
EM_JS(void, velmora_canvas_close, (), {
  var screen = Module.velmoraScreen;
  screen.open = false;
  screen.keys.length = 0;
  if (screen.wake) screen.wake();
});

// clang-format on

// The PC characters of a key press that the browser reports with its
// KeyboardEvent code and key; `modifiers` holds Shift (1), Ctrl (2) and the
// left Alt (4). Writes at most `capacity` characters to `chars` and returns
// how many; 0 when the key delivers nothing to the PC.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_key_chars(const char* code, const char* key,
                                                      int modifiers, uint8_t* chars, int capacity) {
  const vpc::KeyModifiers held{
      .shift = (modifiers & 1) != 0, .ctrl = (modifiers & 2) != 0, .alt = (modifiers & 4) != 0};
  const std::string pc_chars = vpc::PcCharsOfDomKey(code, key, held);
  if (pc_chars.size() > size_t(capacity)) return 0;
  std::memcpy(chars, pc_chars.data(), pc_chars.size());
  return int(pc_chars.size());
}

namespace vpc {
namespace {

constexpr double kBlinkHalfPeriodMs = 267;
constexpr double kPollIntervalMs = 16;
// Room for the characters of one key press.
constexpr int kKeyCharsCapacity = 16;

class CanvasDisplay final : public Display {
 public:
  bool Open(std::string& error) override {
    if (!velmora_canvas_open()) {
      error = "the page has no canvas with id \"screen\"";
      return false;
    }
    shown_generation_.reset();
    return true;
  }

  bool WaitForKeys(Keyboard& keyboard) override {
    velmora_canvas_waiting();
    for (;;) {
      Show(CursorPhaseOn());
      TakeKeys(keyboard);
      if (!keyboard.Empty()) return true;
      const double now_ms = emscripten_get_now();
      velmora_canvas_wait(kBlinkHalfPeriodMs - std::fmod(now_ms, kBlinkHalfPeriodMs) + 1);
    }
  }

  bool Poll(Keyboard& keyboard) override {
    if (emscripten_get_now() - last_poll_ms_ < kPollIntervalMs) return true;
    Show(CursorPhaseOn());
    velmora_canvas_yield();
    TakeKeys(keyboard);
    // Counted from the end of the turn, so that a slow turn still leaves the
    // program the time between two of them.
    last_poll_ms_ = emscripten_get_now();
    return true;
  }

  // The screen the run ended on stays on the canvas, without the cursor, as
  // the headless screenshot of the end shows it.
  void Close() override {
    Show(false);
    velmora_canvas_close();
  }

 private:
  static bool CursorPhaseOn() {
    return std::fmod(emscripten_get_now(), 2 * kBlinkHalfPeriodMs) < kBlinkHalfPeriodMs;
  }

  static void TakeKeys(Keyboard& keyboard) {
    uint8_t chars[kKeyCharsCapacity];
    while (const int count = velmora_canvas_take_key(chars))
      keyboard.Put(std::string(reinterpret_cast<const char*>(chars), size_t(count)));
  }

  // Draws the screen if it or the cursor's blink phase changed.
  void Show(bool cursor_phase_on) {
    const VideoState& video = Video();
    const bool cursor_on = !video.graphics_mode && video.CursorVisible() && cursor_phase_on;
    if (shown_generation_ == video.generation && cursor_on == shown_cursor_on_) return;
    const RgbImage image = RenderScreen(video, cursor_on);
    if (image.pixels.empty()) return;
    rgba_ = RgbaPixels(image);
    velmora_canvas_show(rgba_.data(), image.width_px, image.height_px);
    shown_generation_ = video.generation;
    shown_cursor_on_ = cursor_on;
  }

  std::vector<uint8_t> rgba_;
  std::optional<uint64_t> shown_generation_;
  bool shown_cursor_on_ = false;
  double last_poll_ms_ = 0;
};

}  // namespace

std::unique_ptr<Display> MakeWindowDisplay() { return std::make_unique<CanvasDisplay>(); }

}  // namespace vpc
