// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot as a user meets it on the command line: every wrong command
// line or equation gets one line on standard error (and the usage line when
// the grammar itself is broken) and exit code 2; a
// picture that cannot be written gets one line and exit code 1 and leaves
// nothing behind; the picture goes where -o says, as a palette PNG;
// --report alone writes no picture; --help names every option.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/png_file.h"
#include "support/case_name.h"
#include "support/headless_run.h"
#include "support/host_files.h"
#include "support/subprocess.h"

namespace velmora::plotter {

namespace {

namespace fs = std::filesystem;
using testing_vpc::RunProcess;

// Runs the built program as a child process, so its exit code and its two output streams are
// checked as a shell would see them. Relative file names in args land in the current directory, so
// a test that may write a picture has to make its TempWorkDir first.
testing_vpc::ProcessResult Plot(const std::vector<std::string>& args) {
  return RunProcess(VELMORA_PLOT_BINARY, args);
}

// One command line the program has to turn down, with the outcome compared in full. Each element
// of args is one argument, so an equation with spaces stays a single string, and two_equations
// really passes two.
struct RefusalCase {
  const char* what;
  std::vector<std::string> args;
  // Every row below expects 2. A target that cannot be written exits with 1 and has its own suite,
  // Unwritable.
  int exit_code;
  const char* message;  // the whole line on standard error, without "velmora-plot: "
  // A broken grammar (an unknown option, a value missing or not wanted, no
  // EQUATION or two) puts the usage line after the message.
  bool usage_line = false;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of RefusalCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.what << ": arguments ";
  PrintQuotedList(c.args, out);
  *out << " exit " << c.exit_code << " with " << Quoted(c.message)
       << (c.usage_line ? " and the usage line" : "");
}

class Refusal : public testing::TestWithParam<RefusalCase> {};

// All the checks are EXPECTs, so one failing row shows at once whether the code, the message, the
// output or the directory is wrong.
TEST_P(Refusal, IsOneLineAndItsExitCode) {
  // Made before the program runs, because the last check looks for stray files in this directory.
  testing_vpc::TempWorkDir work;
  const auto result = Plot(GetParam().args);
  EXPECT_EQ(result.exit_code, GetParam().exit_code);
  // The whole stream is compared, so an extra warning or a missing newline fails too. For
  // no_equation the expected text is "velmora-plot: no EQUATION given (see --help)" and a newline,
  // then the usage line and its newline.
  EXPECT_EQ(result.err,
            std::string("velmora-plot: ") + GetParam().message + "\n" +
                (GetParam().usage_line ? "Usage: velmora-plot [OPTION]... [--] EQUATION\n" : ""));
  // Message and usage line belong on standard error alone; with -o - standard output carries the
  // picture, and text there would corrupt it.
  EXPECT_EQ(result.out, "");
  // Most rows give no -o, and the default target is plot.png in the current directory, so an empty
  // directory shows that the default was not created either.
  EXPECT_TRUE(fs::is_empty(work.path())) << "a refused command wrote a file";
}

// Positions in the messages count characters from 1. In "y = (x + 1" the bracket is character 5
// and the text has 10 characters, so the missing ')' is reported at 11, one past the end. In "y =
// 1/(x - 1)" position 6 is the slash, not the divisor. The size rows sit just outside the range 2
// to 16384, with 1 and 16385. Rows whose message advises --size must not pass it, since the limit
// they test belongs to the picture drawn without it. GoogleTest needs unique names of letters,
// digits and underscores from the generator at the end.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Refusal,
    testing::Values(
        // Equations.
        RefusalCase{"no_equation", {}, 2, "no EQUATION given (see --help)", true},
        RefusalCase{"empty_equation", {""}, 2, "EQUATION is empty (see --help)"},
        RefusalCase{"two_equations",
                    {"y = x", "y = 2x"},
                    2,
                    "more than one EQUATION: y = 2x (quote the equation as one argument)",
                    true},
        RefusalCase{"malformed",
                    {"y = (x + 1"},
                    2,
                    "position 11: expected ')' to close the '(' at position 5"},
        RefusalCase{"trailing_operator",
                    {"y^2 = x^3 -"},
                    2,
                    "position 12: expected a number, x, y or '(' at the end"},
        RefusalCase{
            "other_variable", {"y = x + t"}, 2, "position 9: expected x or y, not the name 't'"},
        RefusalCase{"degree_four",
                    {"y^2 = x^4 - x"},
                    2,
                    "position 7: expected a term of degree at most 3 (the equation has degree 4)"},
        RefusalCase{"degree_five_product",
                    {"x^2 y^3 = 1"},
                    2,
                    "position 1: expected a term of degree at most 3 (the equation has degree 5)"},
        RefusalCase{"bad_number", {"y = 1.2.3 x"}, 2, "position 8: expected one '.' in a number"},
        RefusalCase{"bad_exponent",
                    {"y = 2e-x"},
                    2,
                    "position 6: expected the digits of the exponent after 'e'"},
        RefusalCase{"huge_number",
                    {"y = 1e400"},
                    2,
                    "position 5: expected a number from 1e-300 to 1e300 in magnitude, or 0"},
        RefusalCase{
            "not_a_polynomial",
            {"y = 1/(x - 1)"},
            2,
            "position 6: expected a divisor without x or y (the equation must be a polynomial)"},
        RefusalCase{
            "holds_everywhere",
            {"2(x + y) = 2x + 2y"},
            2,
            "position 1: expected an equation that does not hold everywhere (both sides are "
            "the same)"},
        // Options.
        RefusalCase{
            "unknown_option", {"y = x", "--hue"}, 2, "unknown option --hue (see --help)", true},
        RefusalCase{"unknown_option_with_value",
                    {"y = x", "--zoom=300"},
                    2,
                    "unknown option --zoom (see --help)",
                    true},
        RefusalCase{"flag_with_value",
                    {"y = x", "--plain=yes"},
                    2,
                    "--plain takes no value (see --help)",
                    true},
        RefusalCase{"missing_value", {"y = x", "-o"}, 2, "-o needs a value (see --help)", true},
        RefusalCase{"empty_output",
                    {"y = x", "-o", ""},
                    2,
                    "-o needs a file name, or - for standard output"},
        // Sizes.
        RefusalCase{"size_zero",
                    {"y = x", "--size", "0x480"},
                    2,
                    "--size: expected WIDTHxHEIGHT, each from 2 to 16384, not 0x480"},
        RefusalCase{"size_one_pixel_wide",
                    {"y = x", "--size", "1x480"},
                    2,
                    "--size: expected WIDTHxHEIGHT, each from 2 to 16384, not 1x480"},
        RefusalCase{"size_too_large",
                    {"y = x", "--size=16385x16384"},
                    2,
                    "--size: expected WIDTHxHEIGHT, each from 2 to 16384, not 16385x16384"},
        RefusalCase{"size_without_height",
                    {"y = x", "--size", "640"},
                    2,
                    "--size: expected WIDTHxHEIGHT, each from 2 to 16384, not 640"},
        RefusalCase{"size_negative",
                    {"y = x", "--size", "-640x480"},
                    2,
                    "--size: expected WIDTHxHEIGHT, each from 2 to 16384, not -640x480"},
        RefusalCase{"size_not_numbers",
                    {"y = x", "--size", "axb"},
                    2,
                    "--size: expected WIDTHxHEIGHT, each from 2 to 16384, not axb"},
        RefusalCase{"size_and_screen",
                    {"y = x", "--size", "64x64", "--screen", "vga"},
                    2,
                    "--size and --screen ask for different pictures; give one of them"},
        // Screens.
        RefusalCase{"unknown_adapter",
                    {"y = x", "--screen", "svga"},
                    2,
                    "--screen: unknown adapter svga (cga mcga ega ega64 egamono herc att400 vga "
                    "pc3270 ibm8514)"},
        RefusalCase{"mode_not_a_digit",
                    {"y = x", "--screen", "vga:hi"},
                    2,
                    "--screen: expected ADAPTER:MODE with MODE an entry 0 to 8 of the resolution "
                    "menu, not vga:hi"},
        RefusalCase{
            "mode_the_adapter_lacks",
            {"y = x", "--screen", "vga:6"},
            2,
            "this adapter offers the resolutions 0 320 x 200 CGA C1, 1 640 x 200 CGA Hi, 2 "
            "640 x 480 MCGA Hi, 3 640 x 200 VGA Lo, 4 640 x 350 VGA Med, 5 640 x 480 VGA Hi"},
        RefusalCase{"coefficients_beyond_reals",
                    {"y = 1e50 x^3"},
                    2,
                    "the y coefficient is too small beside the x^3 coefficient for velmora's "
                    "numbers (they span 1e-10 to 1.7e38); use --size"},
        RefusalCase{"coefficient_below_reals",
                    {"y = x + 1e-300"},
                    2,
                    "the constant coefficient is too small beside the x coefficient for velmora's "
                    "numbers (they span 1e-10 to 1.7e38); use --size"},
        RefusalCase{"coefficients_beyond_reals_before_the_analysis",
                    {"x^3 - x - y + 1e80x^2y + 1e120xy"},
                    2,
                    "the x^3 coefficient is too small beside the xy coefficient for velmora's "
                    "numbers (they span 1e-10 to 1.7e38); use --size"},
        // Near the node of this cubic at radius 1e-7 the 40-bit rounding of
        // the constant moves the curve by hundreds of pixels.
        RefusalCase{"screen_curve_moved_by_rounding",
                    {"x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.10761892890562",
                     "--centre", "0.250505246465,0.972484787135", "--radius", "0.0000001"},
                    2,
                    "velmora's 40-bit numbers would draw another curve in this region (its "
                    "rounded coefficients move the curve by more than a pixel); use --size"},
        RefusalCase{"figure_beyond_long_double",
                    {"x^3 + y^3 + y", "--pixels", "--size", "64x64", "--region",
                     "-1e999,1e999,-1e-999,1e-999"},
                    2,
                    "the curve's coefficients in pixel units span more than 2^16381 (about "
                    "1e4931), beyond long double; give a region whose sides are less unlike each "
                    "other and the curve's scale"},
        RefusalCase{"screen_region_fraction",
                    {"y = x", "--region", "-1/3,1/3,-1,1"},
                    2,
                    "velmora's entry fields take decimal numbers, not -1/3; use --size"},
        RefusalCase{"scale_overflow",
                    {"y = x", "--region", "0,1e11,0,1"},
                    2,
                    "the program's scale overflows for this region (no picture)"},
        // Regions.
        RefusalCase{
            "region_of_three",
            {"y = x", "--region", "-1,1,-1"},
            2,
            "--region: expected XMIN,XMAX,YMIN,YMAX (decimal numbers or fractions such as 1/3), "
            "not -1,1,-1"},
        RefusalCase{
            "region_not_numbers",
            {"y = x", "--region", "a,b,c,d"},
            2,
            "--region: expected XMIN,XMAX,YMIN,YMAX (decimal numbers or fractions such as 1/3), "
            "not a,b,c,d"},
        RefusalCase{"region_reversed",
                    {"y = x", "--region", "3,-3,-3,3"},
                    2,
                    "--region: expected XMIN < XMAX and YMIN < YMAX, not 3,-3,-3,3"},
        RefusalCase{"region_empty_height",
                    {"y = x", "--region", "-3,3,1,1"},
                    2,
                    "--region: expected XMIN < XMAX and YMIN < YMAX, not -3,3,1,1"},
        RefusalCase{"centre_without_radius",
                    {"y = x", "--centre", "1,1"},
                    2,
                    "--centre and --radius go together"},
        RefusalCase{"zero_radius",
                    {"y = x", "--centre", "1,1", "--radius", "0"},
                    2,
                    "--radius: expected a radius above 0, not 0"},
        RefusalCase{"region_and_centre",
                    {"y = x", "--region", "-1,1,-1,1", "--centre", "0,0", "--radius", "1"},
                    2,
                    "give the region with --region or with --centre and --radius, not both"},
        RefusalCase{"report_and_picture_on_stdout",
                    {"y = x", "--report", "-o", "-"},
                    2,
                    "--report and -o - would both write to standard output"}),
    NameByWhat());

// Whether the file is a palette PNG.
bool IsPalettePng(const std::string& path) {
  // The control structure of libpng's simplified API; the steps below have to keep their order:
  // clear, set the version, begin reading, look at the format, free.
  png_image png;
  // libpng requires the structure to be zeroed first, since it takes a non-null internal pointer
  // to mean a read already in progress.
  std::memset(&png, 0, sizeof png);
  // libpng compares this with its own version and refuses to begin if they differ.
  png.version = PNG_IMAGE_VERSION;
  // Reads the header, not the pixels. A missing file or one that is not a PNG also ends here with
  // false, so callers need no separate check that the file exists.
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // After the begin call, format describes the file as stored; the colour-map flag is set for
  // palette images and clear for grey or RGB ones.
  const bool palette = (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  // png_image_finish_read, which would release libpng's state, is not called here, so the state
  // has to be freed by hand.
  png_image_free(&png);
  return palette;
}

// No -o is given, so this pins down the default name as well as the kind of file.
TEST(Output, GoesToPlotPngByDefaultAsAPalettePicture) {
  testing_vpc::TempWorkDir work;
  const auto result = Plot({"y^2 = x^3 - x", "--pixels", "--size", "100x80"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "");
  // An ASSERT, because decoding below makes no sense without the file; it fails both for a missing
  // plot.png and for one that is not a palette PNG.
  ASSERT_TRUE(IsPalettePng("plot.png"));
  std::string error;
  // Decodes the whole picture, where IsPalettePng looked at the header only, so damaged pixel data
  // can show up here.
  const auto image = vpc::ReadPng("plot.png", error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width_px, 100);
  EXPECT_EQ(image->height_px, 80);
  // Compares the full directory listing, so a temporary file left beside the picture fails the
  // test and is named in the message. Directory order is unspecified, which does not matter while
  // one name is expected.
  EXPECT_EQ((std::vector<std::string>{"plot.png"}), [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }());
}

TEST(Output, DashIsStandardOutput) {
  testing_vpc::TempWorkDir work;
  // No --size here: the 320 by 200 checked below has to come from the cga adapter, whose first
  // resolution has that size.
  const auto result = Plot({"y = x^3", "--screen", "cga", "-o", "-"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Both readers take a path, so the captured bytes are saved first. The string keeps its length,
  // so zero bytes inside the PNG do not cut it short.
  WriteHostFile(work.path() + "/out.png", result.out);
  ASSERT_TRUE(IsPalettePng("out.png"));
  std::string error;
  const auto image = vpc::ReadPng("out.png", error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width_px, 320);
  EXPECT_EQ(image->height_px, 200);
}

// The curve is y^2 = x^3 + x^2, a cubic with a loop that crosses itself at the origin, so each
// reported value can be worked out by hand.
TEST(Output, ReportAloneWritesNoPicture) {
  testing_vpc::TempWorkDir work;
  const auto result = Plot({"y^2 = x^2(x + 1)", "--report"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // --report without -o has to suppress the default plot.png too.
  EXPECT_TRUE(fs::is_empty(work.path()));
  // parse throws on anything but one JSON document, so stray text on standard output fails the
  // test.
  const nlohmann::json report = nlohmann::json::parse(result.out);
  // The equation is held as left side minus right side: y^2 - x^3 - x^2. The entries that are not
  // zero are -1 for x^3 at index 0, -1 for x^2 at index 4 and 1 for y^2 at index 6.
  EXPECT_EQ(report["equation"], nlohmann::json::parse("[-1, 0, 0, 0, -1, 0, 1, 0, 0, 0]"));
  // At the origin the lowest terms are y^2 - x^2 = (y - x)(y + x), two distinct real tangents,
  // which makes the point a node and not a cusp or an isolated point.
  EXPECT_EQ(report["singular_points"],
            nlohmann::json::parse(R"([{"x": 0, "y": 0, "type": "node"}])"));
  // The curve has a vertical tangent at x = -1, where x + 1 and so y become 0, and the node lies
  // at x = 0.
  EXPECT_EQ(report["critical_x"], nlohmann::json::parse("[-1, 0]"));
  // y = +-2 / (3 sqrt 3) where the loop turns, and the node's y = 0; 12 digits.
  EXPECT_EQ(report["critical_y"], nlohmann::json::parse("[-0.38490017946, 0, 0.38490017946]"));
  // The cubic part is -x^3 alone, which vanishes only where x = 0, so the single direction to
  // infinity is vertical, (0, 1).
  EXPECT_EQ(report["asymptotic_directions"], nlohmann::json::parse("[[0, 1]]"));
}

struct UnwritableCase {
  const char* what;
  std::string target;  // relative to the work directory
  // The system's own text for the error, compared exactly, so the program has to pass on the true
  // cause and not a general message.
  const char* reason;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
  *out << c.what << ": -o " << Quoted(c.target) << " refused with " << Quoted(c.reason);
}

class Unwritable : public testing::TestWithParam<UnwritableCase> {};

// The command line is valid here and the failure comes from the file system, hence exit code 1
// where Refusal expects 2.
TEST_P(Unwritable, IsOneLineExitCodeOneAndNoFileLeft) {
  testing_vpc::TempWorkDir work;
  // Lands in the work directory, which is current by now. It is the target of the a_directory row,
  // but is made for every row so that the count at the end is the same for all.
  fs::create_directory("pictures");
  const std::string target = GetParam().target;
  const auto result = Plot({"y = x^3", "--size", "64x64", "-o", target});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "velmora-plot: cannot write " + target + ": " + GetParam().reason + "\n");
  // Only the directory made above is left, and it is empty.
  EXPECT_TRUE(fs::is_empty("pictures"));
  size_t entries = 0;
  // Adds 1 for each entry that exists. The check on pictures looks inside that directory; this one
  // catches a partial or temporary file beside it.
  for (const auto& entry : fs::directory_iterator(work.path())) entries += bool(entry.exists());
  EXPECT_EQ(entries, 1u);
}

// The rows fail at different stages. A missing directory and a directory as target cannot be
// opened as a file for writing, while Linux's /dev/full opens normally and fails each write for
// lack of space, an error that buffered output may show only when flushed or closed.
INSTANTIATE_TEST_SUITE_P(
    Targets, Unwritable,
    testing::Values(UnwritableCase{"missing_directory", "missing/plot.png",
                                   "No such file or directory"},
                    UnwritableCase{"a_directory", "pictures", "Is a directory"},
                    UnwritableCase{"a_full_device", "/dev/full", "No space left on device"}),
    NameByWhat());

TEST(Output, AnExistingFileIsReplacedWhole) {
  testing_vpc::TempWorkDir work;
  // The old content is no PNG and far longer than a 20 by 10 picture, so a successful decode below
  // shows that new content took its place.
  WriteHostFile(work.path() + "/plot.png", std::string(100000, 'x'));
  ASSERT_EQ(Plot({"y = x", "--pixels", "--size", "20x10", "-o", "plot.png"}).exit_code, 0);
  std::string error;
  const auto image = vpc::ReadPng("plot.png", error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width_px, 20);
  // One entry means that the replacement left no temporary or backup file next to plot.png.
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(work.path())) entries += bool(entry.exists());
  EXPECT_EQ(entries, 1u);
}

// Help succeeds without an equation, where an empty command line is refused with 2.
TEST(Help, NamesEveryOption) {
  const auto result = Plot({"--help"});
  ASSERT_EQ(result.exit_code, 0);
  // The list is kept by hand, so a new option goes untested until it is added here.
  for (const char* option :
       {"EQUATION",   "--region",       "--centre", "--radius",     "--screen",  "--size",
        "--no-axes",  "--columns-only", "--plain",  "-o OUT.png",   "-o -",      "--report",
        "--describe", "--help",         "--pixels", "--format",     "--title",   "--xlabel",
        "--ylabel",   "--line-width",   "--colour", "--background", "--font",    "--dpi",
        "--aspect",   "--grid",         "--legend", "--marks",      "--no-marks"}) {
    // A plain substring search over the whole text. Being an EXPECT, it lets the loop go on and
    // name every missing option in one run.
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
}

}  // namespace

}  // namespace velmora::plotter
