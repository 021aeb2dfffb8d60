// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for saving pictures: the whole program run headless in a
// fresh directory with drive A: beside it, the keys that lead to the plot
// screen, and the pictures of the screens a save shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/display/render.h"
#include "platform/machine.h"
#include "support/headless_run.h"

namespace save_test {

// The keys from the start of the program to the plot screen of the default
// cubic in the default region; `resolution` is typed in the resolution menu
// first (its entry digit) unless it is empty.
std::string KeysToPlot(const std::string& resolution);

// The whole program on the headless machine, started in a fresh current
// directory (the directory of C:) with drive A: mapped to its subdirectory "a".
class SaveSession {
 public:
  SaveSession();

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path A() const { return dir_ / "a"; }

  // Runs the program with the key script; `before` runs on the machine just
  // before the program starts (to give the disks their faults). Returns the
  // exit code; the last screen stays in vpc::Video().
  int Run(vpc::Adapter adapter, const std::string& keys, const std::function<void()>& before = {});

 private:
  testing_vpc::TempWorkDir work_;
  std::filesystem::path dir_;
};

// The screen a run ended on, as RGB.
vpc::RgbImage LastScreen();

// The plot screen with its side menu, before any save, in the resolution.
vpc::RgbImage PlotScreen(vpc::Adapter adapter, const std::string& resolution);

// The four bytes of "Default.NM" holding `value`.
std::string CounterBytes(uint32_t value);

// Stands for a picture file among expected files: one image block of the
// whole screen the last run ended on.
extern const std::string kPictureFile;

// Expects exactly these files below `dir` (relative paths), with these
// contents or as picture files.
void ExpectFiles(const std::filesystem::path& dir,
                 const std::map<std::string, std::string>& expected);

// On the screen the last run ended on: clears the side menu area (the label
// column from 9 TH to 15 TH), as a save does before it captures the screen.
void ClearSideMenuArea();

}  // namespace save_test
