// SPDX-License-Identifier: GPL-3.0-or-later
// The headless display: shows nothing and has no user, so keys come only
// from the key script.
#include "platform/display/display.h"

namespace vpc {
namespace {

class HeadlessDisplay final : public Display {
 public:
  bool Open(std::string&) override { return true; }
  bool WaitForKeys(Keyboard&) override { return false; }
  bool Poll(Keyboard&) override { return true; }
  void Close() override {}
};

}  // namespace

std::unique_ptr<Display> MakeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }

}  // namespace vpc
