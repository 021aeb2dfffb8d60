// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual PC as a whole: the one record that owns the state of every
// part, power-on, running a program with its key script and display, and the
// ways a run ends.
#include "platform/machine.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

#include "platform/console/console_state.h"
#include "platform/console/crt.h"
#include "platform/display/display.h"
#include "platform/display/screen_files.h"
#include "platform/dos/dos_host.h"
#include "platform/graph/graph_state.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keyscript.h"
#include "platform/machine_run.h"
#include "platform/runtime.h"
#include "platform/script_player.h"
#include "platform/video/cp437.h"
#include "platform/video/video.h"

namespace vpc {
namespace {

// The PC: its configuration, the state of each of its parts, and what the
// run in progress plays and shows. The parts reach their own state through
// the accessors above RunMachine (Video(), TheKeyboard(), Console(),
// Graph(), Drives()); nothing else keeps state of the PC.
struct Machine {
  MachineConfig config;

  VideoState video;
  Keyboard keyboard;
  ConsoleState console;
  GraphLibrary graph;
  DriveTable drives;

  std::unique_ptr<Display> display;
  ScriptPlayer script;
  // A save of this headless run failed (ReportFailedSave).
  bool save_failed = false;
};

// Never destroyed: a library that ends the process with exit() (Xlib when
// the X server goes away) must not run the window's clean-up from an exit
// handler, where SDL would wait for the lost server forever. A plain pointer,
// zero before any constructor runs, rather than a function's static: every
// pixel drawn reaches the machine through here, and the guard of a static
// kept the compiler from inlining the accessors (a tenth of the program's
// own time in `perf record` of a headless run). The machine's state belongs
// to one thread, the one that runs the program, and so does its creation.
Machine* the_machine = nullptr;

inline Machine& TheMachine() {
  if (the_machine == nullptr) [[unlikely]]
    the_machine = new Machine;
  return *the_machine;
}

// Switches the PC on, each part in this order: the video memory (blank text
// screen, underline cursor at (1, 1), text mode), the keyboard (empty), the
// console (light grey on black), the graphics library (uninitialised, no
// driver or font registered, no error, no history), and the drive table
// (the configuration's --drive mappings, C: in `start_dir`, the directory
// the program was started in, no disk faults). The parts do not depend on one another here;
// the order is written down so that a new part has one place to go.
void PowerOn(Machine& machine, const std::filesystem::path& start_dir) {
  machine.video = VideoState{};
  machine.keyboard = Keyboard{};
  machine.console = ConsoleState{};
  machine.graph = GraphLibrary{};
  ResetDos(machine.config.drives, start_dir.string());
}

// Writes the files the configuration asks for at the end of a run; false if
// one of them could not be written.
bool WriteFinalScreen(const MachineConfig& config) {
  bool ok = true;
  auto report = [&ok](bool written, const std::string& error) {
    if (written) return;
    std::fprintf(stderr, "velmora: cannot write %s\n", error.c_str());
    ok = false;
  };
  std::string error;
  if (!config.text_dump_path.empty())
    report(WriteTextDumpFile(config.text_dump_path, error), error);
  if (!config.screenshot_path.empty())
    report(WriteScreenshotFile(config.screenshot_path, error), error);
  return ok;
}

// Closes the display however the run ends.
struct DisplayCloser {
  std::unique_ptr<Display>& display;
  ~DisplayCloser() {
    if (display) display->Close();
    display.reset();
  }
};

// Writes the run-time error stop's report on the text screen and on standard
// error; returns the exit code it stands for.
int ReportRunError(int error_number, const char* location) {
  const std::string message = "Runtime error " + std::to_string(error_number) + " at " + location;
  VideoState& video = Video();
  if (video.graphics_mode) {
    // The message goes to the text screen, shown afresh.
    video.graphics_mode = false;
    ClrScr();
  }
  if (WhereX() != 1) WriteLn();
  WriteLn(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  return error_number;
}

// Code page 437 text for a terminal: UTF-8, with each control character
// (an extended key typed into an answer is the byte 0 and a scan code) as
// \xNN, so that the line stays one line and shows every byte.
std::string TerminalText(const std::string& cp437) {
  std::string text;
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      constexpr const char* kHexDigits = "0123456789abcdef";
      text += {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
    } else {
      text += Cp437ToUtf8(std::string_view(&c, 1));
    }
  }
  return text;
}

// The run-time library's error number for a heap request that cannot be met.
constexpr int kHeapOverflowError = 203;

}  // namespace

const MachineConfig& Config() { return TheMachine().config; }

VideoState& Video() { return TheMachine().video; }
Keyboard& TheKeyboard() { return TheMachine().keyboard; }
ConsoleState& Console() { return TheMachine().console; }
GraphLibrary& Graph() { return TheMachine().graph; }
DriveTable& Drives() { return TheMachine().drives; }

int RunMachine(const MachineConfig& config, const std::function<void()>& program) {
  Machine& machine = TheMachine();
  machine.config = config;
  std::error_code no_start_dir;
  const std::filesystem::path start_dir = std::filesystem::current_path(no_start_dir);
  PowerOn(machine, start_dir);
  if (no_start_dir) {
    std::fprintf(stderr, "velmora: cannot find the current directory for drive C: (%s)\n",
                 no_start_dir.message().c_str());
    return 2;
  }

  KeyScript script = ParseKeyScript(config.key_script);
  if (script.error) {
    std::fprintf(stderr, "velmora: %s\n", DescribeScriptError(*script.error).c_str());
    return 2;
  }
  machine.display = config.headless ? MakeHeadlessDisplay() : MakeWindowDisplay();
  DisplayCloser closer{machine.display};
  std::string error;
  if (!machine.display->Open(error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    machine.display.reset();
    return 2;
  }
  machine.save_failed = false;
  machine.script.Load(std::move(script.steps));
  machine.script.PutDuringKey(TheKeyboard());

  int exit_code = 0;
  try {
    program();
  } catch (const MachineStop& stop) {
    exit_code = stop.exit_code;
  } catch (const std::bad_alloc&) {
    exit_code = ReportRunError(kHeapOverflowError, "heap allocation");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora: internal error: %s\n", error.what());
    exit_code = kInternalErrorExit;
  }
  if (const size_t left = machine.script.StepsLeft())
    std::fprintf(stderr, "velmora: the program ended with %zu step(s) of the key script unplayed\n",
                 left);
  const bool written = WriteFinalScreen(config) && !machine.script.OutputFailed();
  // A run whose requested files are missing has not done its job.
  if (exit_code == 0 && !written) return 2;
  return (exit_code == 0 && machine.save_failed) ? kSaveFailedExit : exit_code;
}

void ReportFailedSave(const std::string& what) {
  Machine& machine = TheMachine();
  if (!machine.config.headless) return;
  std::fprintf(stderr, "velmora: %s\n", TerminalText(what).c_str());
  machine.save_failed = true;
}

void WaitForKeys() {
  Machine& machine = TheMachine();
  if (machine.script.PlayUntilKey(TheKeyboard())) return;
  if (!machine.display || !machine.display->WaitForKeys(TheKeyboard())) throw MachineStop{0};
}

void PollKeys() {
  Machine& machine = TheMachine();
  if (machine.display && !machine.display->Poll(TheKeyboard())) throw MachineStop{0};
}

void AfterKeyTaken() { TheMachine().script.PutDuringKey(TheKeyboard()); }

}  // namespace vpc

void Halt(int exit_code) { throw vpc::MachineStop{exit_code}; }

void RunError(int error_number, const char* location) {
  Halt(vpc::ReportRunError(error_number, location));
}
