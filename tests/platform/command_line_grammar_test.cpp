// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line grammar that velmora, velmora-view and velmora-plot share,
// as a user meets it: one table of command lines over the three programs
// (--opt VALUE and --opt=VALUE, -o - for standard output, "--", -h and
// --version, combined short options, refusals with the usage line), writes
// to a full standard output, and --print-command split into words as a shell
// would split them but never run through one.
#include "platform/command_line_grammar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/host_files.h"
#include "support/subprocess.h"
#include "velmora_version.h"

namespace {

namespace fs = std::filesystem;
using testing_vpc::ProcessResult;
using testing_vpc::RunProcess;
using testing_vpc::TempWorkDir;

// Runs the three programs as child processes and compares what comes back with what is expected.
// GrammarCase rows feed one parameterised test, which fills a fresh work directory, starts the
// program through /bin/sh so that a row can redirect its output, and then checks exit code, both
// streams and files. SplitCase rows call vpc::SplitCommandWords directly, with no child process.
// The help and print tests start a program without a shell, and the print test follows one command
// from the option down to the arguments the started script receives. File names are mostly
// relative, so the TempWorkDir must exist before anything runs.
enum class Program { kVelmora, kView, kPlot };

// The three macros expand to the paths of the executables. The switch has no default, so compilers
// that check enum switches can point at it when a Program is added; the return after it only
// serves a value outside the enum.
const char* BinaryOf(Program program) {
  switch (program) {
    case Program::kVelmora:
      return VELMORA_BINARY;
    case Program::kView:
      return VELMORA_VIEW_BINARY;
    case Program::kPlot:
      return VELMORA_PLOT_BINARY;
  }
  return "";
}

// One command line and what it must do. The work directory holds PIC.b25
// and picture.raw, the same blank picture saved in the MCGA emulation
// (driver 2, mode 5, 640x480 at one bit per pixel).
struct GrammarCase {
  // Identifies the row in failure messages, through operator<< below.
  const char* what;
  Program program;
  // Each element reaches the program as exactly one argument, blanks included, so "y = x" needs no
  // shell quoting here.
  std::vector<std::string> args;
  // Appended to the shell command that runs the program (">/dev/full").
  const char* redirect;
  // The shell's exit code, which is the program's own because the program is the only command the
  // shell runs.
  int exit_code;
  // Fragments that standard output and standard error hold ("" for any).
  std::string out_part;
  // May span lines: view_unknown_option holds the message, a newline and the usage line, which
  // also proves that the two follow each other directly. The same search serves out_part, which
  // has to stay "" in rows that redirect to /dev/full, since nothing is captured there.
  std::string err_part;
  // How many lines standard error holds.
  int err_lines;
  // A file the run writes in the work directory ("" for none).
  const char* written;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GrammarCase. Without it a failing row would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const GrammarCase& c) { return out << c.what; }

// The first four bytes of the PNG signature. The \x escape ends after 89 because P is not a
// hexadecimal digit; a letter from A to F there would be drawn into the escape.
const std::string kPng = "\x89PNG";
// A std::string rather than the bare macro, so that the rows below can join it to literals with +.
const std::string kVersion = VELMORA_VERSION;

// Worked out: 0x027f is 639 and 0x01df is 479, so 640 by 480; 640 pixels at one bit each make 80
// bytes a row, and the whole file has 4 + 38400 = 38404 bytes. Changing the size means changing
// the header and the byte count together.
std::string BlankMcgaPicture() {
  // Width - 1 and height - 1 as 16-bit little-endian numbers, then 480 rows
  // of 80 bytes.
  return std::string("\x7f\x02\xdf\x01", 4) + std::string(80 * 480, '\0');
}

// Holds no state or set-up of its own; it only ties the test body to the rows, so nothing carries
// over from one row to the next through it.
class GrammarTable : public testing::TestWithParam<GrammarCase> {};

TEST_P(GrammarTable, ExitCodeOutputAndFiles) {
  const GrammarCase& c = GetParam();
  // Lives to the end of the test body, past the last file check. The rows and the checks below use
  // relative names, so they count on this directory being the current one, for the test and for
  // the child alike.
  TempWorkDir work;
  // Both files are written for each row, whether it reads them or not. Rows that open PIC.b25 give
  // no driver or mode, while rows that open picture.raw give both as options.
  WriteHostFile(fs::path(work.path()) / "PIC.b25", BlankMcgaPicture());
  WriteHostFile(fs::path(work.path()) / "picture.raw", BlankMcgaPicture());
  // After -c and the script, sh takes the next argument as $0 and the rest as $1 onwards. For
  // plot_report_to_full the script reads "$0" "$@" >/dev/full, with $0 the plot executable, $1 "y
  // = x" and $2 "--report". The quotes around $@ keep each argument whole, and the redirection
  // stands outside them so that the shell acts on it.
  std::vector<std::string> args = {"-c", std::string("\"$0\" \"$@\" ") + c.redirect,
                                   BinaryOf(c.program)};
  // Must come after the executable: the first argument behind the script becomes $0, so a row's
  // argument put there would be run as the program.
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProcessResult run = RunProcess("/bin/sh", args);
  // Standard error goes into the failure message, as it usually tells why the code differs.
  EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
  // Searching for "" finds it at position 0, so an empty fragment passes for any output. The
  // fragment may stand anywhere, not just at the start, and the message is cut to 200 bytes
  // because the output may be a whole picture.
  EXPECT_NE(run.out.find(c.out_part), std::string::npos) << run.out.substr(0, 200);
  EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
  // Counts newline characters, so a last line without one would not be counted. With 0 expected, a
  // stray warning line fails the row even though its err_part is "".
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.err_lines) << run.err;
  // Looks at the first character, so a row without a file must give "" and never a null pointer.
  // Only the file's presence is checked, not its contents.
  if (*c.written) {
    EXPECT_TRUE(fs::is_regular_file(c.written)) << c.written;
  }
  // "-" always stands for standard output, never for a file of that name.
  EXPECT_FALSE(fs::exists("-"));
}

// Refused command lines end with 2 in all three programs, but an output that cannot be written
// gives 1 from velmora-view and velmora-plot and 2 from velmora, where only the message tells the
// cases apart. The line count separates a broken grammar (2, with the usage line) from a wrong
// value (1). Combined options are read from the left: -ho x.png prints the help, while -oh writes
// a file named h.
INSTANTIATE_TEST_SUITE_P(
    ThreePrograms, GrammarTable,
    testing::Values(
        // -o - and its kin write to standard output.
        GrammarCase{
            "view_dash_is_stdout", Program::kView, {"PIC.b25", "-o", "-"}, "", 0, kPng, "", 0, ""},
        GrammarCase{"velmora_screenshot_dash_is_stdout",
                    Program::kVelmora,
                    {"--headless", "--screenshot", "-"},
                    "",
                    0,
                    kPng,
                    "",
                    0,
                    ""},
        GrammarCase{"velmora_text_dump_dash_is_stdout",
                    Program::kVelmora,
                    {"--headless", "--text-dump=-"},
                    "",
                    0,
                    "\ncursor ",
                    "",
                    0,
                    ""},
        GrammarCase{"plot_dash_is_stdout",
                    Program::kPlot,
                    {"y = x", "--size", "20x20", "-o", "-"},
                    "",
                    0,
                    kPng,
                    "",
                    0,
                    ""},
        GrammarCase{"velmora_both_on_stdout",
                    Program::kVelmora,
                    {"--headless", "--text-dump", "-", "--screenshot", "-"},
                    "",
                    2,
                    "",
                    "would both write to standard output",
                    1,
                    ""},
        // --opt=value wherever --opt value works.
        GrammarCase{"view_driver_with_equals",
                    Program::kView,
                    {"picture.raw", "--driver=2", "--mode=5", "-o", "out.png"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "out.png"},
        GrammarCase{"velmora_adapter_with_equals",
                    Program::kVelmora,
                    {"--adapter=cga", "--headless", "--text-dump", "t.txt"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "t.txt"},
        GrammarCase{"plot_size_with_equals",
                    Program::kPlot,
                    {"y = x", "--size=20x20", "-o", "p.png"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "p.png"},
        // A short option's value joined to it.
        GrammarCase{"plot_joined_short_value",
                    Program::kPlot,
                    {"y=x", "--size", "20x20", "-of.png"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "f.png"},
        GrammarCase{"view_joined_short_value",
                    Program::kView,
                    {"-oview.png", "PIC.b25"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "view.png"},
        // -- ends the options.
        GrammarCase{"plot_equation_after_dashes",
                    Program::kPlot,
                    {"--size", "20x20", "-o", "m.png", "--", "-y = x^3"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "m.png"},
        GrammarCase{"plot_dash_equation_without_dashes",
                    Program::kPlot,
                    {"-y = x^3"},
                    "",
                    2,
                    "",
                    "unknown option -y (see --help; an EQUATION that begins with - goes after --)",
                    2,
                    ""},
        GrammarCase{"view_file_after_dashes",
                    Program::kView,
                    {"--", "PIC.b25"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "PIC.b25.png"},
        GrammarCase{"velmora_dashes_alone",
                    Program::kVelmora,
                    {"--headless", "--text-dump", "d.txt", "--"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "d.txt"},
        GrammarCase{"velmora_argument_after_dashes",
                    Program::kVelmora,
                    {"--headless", "--", "--help"},
                    "",
                    2,
                    "",
                    "takes no arguments, only options: --help",
                    2,
                    ""},
        // -h, --help and --version in all three.
        GrammarCase{
            "plot_h", Program::kPlot, {"-h"}, "", 0, "Usage: velmora-plot [OPTION]...", "", 0, ""},
        GrammarCase{
            "view_h", Program::kView, {"-h"}, "", 0, "Usage: velmora-view [OPTION]...", "", 0, ""},
        GrammarCase{
            "velmora_h", Program::kVelmora, {"-h"}, "", 0, "Usage: velmora [OPTION]...", "", 0, ""},
        GrammarCase{"plot_version",
                    Program::kPlot,
                    {"--version"},
                    "",
                    0,
                    "velmora-plot (velmora) " + kVersion + "\nCopyright",
                    "",
                    0,
                    ""},
        GrammarCase{"view_version",
                    Program::kView,
                    {"--version"},
                    "",
                    0,
                    "velmora-view (velmora) " + kVersion + "\n",
                    "",
                    0,
                    ""},
        GrammarCase{"velmora_version",
                    Program::kVelmora,
                    {"--version"},
                    "",
                    0,
                    "velmora (velmora) " + kVersion + "\n",
                    "",
                    0,
                    ""},
        GrammarCase{"plot_version_licence",
                    Program::kPlot,
                    {"--version"},
                    "",
                    0,
                    "\nLicense GPL-3.0-or-later",
                    "",
                    0,
                    ""},
        // Combined short options: -h first answers at once; -o takes the rest.
        GrammarCase{"plot_combined_help_first",
                    Program::kPlot,
                    {"y = x", "-ho", "x.png"},
                    "",
                    0,
                    "Usage: velmora-plot",
                    "",
                    0,
                    ""},
        GrammarCase{"plot_combined_output_first",
                    Program::kPlot,
                    {"y = x", "--size", "20x20", "-oh"},
                    "",
                    0,
                    "",
                    "",
                    0,
                    "h"},
        // A broken grammar: the message, then the usage line, exit code 2.
        GrammarCase{"view_unknown_option",
                    Program::kView,
                    {"PIC.b25", "--bogus"},
                    "",
                    2,
                    "",
                    "velmora-view: unknown option --bogus (see --help)\n"
                    "Usage: velmora-view [OPTION]... FILE\n",
                    2,
                    ""},
        GrammarCase{"plot_missing_value",
                    Program::kPlot,
                    {"y = x", "--size"},
                    "",
                    2,
                    "",
                    "velmora-plot: --size needs a value (see --help)\n"
                    "Usage: velmora-plot [OPTION]... [--] EQUATION\n",
                    2,
                    ""},
        GrammarCase{"velmora_unwanted_value",
                    Program::kVelmora,
                    {"--headless=1"},
                    "",
                    2,
                    "",
                    "velmora: --headless takes no value (see --help)\nUsage: velmora [OPTION]...\n",
                    2,
                    ""},
        GrammarCase{"velmora_unknown_short",
                    Program::kVelmora,
                    {"-q"},
                    "",
                    2,
                    "",
                    "velmora: unknown option -q (see --help)\n",
                    2,
                    ""},
        // A wrong value: one line.
        GrammarCase{"view_driver_not_a_number",
                    Program::kView,
                    {"picture.raw", "--driver=x", "--mode=5"},
                    "",
                    2,
                    "",
                    "--driver: not a driver",
                    1,
                    ""},
        GrammarCase{"velmora_print_command_unclosed",
                    Program::kVelmora,
                    {"--print-command", "lp -d 'office"},
                    "",
                    2,
                    "",
                    "--print-command: an unclosed ' in: lp -d 'office",
                    1,
                    ""},
        // Standard output that cannot be written: one line and the
        // program's code for an output it could not write.
        GrammarCase{"plot_report_to_full",
                    Program::kPlot,
                    {"y = x", "--report"},
                    ">/dev/full",
                    1,
                    "",
                    "velmora-plot: cannot write to standard output: No space left",
                    1,
                    ""},
        GrammarCase{"plot_help_to_full",
                    Program::kPlot,
                    {"--help"},
                    ">/dev/full",
                    1,
                    "",
                    "velmora-plot: cannot write to standard output",
                    1,
                    ""},
        GrammarCase{"plot_version_to_full",
                    Program::kPlot,
                    {"--version"},
                    ">/dev/full",
                    1,
                    "",
                    "velmora-plot: cannot write to standard output",
                    1,
                    ""},
        GrammarCase{"plot_picture_to_full",
                    Program::kPlot,
                    {"y = x", "--size", "20x20", "-o-"},
                    ">/dev/full",
                    1,
                    "",
                    "velmora-plot: cannot write standard output",
                    1,
                    ""},
        GrammarCase{"view_help_to_full",
                    Program::kView,
                    {"--help"},
                    ">/dev/full",
                    1,
                    "",
                    "velmora-view: cannot write to standard output",
                    1,
                    ""},
        GrammarCase{"view_picture_to_full",
                    Program::kView,
                    {"PIC.b25", "-o", "-"},
                    ">/dev/full",
                    1,
                    "",
                    "velmora-view: standard output",
                    1,
                    ""},
        GrammarCase{"velmora_version_to_full",
                    Program::kVelmora,
                    {"--version"},
                    ">/dev/full",
                    2,
                    "",
                    "velmora: cannot write to standard output",
                    1,
                    ""},
        GrammarCase{"velmora_text_dump_to_full",
                    Program::kVelmora,
                    {"--headless", "--text-dump", "-"},
                    ">/dev/full",
                    2,
                    "",
                    "velmora: cannot write standard output",
                    1,
                    ""}),
    NameByWhat());

// The command lines of --help fit in 80 columns.
TEST(GrammarHelp, EveryLineWithin80Columns) {
  for (Program program : {Program::kVelmora, Program::kView, Program::kPlot}) {
    const ProcessResult help = RunProcess(BinaryOf(program), {"--help"});
    // Leaves the whole test, not just this turn of the loop, so the programs after a failing one
    // are not looked at.
    ASSERT_EQ(help.exit_code, 0) << BinaryOf(program);
    size_t start = 0;
    // Each turn takes one line, from start up to the next newline. Empty output would pass without
    // a single check.
    while (start < help.out.size()) {
      const size_t end = help.out.find('\n', start);
      // Without a final newline end is npos; end - start is then larger than what remains, and
      // substr cuts it down to the rest of the text.
      const std::string line = help.out.substr(start, end - start);
      // Columns, not bytes: count the UTF-8 lead bytes.
      const auto columns =
          std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
      // Takes each code point as one column: a box-drawing character of three UTF-8 bytes has one
      // lead byte and two continuation bytes (10xxxxxx), and so counts 1. Double-width or
      // combining characters would be miscounted.
      EXPECT_LE(columns, 80) << BinaryOf(program) << ": " << line;
      // npos is the largest size_t, so keeping it ends the loop. Adding 1 to it would wrap round
      // to 0 and start over from the first line for ever.
      start = end == std::string::npos ? end : end + 1;
    }
  }
}

struct SplitCase {
  const char* what;
  const char* command;
  // An expected list can't mean "split into no words", so the rows "" and " \t" expect a refusal
  // just like an unclosed quote.
  std::vector<std::string> words;  // empty: refused
};

// Prints the command itself, so a failure shows the input that was split.
std::ostream& operator<<(std::ostream& out, const SplitCase& c) { return out << c.command; }

class SplitWords : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitWords, AsAShellSplitsThem) {
  std::vector<std::string> words;
  std::string error;
  // Fills words on success and error on refusal; the checks below read only the one that fits the
  // result.
  const bool split = vpc::SplitCommandWords(GetParam().command, words, error);
  // The expected outcome comes from the word list: one or more words mean success, none means
  // refusal.
  EXPECT_EQ(split, !GetParam().words.empty()) << error;
  if (split) {
    // Compares number, order and text of the words, so a dropped empty word shows: lp '' "" must
    // give three.
    EXPECT_EQ(words, GetParam().words);
  } else {
    // The message has to quote the command unchanged. For the empty command this holds for any
    // message, so that row really tests only the refusal.
    EXPECT_NE(error.find(GetParam().command), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SplitWords,
    testing::Values(SplitCase{"one_word", "lpr", {"lpr"}},
                    SplitCase{"blanks_between", "  lp\t-d   office\n", {"lp", "-d", "office"}},
                    SplitCase{"single_quotes", "lp -d 'office 2'", {"lp", "-d", "office 2"}},
                    SplitCase{"single_quotes_keep_backslash", R"(a 'b\c')", {"a", R"(b\c)"}},
                    SplitCase{
                        "double_quotes", R"(lp -t "a \"b\" \\ \c")", {"lp", "-t", R"(a "b" \ \c)"}},
                    SplitCase{"backslash_outside", R"(a\ b c\'d)", {"a b", "c'd"}},
                    SplitCase{"joined_quotes", R"(-o'x y'"z")", {"-ox yz"}},
                    SplitCase{"empty_word", "lp '' \"\"", {"lp", "", ""}},
                    SplitCase{"nothing_expanded",
                              "echo $HOME `id` * | ; > f",
                              {"echo", "$HOME", "`id`", "*", "|", ";", ">", "f"}},
                    SplitCase{"backslash_newline_joins", "a\\\nb", {"ab"}},
                    SplitCase{"unclosed_single", "lp 'x", {}},
                    SplitCase{"unclosed_double", "lp \"x", {}},
                    SplitCase{"backslash_at_end", "lp x\\", {}}, SplitCase{"blank", " \t", {}},
                    SplitCase{"empty", "", {}}),
    NameByWhat());

// Print screen from the plot screen runs the command's words, quotes and
// backslashes taken as a shell takes them, with the picture's path last;
// the program lives in a directory whose name has a blank in it.
TEST(PrintCommand, QuotedWordsReachTheProgramWithThePathLast) {
  TempWorkDir work;
  const fs::path dir = fs::path(work.path()) / "printer dir";
  // The script writes its argument count and then each argument on a line of its own, as printf
  // repeats its format for every operand. It finds its directory through $0, so the result lands
  // beside it whatever the current directory is. Nothing else here creates that directory, so
  // WriteHostFile has to.
  WriteHostFile(dir / "record",
                "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/printed.txt\"\n");
  // Replaces the file's permissions with read, write and execute for the owner; without the
  // execute bit the script could not be started as a program.
  fs::permissions(dir / "record", fs::perms::owner_all);
  const std::string command =
      "'" + (dir / "record").string() + "' -d \"office \\\"2\\\"\" a\\ b '' $HOME";
  // No shell stands between the test and velmora here, so the command arrives as one unsplit
  // option value and any splitting seen in the result is velmora's own.
  const ProcessResult run =
      RunProcess(VELMORA_BINARY, {"--headless", "--print-command", command, "--keys",
                                  "{Enter}{Enter}{Enter}S2{Enter}{Enter}{Enter}S3"});
  // Stops here on failure, since the recorded arguments would then say nothing useful.
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Read as soon as velmora has ended, so the script must have finished by then. If the file is
  // missing the loop reads nothing, and the comparison below fails on an empty list.
  std::ifstream recorded(dir / "printed.txt");
  std::vector<std::string> lines;
  // getline drops the newline but keeps empty lines, so the '' argument appears as an empty string
  // in its place.
  for (std::string line; std::getline(recorded, line);) lines.push_back(line);
  // The 6 is the argument count: five words after the program's name plus the picture's path. The
  // path is expected in absolute form, and $HOME unexpanded.
  EXPECT_EQ(lines, (std::vector<std::string>{"6", "-d", "office \"2\"", "a b", "", "$HOME",
                                             fs::absolute("print-0001.png").string()}));
}

}  // namespace
