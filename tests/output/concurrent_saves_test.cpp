// Two velmora programs saving default-named pictures into one directory at
// the same time: each save takes its own number from "Default.NM", so no
// picture overwrites another and the names list holds every one once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/headless_run.h"
#include "support/host_files.h"
#include "support/save_session.h"
#include "support/subprocess.h"

namespace {

constexpr int kSavesEach = 40;

TEST(ConcurrentSaves, EachDefaultNameIsTakenOnce) {
  testing_vpc::TempWorkDir dir;
  // On a CGA adapter the plot is in 320 x 200, which saves; three empty
  // answers take the next default name.
  std::string keys = save_test::KeysToPlot("");
  for (int i = 0; i < kSavesEach; ++i) keys += "2{Enter}{Enter}{Enter}";
  const std::string run = "\"$1\" --headless --adapter cga --keys \"$2\"";
  const testing_vpc::ProcessResult both = testing_vpc::RunProcess(
      "/bin/sh", {"-c", run + " & " + run + " & wait $!; first=$?; wait; exit $first", "sh",
                  VELMORA_BINARY, keys});
  ASSERT_EQ(both.exit_code, 0) << both.err;

  std::set<std::string> expected;
  for (int n = 0; n < 2 * kSavesEach; ++n) expected.insert(std::to_string(n) + ".b11");
  std::set<std::string> pictures;
  for (const std::string& name : ListHostDir(dir.path()))
    if (name.ends_with(".b11")) pictures.insert(name);
  EXPECT_EQ(pictures, expected);

  std::istringstream list(ReadHostFile(std::filesystem::path(dir.path()) / "disegni.fil"));
  std::multiset<std::string> listed;
  for (std::string line; std::getline(list, line);) listed.insert(line.substr(0, line.find('\r')));
  EXPECT_EQ(listed, std::multiset<std::string>(expected.begin(), expected.end()));
  EXPECT_EQ(ReadHostFile(std::filesystem::path(dir.path()) / "Default.NM"),
            save_test::CounterBytes(2 * kSavesEach - 1));
}

}  // namespace
