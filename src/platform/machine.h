// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual PC as a whole: its configuration (adapter, displays, key script,
// printer, drives) and running a program on it. One record in machine.cpp,
// the Machine, owns the state of every part of the PC; a run starts by
// switching it on. Halt and RunError, the ways that program ends itself, are
// declared in runtime.h.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace vpc {

enum class Adapter { Cga, Mcga, Ega, Ega64, EgaMono, Herc, Att400, Vga, Pc3270, Ibm8514 };

struct MachineConfig {
  // Headless: no window; keys come from key_script (key script syntax, see
  // keyscript.h). Otherwise an SDL2 window is opened.
  bool headless = false;
  std::string key_script;
  // Written when the key script runs out or when the program ends; empty: not written.
  std::string text_dump_path;
  std::string screenshot_path;
  // Print screen: empty writes the next free print-NNNN.png in the current
  // directory; otherwise this command is run with the PNG's path as its one argument.
  std::string print_command;
  // The adapter that detection finds.
  Adapter adapter = Adapter::Vga;
  // DOS drive letter (upper case) -> host directory, besides C:.
  std::map<char, std::string> drives;
};

// The configuration of the machine now running (valid inside RunMachine).
const MachineConfig& Config();

// Powers the virtual PC on (see PowerOn in machine.cpp: video memory,
// keyboard, console, graphics library and drive table back to their power-on
// state, in that order), configures it and runs `program` on it until it
// returns, calls Halt, or the key script runs out while the program waits for
// a key. Returns the exit code: 0 for a normal end or an exhausted script, the
// Halt code otherwise. A malformed key script or a display that cannot open
// is reported in one line on standard error and gives 2 without running the
// program; so does a current directory that cannot be found (it was deleted),
// since C: has no current directory then. An exception that the program
// lets out is reported in one line and gives kInternalErrorExit. After the
// return Video() still holds the last screen, for tests to
// inspect.
int RunMachine(const MachineConfig& config, const std::function<void()>& program);

// A save that the program could not complete (a picture file, its names
// list or the counter file of default names not written): in a headless run
// `what` goes to standard error as one line ("velmora: " before it), and the
// run, ending otherwise normally, ends with kSaveFailedExit, so that a
// script can tell. A run in a window has shown its error screen to the user
// and goes on as before.
void ReportFailedSave(const std::string& what);
constexpr int kSaveFailedExit = 3;

// The exit code of a run that ended with an exception nothing else caught (a
// fault of velmora itself; the message says which).
constexpr int kInternalErrorExit = 70;

}  // namespace vpc
