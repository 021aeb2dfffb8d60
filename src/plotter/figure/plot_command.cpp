// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of velmora-plot, read by the grammar the three programs
// share (platform/command_line_grammar.h). The adapter names are the virtual
// PC's own (platform/adapter_names.h, as its --adapter option reads them).
#include "plotter/figure/plot_command.h"

#include <flint/fmpq.h>

#include <cctype>
#include <optional>

#include "platform/adapter_names.h"
#include "platform/command_line_grammar.h"
#include "plotter/analysis/exact_fraction.h"

namespace {

constexpr int kLargestSide = 16384;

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
    "  --size WxH               a plain figure W by H pixels (2 to 16384 each):\n"
    "                           white, the curve black, axes grey, a red ring\n"
    "                           around each singular point; column k is\n"
    "                           x = XMIN + k(XMAX-XMIN)/(W-1), row r is\n"
    "                           y = YMAX - r(YMAX-YMIN)/(H-1)\n"
    "  --no-axes                no axis lines\n"
    "  --columns-only           the column sweep alone (no row sweep, no\n"
    "                           critical y)\n"
    "  --plain                  only what velmora's sweeps draw: no critical\n"
    "                           lines, double line or singular points\n"
    "  -o OUT.png               the palette PNG to write, 1 to 8 bits a pixel\n"
    "                           (default plot.png); -o - writes it to standard\n"
    "                           output\n"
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
    "                           --screen) no picture is written\n"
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
    "      -o elliptic.png\n"
    "  velmora-plot \"y^2 = x^2(x - 1)\" --region -3,3,-3,3 --screen vga:5 \\\n"
    "      --no-axes -o acnode.png\n"
    "  velmora-plot \"x^3 + y^3 - 3xy\" --report\n"
    "  velmora-plot --size 400x400 -o cubic.png -- \"-y^3 = x^3 - x\"\n";

struct Parser {
  PlotCommand command;
  bool output_given = false, picture_given = false, screen_given = false;
  bool region_given = false, centre_given = false, radius_given = false;
  ExactRational centre_x, centre_y, radius;

  void Fail(const std::string& message) {
    if (command.action == PlotCommand::Action::kError) return;
    command.action = PlotCommand::Action::kError;
    command.error = message;
  }
  void FailWithUsage(const std::string& message) {
    Fail(message);
    command.show_usage = true;
  }
};

// "a,b,c" split at the commas.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// A number of the region: a decimal number, or the fraction of two (1/3,
// 2.5/7), kept exact.
bool ParseRegionNumber(const std::string& text, ExactRational& value) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return ParseDecimal(text, value);
  ExactRational numerator, denominator;
  if (!ParseDecimal(text.substr(0, slash), numerator) ||
      !ParseDecimal(text.substr(slash + 1), denominator) || Sign(denominator) == 0) {
    return false;
  }
  Fraction p = FractionOf(numerator);
  fmpq_div(p.p, p.p, FractionOf(denominator).p);
  value = ToExactRational(p.p);
  return true;
}

// `count` numbers separated by commas.
bool ReadNumbers(Parser& p, const std::string& option, const std::string& text, size_t count,
                 const char* shape, std::vector<ExactRational>& values,
                 std::vector<std::string>& texts) {
  texts = Split(text);
  values.assign(texts.size(), ExactRational());
  bool ok = texts.size() == count;
  for (size_t i = 0; ok && i < texts.size(); ++i) ok = ParseRegionNumber(texts[i], values[i]);
  if (!ok) {
    p.Fail(option + ": expected " + shape + " (decimal numbers or fractions such as 1/3), not " +
           text);
  }
  return ok;
}

bool ReadSide(const std::string& text, int& side) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  side = std::stoi(text);
  return side >= 2 && side <= kLargestSide;
}

void ReadSize(Parser& p, const std::string& text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos || !ReadSide(text.substr(0, x), p.command.width_px) ||
      !ReadSide(text.substr(x + 1), p.command.height_px)) {
    p.Fail("--size: expected WIDTHxHEIGHT, each from 2 to 16384, not " + text);
  }
}

void ReadScreen(Parser& p, const std::string& text) {
  const size_t colon = text.find(':');
  const std::string name = text.substr(0, colon);
  const std::optional<vpc::Adapter> adapter = vpc::AdapterNamed(name);
  if (!adapter) {
    p.Fail("--screen: unknown adapter " + name + " (" + vpc::AdapterNameList() + ")");
    return;
  }
  p.command.adapter = *adapter;
  if (colon == std::string::npos) return;
  const std::string mode = text.substr(colon + 1);
  if (mode.size() != 1 || !std::isdigit(static_cast<unsigned char>(mode[0]))) {
    p.Fail(
        "--screen: expected ADAPTER:MODE with MODE an entry 0 to 8 of the resolution menu, not " +
        text);
    return;
  }
  p.command.resolution_entry = mode[0] - '0';
}

enum OptionId : size_t {
  kHelpOption,
  kVersionOption,
  kOutputOption,
  kSizeOption,
  kScreenOption,
  kRegionOption,
  kCentreOption,
  kRadiusOption,
  kNoAxesOption,
  kColumnsOnlyOption,
  kPlainOption,
  kReportOption,
};

// In the order of OptionId.
constexpr vpc::OptionDefinition kOptions[] = {
    {"help", 'h', false},  {"version", 0, false},      {"", 'o', true},     {"size", 0, true},
    {"screen", 0, true},   {"region", 0, true},        {"centre", 0, true}, {"radius", 0, true},
    {"no-axes", 0, false}, {"columns-only", 0, false}, {"plain", 0, false}, {"report", 0, false},
};

void ReadOption(Parser& p, const vpc::GivenOption& option) {
  const std::string& arg = option.name;
  const std::string& value = option.value;
  PlotCommand& c = p.command;
  std::vector<ExactRational> numbers;
  std::vector<std::string> texts;
  if (option.index == kHelpOption) {
    c.action = PlotCommand::Action::kHelp;
  } else if (option.index == kVersionOption) {
    c.action = PlotCommand::Action::kVersion;
  } else if (option.index == kOutputOption) {
    if (value.empty()) p.Fail("-o needs a file name, or - for standard output");
    c.output = value;
    p.output_given = true;
  } else if (option.index == kSizeOption) {
    ReadSize(p, value);
    c.figure = true;
    p.picture_given = true;
  } else if (option.index == kScreenOption) {
    ReadScreen(p, value);
    p.screen_given = true;
  } else if (option.index == kRegionOption) {
    if (ReadNumbers(p, arg, value, 4, "XMIN,XMAX,YMIN,YMAX", numbers, texts)) {
      c.region = {numbers[0], numbers[1], numbers[2], numbers[3]};
      c.region_texts = texts;
      if (!Less(numbers[0], numbers[1]) || !Less(numbers[2], numbers[3])) {
        p.Fail("--region: expected XMIN < XMAX and YMIN < YMAX, not " + value);
      }
    }
    p.region_given = true;
  } else if (option.index == kCentreOption) {
    if (ReadNumbers(p, arg, value, 2, "X,Y", numbers, texts)) {
      p.centre_x = numbers[0];
      p.centre_y = numbers[1];
      c.region_texts.resize(3);
      c.region_texts[0] = texts[0];
      c.region_texts[1] = texts[1];
    }
    p.centre_given = true;
  } else if (option.index == kRadiusOption) {
    if (ReadNumbers(p, arg, value, 1, "R", numbers, texts)) {
      p.radius = numbers[0];
      c.region_texts.resize(3);
      c.region_texts[2] = texts[0];
      if (Sign(numbers[0]) <= 0) p.Fail("--radius: expected a radius above 0, not " + value);
    }
    p.radius_given = true;
  } else if (option.index == kNoAxesOption) {
    c.choices.axes = false;
  } else if (option.index == kColumnsOnlyOption) {
    c.choices.rows = false;
  } else if (option.index == kPlainOption) {
    c.choices.facts = false;
  } else if (option.index == kReportOption) {
    c.report = true;
  }
}

// The checks that need the whole command line.
void Finish(Parser& p) {
  PlotCommand& c = p.command;
  if (p.picture_given && p.screen_given) {
    return p.Fail("--size and --screen ask for different pictures; give one of them");
  }
  if (p.region_given && (p.centre_given || p.radius_given)) {
    return p.Fail("give the region with --region or with --centre and --radius, not both");
  }
  if (p.centre_given != p.radius_given) return p.Fail("--centre and --radius go together");
  if (p.centre_given) {
    c.region = {Difference(p.centre_x, p.radius), Sum(p.centre_x, p.radius),
                Difference(p.centre_y, p.radius), Sum(p.centre_y, p.radius)};
    c.centred = true;
  }
  if (c.report && !p.output_given && !p.picture_given && !p.screen_given) c.output.clear();
  if (c.report && c.output == "-") {
    return p.Fail("--report and -o - would both write to standard output");
  }
}

}  // namespace

PlotCommand ParsePlotCommand(const std::vector<std::string>& args) {
  Parser p;
  const vpc::ParsedArguments parsed = vpc::ParseArguments(args, kOptions);
  for (const vpc::GivenOption& option : parsed.options) {
    ReadOption(p, option);
    if (p.command.action != PlotCommand::Action::kRun) return p.command;
  }
  if (parsed.fault == vpc::ParsedArguments::Fault::kUnknownOption &&
      !parsed.error.starts_with("unknown option --")) {
    p.FailWithUsage(parsed.error + " (see --help; an EQUATION that begins with - goes after --)");
  } else if (parsed.fault != vpc::ParsedArguments::Fault::kNone) {
    p.FailWithUsage(parsed.error + " (see --help)");
  } else if (parsed.operands.empty()) {
    p.FailWithUsage("no EQUATION given (see --help)");
  } else if (parsed.operands.size() > 1) {
    p.FailWithUsage("more than one EQUATION: " + parsed.operands[1] +
                    " (quote the equation as one argument)");
  } else if (parsed.operands.front().empty()) {
    p.Fail("EQUATION is empty (see --help)");
  } else {
    p.command.equation = parsed.operands.front();
    Finish(p);
  }
  return p.command;
}

std::string PlotHelpText() { return kHelp; }
