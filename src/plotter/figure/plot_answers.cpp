// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot's --help text and its answers without the curve
// (plot_answers.h).
#include "plotter/figure/plot_answers.h"

#include <cstdio>

#include "platform/command_line_grammar.h"
#include "platform/host_file.h"

namespace {

const char* const kHelp =
    "Usage: velmora-plot [OPTION]... [--] EQUATION\n"
    "Draws the cubic curve EQUATION = 0 with one exact solve per pixel column and\n"
    "row, as velmora draws it, and adds what a sweep alone can miss: the critical\n"
    "lines (where a column or row touches the curve or the curve has a vertical or\n"
    "horizontal asymptote), swept at their exact positions, and the singular\n"
    "points.\n"
    "\n"
    "EQUATION  a polynomial equation in x and y of degree at most 3, as it is\n"
    "          written: \"y^2 = x^3 - x\", \"x^3 + y^3 - 3xy = 0\", \"(x-2)*y^2\" (no\n"
    "          '=' means = 0), \"y(x^2-1) = 1\"; numbers such as 12, 0.1076, 1e-4\n"
    "          and 1/3 are exact; ^ or ** for powers; implicit multiplication\n"
    "          before x, y and '('. A mistake is named with its position; exit\n"
    "          code 2. An EQUATION that begins with - goes after --.\n"
    "\n"
    "Region (default -5,5,-5,5):\n"
    "  --region XMIN,XMAX,YMIN,YMAX   the x and y ranges\n"
    "  --centre X,Y --radius R        the square of half side R around (X, Y)\n"
    "  each number decimal (0.25, 1e-30) or a fraction of two (1/3), kept exact\n"
    "\n"
    "Picture (default: --screen vga):\n"
    "  --screen ADAPTER[:MODE]  velmora's own plot screen on that adapter (cga\n"
    "                           mcga ega ega64 egamono herc att400 vga pc3270\n"
    "                           ibm8514), as after \"4=COMPLETA\", without the side\n"
    "                           menu; MODE is the entry of velmora's resolution\n"
    "                           menu (on vga 0-2 are the CGA and MCGA emulations,\n"
    "                           3-5 the VGA modes; default the mode velmora\n"
    "                           starts in)\n"
    "  --size WxH               a figure W by H (2 to 16384 each; pixels of a PNG,\n"
    "                           points of an SVG or PDF): the curve traced along\n"
    "                           its exact graph, anti-aliased, with ticks and\n"
    "                           labels; SVG, PDF or PNG by the name of -o\n"
    "  --pixels                 with --size, the exact bitmap instead: white, the\n"
    "                           curve black, axes grey, a red ring around each\n"
    "                           singular point; column k is\n"
    "                           x = XMIN + k(XMAX-XMIN)/(W-1), row r is\n"
    "                           y = YMAX - r(YMAX-YMIN)/(H-1)\n"
    "  --no-axes                no axis lines\n"
    "  --columns-only           the column sweep alone (no row sweep, no\n"
    "                           critical y)\n"
    "  --plain                  only what velmora's sweeps draw: no critical\n"
    "                           lines, double line or singular points\n"
    "  -o OUT.png               the picture to write (default plot.png); -o -\n"
    "                           writes it to standard output; .svg, .pdf or .png\n"
    "                           gives the format, no extension is PNG, another\n"
    "                           is refused; --screen and --pixels write a\n"
    "                           palette PNG, 1 to 8 bits a pixel\n"
    "  --format svg|pdf|png     the format, whatever the name\n"
    "\n"
    "Figure (--size without --pixels, or an SVG or PDF; EQUATION may be given\n"
    "more than once, each curve in its own colour, with a legend):\n"
    "  --title, --xlabel, --ylabel TEXT   a title and the axes' labels\n"
    "  --line-width PX          the curves' width (0.05 to 100, default 1.5)\n"
    "  --colour C               the next curve's colour: #rrggbb, black, white,\n"
    "                           red, green, blue, grey, orange or purple\n"
    "  --background B           transparent (an RGBA PNG), white or #rrggbb\n"
    "  --font FAMILY            the labels' font (default DejaVu Sans)\n"
    "  --dpi N                  an SVG or PDF of W by H pixels at N dots an inch\n"
    "  --aspect equal|auto      equal units on both axes (default with --centre)\n"
    "  --grid                   grid lines at the ticks\n"
    "  --legend                 a legend naming each equation\n"
    "  --marks LIST             which marks to draw (default all): a list of\n"
    "                           flexes (a small blue triangle on each real flex),\n"
    "                           asymptotes (dashed, in the curve's colour) and\n"
    "                           singular (a red ring around each singular point),\n"
    "                           such as flexes,singular; only those in the region,\n"
    "                           each kind named in the legend; --pixels takes\n"
    "                           only singular (its rings)\n"
    "  --no-marks               the curves alone, unmarked\n"
    "\n"
    "  --report                 the facts of the curve as JSON on standard\n"
    "                           output: {\"equation\": [X3, XY2, X2Y, Y3, X2, XY,\n"
    "                           Y2, X1, Y1, Const], \"singular_points\": [{\"x\",\n"
    "                           \"y\", \"type\": node, isolated, cusp, tacnode or\n"
    "                           triple}], \"singular_lines\": [{\"a\", \"b\", \"c\"} of\n"
    "                           a x + b y + c = 0], \"critical_x\": [...],\n"
    "                           \"critical_y\": [...], \"asymptotic_directions\":\n"
    "                           [[dx, dy]]}, those in the region, to 12\n"
    "                           significant digits; alone (without -o, --size or\n"
    "                           --screen) no picture is written; then come\n"
    "                           \"coefficients\", \"region\" and the \"study\" of\n"
    "                           the curve (see the manual)\n"
    "  --describe               the study of the curve in English sentences:\n"
    "                           its kind and factors, invariants, singular\n"
    "                           points, flexes and points at infinity; alone no\n"
    "                           picture is written\n"
    "  -h, --help               this text\n"
    "  --version                the version\n"
    "A value may also follow its option after '=' (--size=640x480) or, for -o,\n"
    "directly (-oOUT.png); options may come before or after EQUATION; -- ends\n"
    "the options.\n"
    "\n"
    "Exit code 0 when done; 1 when the picture, the report or this text cannot\n"
    "be written (no picture is left behind) or the analysis fails; 2 for a wrong\n"
    "command line or equation, a --size curve beyond long double in pixel units,\n"
    "or a --screen picture that velmora cannot draw (a resolution the adapter\n"
    "lacks, coefficients or a region beyond its numbers, a curve its rounding\n"
    "would move, or its scale).\n"
    "\n"
    "Examples:\n"
    "  velmora-plot \"y^2 = x^3 - x\" --region -3,3,-3,3 --size 800x800 \\\n"
    "      --title \"An elliptic curve\" -o elliptic.svg\n"
    "  velmora-plot \"y^2 = x^3 - x\" --region -3,3,-3,3 --size 800x800 --pixels \\\n"
    "      -o elliptic.png\n"
    "  velmora-plot \"y^2 = x^2(x - 1)\" --region -3,3,-3,3 --screen vga:5 \\\n"
    "      --no-axes -o acnode.png\n"
    "  velmora-plot \"x^3 + y^3 - 3xy\" --report\n"
    "  velmora-plot \"y^2 = x^3 - x\" --describe\n"
    "  velmora-plot --size 400x400 -o cubic.png -- \"-y^3 = x^3 - x\"\n";

}  // namespace

namespace velmora::plotter {

// Looks at the first argument alone and compares it as a whole, so "--help --size" gives kHelp,
// while "--report --help" gives kFullCommand and leaves the later --help to ParsePlotCommand.
// Spellings joined to something else, such as "--version=1", also go to the full parser, which
// then judges them.
EarlyAnswer EarlyAnswerOf(const std::vector<std::string>& args) {
  // This test has to come first, because front() on an empty vector is undefined.
  if (args.empty()) return EarlyAnswer::kNoEquation;
  if (args.front() == "--help" || args.front() == "-h") return EarlyAnswer::kHelp;
  if (args.front() == "--version") return EarlyAnswer::kVersion;
  // Reached by ordinary commands and by wrong ones alike: nothing is judged here, so errors past
  // the first argument are left to the full parser.
  return EarlyAnswer::kFullCommand;
}

// Help and version return what WriteOutput returns, so a full disk or closed pipe turns even
// --help into exit code 1. The caller must have set kFullCommand aside beforehand, since here it
// would be answered as a missing equation.
int WriteEarlyAnswer(EarlyAnswer answer) {
  switch (answer) {
    case EarlyAnswer::kHelp:
      return WriteOutput(PlotHelpText());
    case EarlyAnswer::kVersion:
      return WriteOutput(vpc::VersionText("velmora-plot"));
    // The two remaining values are listed rather than caught by a default, so that a compiler
    // which checks switches over enums can point here when a new answer is added.
    case EarlyAnswer::kNoEquation:
    case EarlyAnswer::kFullCommand:
      break;
  }
  // A missing EQUATION breaks the grammar itself, hence the usage line; the result is kExitUsage,
  // 2.
  return FailUsage(kNoEquationMessage, true);
}

// Handing `code` back lets a caller report and leave in one statement, as WriteOutput does with
// "return Fail(kExitFailed, ...)".
int Fail(int code, const std::string& message) {
  // The message is passed as an argument and not as the format, so a percent sign in a file name
  // or an equation is printed as it stands.
  std::fprintf(stderr, "velmora-plot: %s\n", message.c_str());
  return code;
}

// The message comes before the usage line, so the reason is read first. Both outcomes give the
// same exit code; `show_usage` changes only what is printed.
int FailUsage(const std::string& message, bool show_usage) {
  Fail(kExitUsage, message);
  // The usage line is taken out of the help text, so the two cannot drift apart. fputs adds no
  // line end of its own: what UsageLine returns is printed unchanged.
  if (show_usage) std::fputs(vpc::UsageLine(PlotHelpText()).c_str(), stderr);
  return kExitUsage;
}

// Turns the bool and reason of the platform's writer into an exit code, which WriteEarlyAnswer
// passes on as its own result.
int WriteOutput(const std::string& text) {
  std::string reason;
  if (!vpc::WriteStandardOutput(text, reason)) {
    // The reason goes to standard error because standard output is the very stream that has just
    // failed.
    return Fail(kExitFailed, "cannot write to standard output: " + reason);
  }
  return 0;
}

// Builds a new string from the constant at each call, so callers may keep or change their copy.
// The constant itself needs no work at program start.
std::string PlotHelpText() { return kHelp; }

}  // namespace velmora::plotter
