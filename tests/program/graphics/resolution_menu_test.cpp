// SPDX-License-Identifier: GPL-3.0-or-later
// The resolution menu as a user meets it: option 4 then 1 of the options
// menu, the list and the current resolution on the screen, the keys it takes
// and ignores, and the driver, mode and settings that a choice leaves for the
// next picture.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "platform/graph/graph_history.h"
#include "platform/video/cp437.h"
#include "platform/video/video.h"
#include "program/graphics/graph_config.h"
#include "program/screen/screen_kit.h"
#include "program/shell/shell.h"
#include "program/state/program_state.h"
#include "support/graph_machine.h"
#include "support/graphics_settings.h"
#include "support/scripted_screen.h"

namespace velmora::program {

namespace {

using graphics_test::kToOptionsMenu;
using graphics_test::QueryLibraryMode;
using graphics_test::ReadSettings;
using graphics_test::SettingsNow;
using screen_test::BlankRow;
using screen_test::DumpRow;
using screen_test::RowOf;
using screen_test::RunScripted;
using vpc::Adapter;

// A choice goes back to the options menu, so a script that wants the list again has to type both
// digits once more.
const std::string kOpenMenu = "41";

// A code page 437 text centred on its row, as an 80-character UTF-8 row.
std::string CentredRow(const std::string& cp437) {
  // The column is computed from the code page 437 bytes, where one byte is one screen cell. After
  // the conversion a letter such as \x8A takes two bytes in UTF-8, and a centre found from that
  // length could be off.
  return RowOf({{CenterColumn(cp437), vpc::Cp437ToUtf8(cp437)}});
}

// Two fixed rows, the title and the entry for option 4, stand for the whole options menu. The
// function takes a dump instead of reading the live screen, so it can check a snapshot from the
// middle of a run.
void ExpectOptionsMenuBack(const std::string& dump) {
  EXPECT_EQ(DumpRow(dump, 3), RowOf({{37, "OPZIONI"}}));
  EXPECT_EQ(DumpRow(dump, 15), RowOf({{5, "4   opzioni grafiche"}}));
}

struct ListingCase {
  const char* label;
  Adapter adapter;
  // The current resolution's name: a fixed text or the adapter's own mode.
  int16_t current_own_mode;
};

void PrintTo(const ListingCase& c, std::ostream* os) {
  *os << c.label << ", current resolution from mode " << c.current_own_mode;
}

// No resolution is chosen before the snapshot, so each number is the mode that start-up itself
// leaves for that adapter. Mode numbers belong to a driver: 1 on the Cga row and 1 on the Ega row
// are different resolutions.
const ListingCase kListings[] = {
    {"Cga", Adapter::Cga, 1},         {"Mcga", Adapter::Mcga, 5},
    {"Ega", Adapter::Ega, 1},         {"Ega64", Adapter::Ega64, 1},
    {"EgaMono", Adapter::EgaMono, 3}, {"Ibm8514", Adapter::Ibm8514, 1},
    {"Att400", Adapter::Att400, 5},   {"Vga", Adapter::Vga, 2},
    {"Pc3270", Adapter::Pc3270, 0},
};

// Instantiated tests carry the prefix "Adapters/", which keeps them apart from the plain TEST
// further down that uses the same suite name.
class ResolutionListing : public ::testing::TestWithParam<ListingCase> {};

// The entries come from ModeNames (checked against the library per adapter
// in the start-up tests); here: where and how the menu shows them.
TEST_P(ResolutionListing, ShowsTheCurrentResolutionAndEveryEntry) {
  const ListingCase& c = GetParam();
  // The first snapshot holds the open menu, the second the screen after Esc. Both are kept as
  // text, so later changes to the machine do not affect the checks.
  const auto run =
      RunScripted(kToOptionsMenu + kOpenMenu + "{snap}{Esc}{snap}", RunVelmora, c.adapter);
  ASSERT_EQ(run.snapshots.size(), 2u);
  const std::string& menu = run.snapshots[0];
  // The query runs a machine of its own and replaces the screen, which is why the checks below
  // read the saved snapshot. DetectedDriver is an argument, so it is read before the query starts.
  const std::string current =
      QueryLibraryMode(c.adapter, State().Graphics.DetectedDriver, c.current_own_mode).name;
  // The space after \x8A also ends the hex escape; a hex digit placed directly behind it would be
  // read as part of the same character.
  EXPECT_EQ(DumpRow(menu, 1), CentredRow("La risoluzione attuale \x8A " + current));
  for (int row : {2, 3, 4, 6}) EXPECT_EQ(DumpRow(menu, row), BlankRow()) << "row " << row;
  EXPECT_EQ(DumpRow(menu, 5), RowOf({{38, "SCEGLI"}}));
  // LastEntry is the index of the last entry, not a count, hence the <=. With LastEntry 5 the
  // entries 0 to 5 fill rows 7 to 12.
  for (int entry = 0; entry <= State().Graphics.LastEntry; ++entry) {
    EXPECT_EQ(DumpRow(menu, 7 + entry),
              RowOf({{25, std::to_string(entry) + "   " + State().Graphics.ModeNames[entry]}}))
        << "entry " << entry;
  }
  // The row right below the last entry must be empty, which catches a list that runs one entry too
  // far.
  EXPECT_EQ(DumpRow(menu, 8 + State().Graphics.LastEntry), BlankRow());
  ExpectOptionsMenuBack(run.snapshots[1]);
}

// The labels become the ends of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Adapters, ResolutionListing, ::testing::ValuesIn(kListings),
                         [](const auto& info) { return std::string(info.param.label); });

// While an emulation runs, the current resolution is named with the fixed
// spellings "Cga" and "Mcga"; the adapter's own modes by their list entry.
TEST(ResolutionListing, CurrentResolutionNamesAfterAChoice) {
  struct Case {
    Adapter adapter;
    const char* choice;
    const char* current;
  };
  // The first element names its type so that the loop can deduce the list's element type; the
  // later ones can then be plain braces.
  for (const Case c : {Case{Adapter::Vga, "0", "320 x 200 Cga C1"},
                       {Adapter::Vga, "1", "640 x 200 Cga Hi"},
                       {Adapter::Ega, "2", "640 x 480 Mcga Hi"},
                       {Adapter::EgaMono, "1", "640 x 200 Cga Hi"},
                       {Adapter::Pc3270, "0", "320 x 200 Cga C1"}}) {
    SCOPED_TRACE(std::string("choice ") + c.choice);
    const auto run = RunScripted(kToOptionsMenu + kOpenMenu + c.choice + kOpenMenu + "{snap}",
                                 RunVelmora, c.adapter);
    ASSERT_EQ(run.snapshots.size(), 1u);
    EXPECT_EQ(DumpRow(run.snapshots[0], 1),
              CentredRow(std::string("La risoluzione attuale \x8A ") + c.current));
  }
  // On a VGA the keys 0 to 2 are emulations and its own modes start at key 3, so this is the case
  // where the name must equal the list entry, not a fixed spelling.
  const auto run = RunScripted(kToOptionsMenu + kOpenMenu + "3" + kOpenMenu + "{snap}", RunVelmora,
                               Adapter::Vga);
  ASSERT_EQ(run.snapshots.size(), 1u);
  EXPECT_EQ(DumpRow(run.snapshots[0], 1),
            CentredRow("La risoluzione attuale \x8A " + State().Graphics.ModeNames[3]));
}

TEST(ResolutionMenuHercules, ShowsItsMessageAndChangesNothing) {
  // The 0 would pick an entry on other adapters. Here it is just the key that dismisses the
  // message, and the second snapshot shows the options menu again.
  const auto run =
      RunScripted(kToOptionsMenu + kOpenMenu + "{snap}0{snap}", RunVelmora, Adapter::Herc);
  ASSERT_EQ(run.snapshots.size(), 2u);
  const std::string& message = run.snapshots[0];
  // Row 1 would hold the current resolution and rows 5 and 7 onwards the list, so blank rows here
  // show that the menu itself was not drawn.
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(DumpRow(message, row), BlankRow()) << "row " << row;
  EXPECT_EQ(
      DumpRow(message, 10),
      RowOf({{1, "La scheda grafica monocromatica Hercules ammette solo un tipo di risoluzione"}}));
  EXPECT_EQ(DumpRow(message, 11), RowOf({{1, "(peraltro molto buona: 720x348)."}}));
  EXPECT_EQ(DumpRow(message, 23), RowOf({{26, "PER CONTINUARE, PREMI UN TASTO"}}));
  ExpectOptionsMenuBack(run.snapshots[1]);
  EXPECT_EQ(State().Graphics.GraphDriver, HercMono);
  EXPECT_EQ(State().Graphics.GraphMode, 0);
}

// Enter and Esc leave the menu: no mode is selected, so even a typed ASPECT
// stays, and the screen is the options menu in text mode.
TEST(ResolutionMenuLeave, EnterAndEscChangeNothing) {
  // Vga and EgaMono offer emulations beside their own modes, while Cga only switches between its
  // own, so both kinds of menu are left with both keys.
  for (const Adapter adapter : {Adapter::Vga, Adapter::Cga, Adapter::EgaMono}) {
    for (const char* leave : {"{Esc}", "{Enter}"}) {
      SCOPED_TRACE(std::string(leave) + " on adapter " + std::to_string(static_cast<int>(adapter)));
      // The keys are 4, 3, then the value 1.2. Choosing a resolution sets the aspect anew, so a
      // surviving 1.2 is the sign that no mode was selected.
      const std::string typed_aspect = "431.2{Enter}";
      const auto before = RunScripted(kToOptionsMenu + typed_aspect, RunVelmora, adapter);
      // The settings are copied here because the next run replaces the program state they come
      // from.
      const SettingsNow expected = ReadSettings();
      const auto after =
          RunScripted(kToOptionsMenu + typed_aspect + kOpenMenu + leave, RunVelmora, adapter);
      const SettingsNow seen = ReadSettings();
      // Compared with 1.2 itself and not with the first run: if the typed value were ignored in
      // both runs, they would still agree with each other.
      EXPECT_EQ(seen.aspect, Real(1.2));
      EXPECT_EQ(seen.graph_driver, expected.graph_driver);
      EXPECT_EQ(seen.graph_mode, expected.graph_mode);
      EXPECT_EQ(seen.frame_color, expected.frame_color);
      EXPECT_EQ(seen.text_scale_y, expected.text_scale_y);
      EXPECT_FALSE(vpc::Video().graphics_mode);
      // Both runs end in the options menu, so the whole final screen must match, not just the rows
      // that name the menu.
      EXPECT_EQ(after.final_dump, before.final_dump);
    }
  }
}

struct ChoiceCase {
  const char* label;
  Adapter adapter;
  // Keys typed in the menu; "|" opens it again (4, then 1).
  std::string keys;
  // The driver and mode in force after the last key, then the lowest and highest mode of that
  // driver. The range follows the driver, not the adapter: a VGA that emulates CGA reports 0 to 4
  // instead of 0 to 2.
  int16_t driver, mode, lo_mode, hi_mode;
  // A value is given where the program sets its own ratio in place of the library's, as with 0.5
  // for the 640 x 200 CGA emulation on an Ega.
  std::optional<double> aspect;  // none: the library's aspect ratio
  uint16_t frame_color, draw_color;
  // A tenth of the picture size in pixels: 320 x 200 gives 32 and 20, 640 x 350 gives 64 and 35,
  // 640 x 480 gives 64 and 48.
  int16_t text_scale_x, text_scale_y;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.label << ": keys \"" << c.keys << "\" give driver " << c.driver << " mode " << c.mode
      << " (modes " << c.lo_mode << ".." << c.hi_mode << ")";
}

// On a Vga, "6az4" skips three keys and takes entry 4, which is VGA mode 1 because its own modes
// begin at entry 3. On a Cga or Mcga the entry number is the mode itself. EgaMono has a single own
// entry, key 3, which is also mode 3. Rows with "|" start from a running emulation, or from a mode
// chosen before, to show that nothing of the earlier choice remains.
const ChoiceCase kChoices[] = {
    {"VgaIgnoresSixAndLettersTakesFour", Adapter::Vga, "6az4", VGA, 1, 0, 2, std::nullopt, 11, 15,
     64, 35},
    {"VgaOwnHighest", Adapter::Vga, "5", VGA, 2, 0, 2, 1.0, 11, 15, 64, 48},
    {"VgaCgaC1", Adapter::Vga, "0", CGA, 1, 0, 4, std::nullopt, 1, 3, 32, 20},
    {"VgaCgaHi", Adapter::Vga, "1", CGA, 4, 0, 4, std::nullopt, 1, 1, 64, 20},
    {"VgaMcgaHi", Adapter::Vga, "2", MCGA, 5, 0, 5, 1.0, 1, 1, 64, 48},
    {"VgaMcgaWhileCgaRuns", Adapter::Vga, "0|2", MCGA, 5, 0, 5, 1.0, 1, 1, 64, 48},
    {"VgaCgaWhileMcgaRuns", Adapter::Vga, "2|0", CGA, 1, 0, 4, std::nullopt, 1, 3, 32, 20},
    {"VgaOwnAfterCgaHi", Adapter::Vga, "1|3", VGA, 0, 0, 2, std::nullopt, 11, 15, 64, 20},
    {"EgaCgaC1", Adapter::Ega, "0", CGA, 1, 0, 4, 1.0, 1, 3, 32, 20},
    {"EgaCgaHi", Adapter::Ega, "1", CGA, 4, 0, 4, 0.5, 1, 1, 64, 20},
    {"EgaMcgaHi", Adapter::Ega, "2", MCGA, 5, 0, 5, std::nullopt, 1, 1, 64, 48},
    {"EgaOwnLow", Adapter::Ega, "3", EGA, 0, 0, 1, std::nullopt, 11, 15, 64, 20},
    {"Ega64OwnHigh", Adapter::Ega64, "4", EGA64, 1, 0, 1, std::nullopt, 11, 15, 64, 35},
    {"EgaMonoCgaC1", Adapter::EgaMono, "0", CGA, 1, 0, 4, 0.96, 1, 3, 32, 20},
    {"EgaMonoCgaHi", Adapter::EgaMono, "1", CGA, 4, 0, 4, 0.48, 1, 1, 64, 20},
    {"EgaMonoMcgaHi", Adapter::EgaMono, "2", MCGA, 5, 0, 5, 1.12, 1, 1, 64, 48},
    {"EgaMonoOwnIgnoresFour", Adapter::EgaMono, "43", EGAMono, 3, 3, 3, std::nullopt, 1, 1, 64, 35},
    {"EgaMonoOwnAfterCga", Adapter::EgaMono, "0|3", EGAMono, 3, 3, 3, std::nullopt, 1, 1, 64, 35},
    {"Pc3270OwnAfterCgaHi", Adapter::Pc3270, "1|3", PC3270, 0, 0, 0, std::nullopt, 1, 1, 72, 35},
    {"Ibm8514OwnLow", Adapter::Ibm8514, "3", IBM8514, 0, 0, 1, 1.0, 255, 255, 64, 48},
    {"CgaOwnModeZero", Adapter::Cga, "0", CGA, 0, 0, 4, std::nullopt, 1, 3, 32, 20},
    {"CgaIgnoresFiveTakesFour", Adapter::Cga, "54", CGA, 4, 0, 4, std::nullopt, 1, 1, 64, 20},
    {"McgaOwnModeThree", Adapter::Mcga, "3", MCGA, 3, 0, 5, std::nullopt, 1, 3, 32, 20},
    {"McgaOwnModeFive", Adapter::Mcga, "1|5", MCGA, 5, 0, 5, 1.0, 1, 1, 64, 48},
    {"AttOwnModeFive", Adapter::Att400, "5", ATT400, 5, 0, 5, std::nullopt, 1, 1, 64, 40},
    {"AttOwnModeTwo", Adapter::Att400, "2", ATT400, 2, 0, 5, std::nullopt, 1, 3, 32, 20},
};

// The menu is opened once before the first key, so an empty string still opens it, and "0|2"
// becomes "410412": open, choose 0, open again, choose 2.
std::string MenuKeys(const std::string& keys) {
  std::string script = kOpenMenu;
  for (const char key : keys) script += key == '|' ? kOpenMenu : std::string(1, key);
  return script;
}

class ResolutionChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ResolutionChoice, LeavesDriverModeAndSettingsForTheNextPicture) {
  const ChoiceCase& c = GetParam();
  const auto run = RunScripted(kToOptionsMenu + MenuKeys(c.keys) + "{snap}", RunVelmora, c.adapter);
  // Read straight after the run, before the library query below can start another machine.
  const SettingsNow seen = ReadSettings();
  ASSERT_EQ(run.snapshots.size(), 1u);
  ExpectOptionsMenuBack(run.snapshots[0]);
  EXPECT_EQ(seen.graph_driver, c.driver);
  EXPECT_EQ(seen.graph_mode, c.mode);
  EXPECT_EQ(seen.lo_mode, c.lo_mode);
  EXPECT_EQ(seen.hi_mode, c.hi_mode);
  // The library runs that driver and mode, with the text screen shown.
  EXPECT_EQ(vpc::Video().driver, c.driver);
  EXPECT_EQ(vpc::Video().mode, c.mode);
  EXPECT_FALSE(vpc::Video().graphics_mode);
  // The query runs only for rows without a fixed ratio. It replaces the machine, so it has to stay
  // behind the checks of Video() above.
  const Real aspect =
      c.aspect ? Real(*c.aspect) : QueryLibraryMode(c.adapter, c.driver, c.mode).aspect;
  EXPECT_EQ(seen.aspect, aspect);
  EXPECT_EQ(seen.frame_color, c.frame_color);
  EXPECT_EQ(seen.draw_color, c.draw_color);
  EXPECT_EQ(seen.text_scale_x, c.text_scale_x);
  EXPECT_EQ(seen.text_scale_y, c.text_scale_y);
}

INSTANTIATE_TEST_SUITE_P(Choices, ResolutionChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.label); });

// What the library does for one choice, in order: the history of a run that
// makes the choice, past that of the same run stopped just before its key.
struct RestartCase {
  const char* label;
  Adapter adapter;
  // Passed through MenuKeys, so an empty text still opens the menu and a final "|" leaves it open,
  // ready for the choice.
  std::string before;  // menu keys before the choice; "|" opens the menu again
  // Appended to the script as it stands, so "|" has no special meaning here, and key names such as
  // {Esc} can be used.
  std::string choice;
  // Empty when the choice must not reach the graphics library at all.
  std::vector<vpc::GraphEvent> events;
};

using Kind = vpc::GraphEvent::Kind;
constexpr vpc::GraphEvent Init(int16_t driver, int16_t mode) {
  return {Kind::InitGraph, driver, mode};
}
constexpr vpc::GraphEvent Set(int16_t driver, int16_t mode) {
  return {Kind::SetGraphMode, driver, mode};
}
// The pair is the driver and mode being closed; in the table it repeats the Set just before it.
constexpr vpc::GraphEvent Close(int16_t driver, int16_t mode) {
  return {Kind::CloseGraph, driver, mode};
}

// A driver can start in a mode carried over from the one before, and only the last Set brings the
// chosen one. From VGA mode 2, key 2 gives Init(MCGA, 2) and then Set(MCGA, 5). EGAMono differs:
// it starts in mode 3 although CGA was closed in mode 1.
const RestartCase kRestarts[] = {
    // An emulation in use is taken back to CGA mode 1 and closed first; the
    // next driver starts in the mode recorded then.
    {"VgaMcgaWhileCgaRuns",
     Adapter::Vga,
     "0|",
     "2",
     {Set(CGA, 1), Close(CGA, 1), Init(CGA, 1), Set(CGA, 1), Close(CGA, 1), Init(MCGA, 1),
      Set(MCGA, 5)}},
    {"VgaOwnAfterCgaHi",
     Adapter::Vga,
     "1|",
     "4",
     {Set(CGA, 4), Close(CGA, 4), Init(CGA, 4), Set(CGA, 1), Close(CGA, 1), Init(VGA, 1),
      Set(VGA, 1)}},
    {"EgaMonoOwnAfterCga",
     Adapter::EgaMono,
     "0|",
     "3",
     {Set(CGA, 1), Close(CGA, 1), Init(CGA, 1), Set(CGA, 1), Close(CGA, 1), Init(EGAMono, 3),
      Set(EGAMono, 3)}},
    // From the adapter's own mode the emulation starts at once.
    {"VgaMcgaFromOwnMode",
     Adapter::Vga,
     "",
     "2",
     {Set(VGA, 2), Close(VGA, 2), Init(MCGA, 2), Set(MCGA, 5)}},
    {"EgaCgaFromOwnMode",
     Adapter::Ega,
     "",
     "0",
     {Set(EGA, 1), Close(EGA, 1), Init(CGA, 1), Set(CGA, 1)}},
    // Other adapters only switch the mode.
    {"CgaOwnMode", Adapter::Cga, "", "0", {Set(CGA, 0)}},
    {"McgaOwnMode", Adapter::Mcga, "", "3", {Set(MCGA, 3)}},
    {"AttOwnMode", Adapter::Att400, "", "5", {Set(ATT400, 5)}},
    {"VgaEsc", Adapter::Vga, "0|", "{Esc}", {}},
    {"VgaEnter", Adapter::Vga, "", "{Enter}", {}},
    {"Hercules", Adapter::Herc, "", "0", {}},
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.label; }

class ResolutionRestart : public ::testing::TestWithParam<RestartCase> {};

// Two runs share the same opening keys and differ only in the choice, so whatever start-up and the
// earlier keys do need not be spelled out in the table.
TEST_P(ResolutionRestart, StartsAndClosesTheDriversInOrder) {
  const RestartCase& c = GetParam();
  const std::string keys = kToOptionsMenu + MenuKeys(c.before);
  RunScripted(keys, RunVelmora, c.adapter);
  // A copy is needed, since the second run records a history of its own.
  std::vector<vpc::GraphEvent> expected = vpc::GraphHistory();
  expected.insert(expected.end(), c.events.begin(), c.events.end());
  RunScripted(keys + c.choice, RunVelmora, c.adapter);
  // Whole histories are compared, so an extra, missing or reordered call fails the test, and a row
  // without events demands that both runs match exactly.
  EXPECT_EQ(vpc::GraphHistory(), expected);
}

INSTANTIATE_TEST_SUITE_P(Choices, ResolutionRestart, ::testing::ValuesIn(kRestarts),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

}  // namespace velmora::program
