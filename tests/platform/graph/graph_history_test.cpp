// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics library: the history of driver starts, mode sets and closes, in
// the order they happened, without the calls that failed, and kept short.
#include "platform/graph/graph_history.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graph/graph.h"
#include "support/graph_machine.h"

namespace {

using vpc::GraphEvent;
using Kind = vpc::GraphEvent::Kind;

TEST(GraphHistory, RecordsStartsModeSetsAndClosesInOrder) {
  std::vector<GraphEvent> seen;
  testing_vpc::RunOnAdapter(vpc::Adapter::Vga, [&] {
    testing_vpc::RegisterAllLinked();
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    SetGraphMode(0);
    SetGraphMode(7);   // no such mode: not entered
    RestoreCrtMode();  // the library stays initialised
    CloseGraph();
    CloseGraph();       // nothing left to close
    driver = HercMono;  // not on this adapter: not started
    InitGraph(driver, mode, "");
    driver = MCGA;
    mode = 5;
    InitGraph(driver, mode, "");
    seen = vpc::GraphHistory();
  });
  const std::vector<GraphEvent> expected = {{Kind::InitGraph, VGA, 2},
                                            {Kind::SetGraphMode, VGA, 0},
                                            {Kind::CloseGraph, VGA, 0},
                                            {Kind::InitGraph, MCGA, 5}};
  EXPECT_EQ(seen, expected);
}

TEST(GraphHistory, KeepsTheLatestEventsAndStartsEmptyOnEveryRun) {
  std::vector<GraphEvent> seen;
  testing_vpc::RunInMode(VGA, 2, [&] {
    for (std::size_t i = 0; i < 2 * vpc::kGraphHistoryLength; ++i)
      SetGraphMode(static_cast<int16_t>(i % 3));
    seen = vpc::GraphHistory();
  });
  // The first half, with the start, has been dropped.
  ASSERT_EQ(seen.size(), vpc::kGraphHistoryLength);
  const auto mode_of = [](std::size_t i) { return static_cast<int16_t>(i % 3); };
  EXPECT_EQ(seen.front(), (GraphEvent{Kind::SetGraphMode, VGA, mode_of(vpc::kGraphHistoryLength)}));
  EXPECT_EQ(seen.back(),
            (GraphEvent{Kind::SetGraphMode, VGA, mode_of(2 * vpc::kGraphHistoryLength - 1)}));
  testing_vpc::RunOnAdapter(vpc::Adapter::Vga, [&] { seen = vpc::GraphHistory(); });
  EXPECT_TRUE(seen.empty());
}

}  // namespace
