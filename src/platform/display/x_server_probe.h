// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the X server that DISPLAY names answers, asked with a bounded
// wait before the window library connects to it: Xlib waits for a server
// that has taken the connection without any limit, and while it waits the
// program cannot be ended but by SIGKILL. Used by the window module loader.
#pragma once

#include <string>

namespace vpc {

enum class XServerAnswer {
  kAnswers,   // the server sent its reply to the connection set-up
  kNoServer,  // nothing listens there (or the name cannot be reached)
  kSilent,    // it took the connection and did not answer in time
  kUnknown,   // a DISPLAY of a form not probed here; the library decides
};

// Connects to the server of `display` (":0", "unix:1.0", "host:0",
// "[::1]:2"), sends the connection set-up and waits at most `wait_ms`
// milliseconds in all for the first byte of the reply.
XServerAnswer ProbeXServer(const std::string& display, int wait_ms);

}  // namespace vpc
