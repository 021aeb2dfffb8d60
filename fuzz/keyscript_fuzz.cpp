// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz harness: the key script parser on any bytes. A script either gives
// steps or names its first fault at a character inside the script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/keyboard/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const vpc::KeyScript parsed = vpc::ParseKeyScript(script);
  if (parsed.error) {
    if (!parsed.steps.empty() || parsed.error->offset > size) std::abort();
    (void)vpc::DescribeScriptError(*parsed.error);
    return 0;
  }
  for (const vpc::ScriptStep& step : parsed.steps) {
    // Every key delivers one character, or 0 and a scan code.
    const bool key =
        step.kind == vpc::ScriptStep::Kind::kKey || step.kind == vpc::ScriptStep::Kind::kDuringKey;
    if (key && (step.text.empty() || step.text.size() > 2 ||
                (step.text.size() == 2 && step.text[0] != '\0')))
      std::abort();
    if (!key && step.text.empty()) std::abort();
  }
  return 0;
}
