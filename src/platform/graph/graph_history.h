// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics library's record of what it did to the display: each driver
// start, mode set and close since the machine was switched on, oldest first,
// so that a run can be looked back on afterwards (tests do, to see in which
// order a program restarted the graphics system).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vpc {

struct GraphEvent {
  enum class Kind : uint8_t { InitGraph, SetGraphMode, CloseGraph };
  Kind kind;
  // The driver and mode started, entered, or in force when closed.
  int16_t driver;
  int16_t mode;
  bool operator==(const GraphEvent&) const = default;
};

// At most this many events are kept; older ones are dropped.
constexpr std::size_t kGraphHistoryLength = 64;

// The events of the running machine (or of the last run, after RunMachine).
const std::vector<GraphEvent>& GraphHistory();

}  // namespace vpc
