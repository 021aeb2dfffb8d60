// SPDX-License-Identifier: GPL-3.0-or-later
// velmora programs saving into one directory at the same time: every save
// succeeds, none overwrites another's picture or loses a names-list line,
// and no temporary file is left. Two programs of many default-named saves
// each take their own numbers from "Default.NM"; fifty programs at once,
// saving one name or a default name each, each get their picture and their
// line (a program's clean-up of left-over temporary files never takes
// another running program's).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/host_files.h"
#include "support/save_session.h"
#include "support/subprocess.h"

namespace velmora::program {

namespace {

// The lines of the names list in `dir`, without their CR LF.
std::multiset<std::string> ListedNames(const std::string& dir) {
  std::istringstream list(ReadHostFile(std::filesystem::path(dir) / "disegni.fil"));
  std::multiset<std::string> listed;
  for (std::string line; std::getline(list, line);) listed.insert(line.substr(0, line.find('\r')));
  return listed;
}

// The files in `dir` whose names end in `ending`.
std::set<std::string> FilesEndingIn(const std::string& dir, const std::string& ending) {
  std::set<std::string> found;
  for (const std::string& name : ListHostDir(dir))
    if (name.ends_with(ending)) found.insert(name);
  return found;
}

// Runs `programs` velmora programs at once in the current directory, each
// with `keys`; fails the test unless every one ends with exit code 0.
void RunAtOnce(int programs, const std::string& keys, const std::string& options) {
  const std::string run = "\"$1\" --headless " + options + " --keys \"$2\"";
  // Each program's exit code is checked; the first failure is the result.
  const std::string script = "pids=''; for i in $(seq " + std::to_string(programs) + "); do " +
                             run + " & pids=\"$pids $!\"; done; status=0; for p in $pids; do " +
                             "wait $p || status=$?; done; exit $status";
  const testing_vpc::ProcessResult all =
      testing_vpc::RunProcess("/bin/sh", {"-c", script, "sh", VELMORA_BINARY, keys});
  ASSERT_EQ(all.exit_code, 0) << all.err;
}

constexpr int kSavesEach = 40;

TEST(ConcurrentSaves, EachDefaultNameIsTakenOnce) {
  testing_vpc::TempWorkDir dir;
  // On a CGA adapter the plot is in 320 x 200, which saves; three empty
  // answers take the next default name.
  std::string keys = save_test::KeysToPlot("");
  for (int i = 0; i < kSavesEach; ++i) keys += "2{Enter}{Enter}{Enter}";
  RunAtOnce(2, keys, "--adapter cga");

  std::set<std::string> expected;
  for (int n = 0; n < 2 * kSavesEach; ++n) expected.insert(std::to_string(n) + ".b11");
  EXPECT_EQ(FilesEndingIn(dir.path(), ".b11"), expected);
  EXPECT_EQ(ListedNames(dir.path()), std::multiset<std::string>(expected.begin(), expected.end()));
  EXPECT_EQ(ReadHostFile(std::filesystem::path(dir.path()) / "Default.NM"),
            save_test::CounterBytes(2 * kSavesEach - 1));
}

struct ManyProgramsCase {
  const char* what;
  const char* picture_name;  // typed at the name question; empty: a default name
};

void PrintTo(const ManyProgramsCase& c, std::ostream* out) { *out << c.what; }

class ManyProgramsSaving : public ::testing::TestWithParam<ManyProgramsCase> {};

constexpr int kPrograms = 50;

TEST_P(ManyProgramsSaving, EverySaveIsThereAndListedOnce) {
  testing_vpc::TempWorkDir dir;
  const std::string name = GetParam().picture_name;
  // Drive A: is the directory; the CGA emulation of the VGA (4102 in the
  // options) saves 320 x 200 pictures as NAME.b11.
  RunAtOnce(kPrograms,
            "{Enter}{Enter}{Enter}S4102{Enter}{Enter}{Enter}S2A{Enter}" + name + "{Enter}{Enter}",
            "--drive A=.");

  std::multiset<std::string> expected_lines;
  for (int n = 0; n < kPrograms; ++n)
    expected_lines.insert((name.empty() ? std::to_string(n) : name) + ".b11");
  EXPECT_EQ(ListedNames(dir.path()), expected_lines);
  EXPECT_EQ(FilesEndingIn(dir.path(), ".b11"),
            std::set<std::string>(expected_lines.begin(), expected_lines.end()));
  for (const std::string& picture : FilesEndingIn(dir.path(), ".b11"))
    EXPECT_EQ(ReadHostFile(std::filesystem::path(dir.path()) / picture).size(), 16004u) << picture;
  EXPECT_EQ(FilesEndingIn(dir.path(), "").size(),
            std::set<std::string>(expected_lines.begin(), expected_lines.end()).size() + 1 +
                (name.empty() ? 1 : 0))
      << "only the pictures, the names list and the counter file";
}

INSTANTIATE_TEST_SUITE_P(Names, ManyProgramsSaving,
                         ::testing::Values(ManyProgramsCase{"one name", "PIPPO"},
                                           ManyProgramsCase{"default names", ""}),
                         NameByWhat());

}  // namespace

}  // namespace velmora::program
