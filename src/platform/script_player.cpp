// SPDX-License-Identifier: GPL-3.0-or-later
// Key script playback: keys into the keyboard when the program waits,
// {during:} keys once the key before them is read, and the text dumps and
// screenshots of the script written through screen_files.h.
#include "platform/script_player.h"

#include <cstdio>
#include <utility>

#include "platform/display/screen_files.h"

namespace vpc {

void ScriptPlayer::Load(std::vector<ScriptStep> steps) {
  steps_ = std::move(steps);
  next_ = 0;
  output_failed_ = false;
}

bool ScriptPlayer::PlayUntilKey(Keyboard& keyboard) {
  while (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_++];
    std::string error;
    switch (step.kind) {
      case ScriptStep::Kind::kKey:
      case ScriptStep::Kind::kDuringKey:
        keyboard.Put(step.text);
        return true;
      case ScriptStep::Kind::kTextDump:
        if (!WriteTextDumpFile(step.text, error)) output_failed_ = true;
        break;
      case ScriptStep::Kind::kScreenshot:
        if (!WriteScreenshotFile(step.text, error)) output_failed_ = true;
        break;
    }
    if (!error.empty()) std::fprintf(stderr, "velmora: cannot write %s\n", error.c_str());
  }
  return false;
}

void ScriptPlayer::PutDuringKey(Keyboard& keyboard) {
  if (next_ < steps_.size() && steps_[next_].kind == ScriptStep::Kind::kDuringKey &&
      keyboard.Empty())
    keyboard.Put(steps_[next_++].text);
}

}  // namespace vpc
