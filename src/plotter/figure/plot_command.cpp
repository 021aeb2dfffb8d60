// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of velmora-plot, read by the grammar the three programs
// share (platform/command_line_grammar.h). The adapter names are the virtual
// PC's own (platform/adapter_names.h, as its --adapter option reads them).
#include "plotter/figure/plot_command.h"

#include <flint/fmpq.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/adapter_names.h"
#include "platform/command_line_grammar.h"
#include "plotter/analysis/exact_fraction.h"
#include "plotter/figure/figure_colour.h"

namespace velmora::plotter {

namespace {

// Turns the argument list into a PlotCommand: either a run with its choices filled in, a request
// for help or version, or an error with its message. ParsePlotCommand passes the options in their
// given order to ReadOption, which first offers them to ReadFigureOption. These store values at
// once but only note in Parser which options were seen, since many combinations can be judged only
// at the end. Finish then checks the combinations and settles the region, and FinishPicture picks
// one of three pictures. Reading stops at the first option that fails or asks for help.
constexpr int kLargestSide = 16384;

// Holds the command being built and what is needed only while reading it: which options were
// given, and values such as the centre and radius that have no meaning until their partner is
// known.
struct Parser {
  PlotCommand command;
  bool output_given = false, picture_given = false, screen_given = false;
  bool region_given = false, centre_given = false, radius_given = false;
  bool pixels_given = false;
  std::string format, aspect;
  // The first option given that only the traced figure takes.
  std::string figure_option;
  // The last of --marks and --no-marks, which the traced figure and the
  // --pixels bitmap take.
  std::string marks_option;
  Fraction centre_x, centre_y, radius;

  // The first error is kept and later ones are dropped, so one reader may report twice without
  // hiding the original cause.
  void Fail(const std::string& message) {
    if (command.action == PlotCommand::Action::kError) return;
    command.action = PlotCommand::Action::kError;
    command.error = message;
  }
  // For a broken command line as a whole; a bad value of one option uses plain Fail and gets no
  // usage line.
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
    // Without a further comma the count is huge and substr cuts it at the end of the text. Empty
    // pieces are kept: "1,,2" gives three parts and an empty text gives one, so a missing number
    // shows up as a bad part and not as a shorter list.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// A number of the region: a decimal number, or the fraction of two (1/3,
// 2.5/7), kept exact.
[[nodiscard]] bool ParseRegionNumber(const std::string& text, Fraction& value) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return ParseDecimal(text, value);
  Fraction numerator, denominator;
  // The denominator's sign is looked at only once both parts have been read. Zero must be refused
  // here, because FLINT's division does not accept it.
  if (!ParseDecimal(text.substr(0, slash), numerator) ||
      !ParseDecimal(text.substr(slash + 1), denominator) || Sign(denominator) == 0) {
    return false;
  }
  // The quotient stays rational: 2.5/7 becomes 5/14, with no rounding.
  fmpq_div(value.p, numerator.p, denominator.p);
  return true;
}

// `count` numbers separated by commas.
[[nodiscard]] bool ReadNumbers(Parser& p, const std::string& option, const std::string& text,
                               size_t count, const char* shape, std::vector<Fraction>& values,
                               std::vector<std::string>& texts) {
  texts = Split(text);
  values.assign(texts.size(), Fraction());
  // A wrong count skips the number parsing altogether, and the loop ends at the first bad number.
  // `values` and `texts` are overwritten even on failure, so callers use them only when the result
  // is true.
  bool ok = texts.size() == count;
  for (size_t i = 0; ok && i < texts.size(); ++i) ok = ParseRegionNumber(texts[i], values[i]);
  if (!ok) {
    p.Fail(option + ": expected " + shape + " (decimal numbers or fractions such as 1/3), not " +
           text);
  }
  return ok;
}

[[nodiscard]] bool ReadSide(const std::string& text, int& side) {
  // At most five characters keeps stoi below 100000, so it cannot overflow or throw; since the
  // text is checked to be digits only, signs and blanks are refused too.
  if (text.empty() || text.size() > 5) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  side = std::stoi(text);
  return side >= 2 && side <= kLargestSide;
}

void ReadSize(Parser& p, const std::string& text) {
  // Splits at the first x of either case: "640x480" gives 640 and 480, while in "640x480x2" the
  // second side is "480x2" and fails the digit check.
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
  // With the name alone, resolution_entry keeps its default, which stands for the adapter's
  // starting mode. For "vga:5" the colon is at 3, the name is "vga" and the entry becomes 5.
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

// The values are positions in kOptions, so both lists must change together. The order also carries
// meaning: ReadFigureOption claims kPixelsOption and everything after it.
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
  kDescribeOption,
  // The figure for papers.
  kPixelsOption,
  kFormatOption,
  kTitleOption,
  kXLabelOption,
  kYLabelOption,
  kLineWidthOption,
  kColourOption,
  kBackgroundOption,
  kFontOption,
  kDpiOption,
  kAspectOption,
  kGridOption,
  kLegendOption,
  kMarksOption,
  kNoMarksOption,
};

// In the order of OptionId.
constexpr vpc::OptionDefinition kOptions[] = {
    {"help", 'h', false},       {"version", 0, false}, {"", 'o', true},
    {"size", 0, true},          {"screen", 0, true},   {"region", 0, true},
    {"centre", 0, true},        {"radius", 0, true},   {"no-axes", 0, false},
    {"columns-only", 0, false}, {"plain", 0, false},   {"report", 0, false},
    {"describe", 0, false},     {"pixels", 0, false},  {"format", 0, true},
    {"title", 0, true},         {"xlabel", 0, true},   {"ylabel", 0, true},
    {"line-width", 0, true},    {"colour", 0, true},   {"background", 0, true},
    {"font", 0, true},          {"dpi", 0, true},      {"aspect", 0, true},
    {"grid", 0, false},         {"legend", 0, false},  {"marks", 0, true},
    {"no-marks", 0, false},
};

// A decimal number from `low` to `high`.
[[nodiscard]] bool ReadBoundedNumber(const std::string& text, double low, double high,
                                     double& value) {
  Fraction exact;
  if (!ParseDecimal(text, exact)) return false;
  // The text is read exactly and rounded once; the bounds, both included, are tested on the
  // rounded double. `value` is set even when it is out of range.
  value = NearestDouble(exact);
  return value >= low && value <= high;
}

// The options of the figure for papers; false for any other option.
[[nodiscard]] bool ReadFigureOption(Parser& p, const vpc::GivenOption& option) {
  PlotCommand& c = p.command;
  VectorFigureRequest& v = c.vector;
  const std::string& value = option.value;
  if (option.index < kPixelsOption) return false;
  if (option.index == kPixelsOption) {
    p.pixels_given = true;
    return true;
  }
  if (option.index == kFormatOption) {
    p.format = value;
    if (value != "svg" && value != "pdf" && value != "png") {
      p.Fail("--format: expected svg, pdf or png, not " + value);
    }
    return true;
  }
  // --pixels and --format have returned by now, and the mark options are noted apart, because the
  // bitmap accepts those too. What remains is styling for the traced figure alone; its first
  // option is remembered so that FinishPicture can name it if another picture is chosen.
  if (option.index == kMarksOption || option.index == kNoMarksOption) {
    p.marks_option = option.name;
  } else if (p.figure_option.empty()) {
    p.figure_option = option.name;
  }
  if (option.index == kTitleOption) {
    v.title = value;
  } else if (option.index == kXLabelOption) {
    v.x_label = value;
  } else if (option.index == kYLabelOption) {
    v.y_label = value;
  } else if (option.index == kLineWidthOption) {
    if (!ReadBoundedNumber(value, 0.05, 100, v.line_width_px)) {
      p.Fail("--line-width: expected a width in pixels from 0.05 to 100, not " + value);
    }
  } else if (option.index == kColourOption) {
    FigureColour colour;
    if (!ParseColour(value, colour)) {
      p.Fail(
          "--colour: expected #rrggbb or black, white, red, green, blue, grey, orange or "
          "purple, not " +
          value);
    }
    // Colours pile up in the order given instead of replacing one another, since several curves
    // may each want one.
    v.colours.push_back(colour);
  } else if (option.index == kBackgroundOption) {
    FigureColour colour;
    if (value == "transparent") {
      v.background.reset();
    } else if (ParseColour(value, colour)) {
      v.background = colour;
    } else {
      p.Fail("--background: expected transparent, white or #rrggbb, not " + value);
    }
  } else if (option.index == kFontOption) {
    if (value.empty()) p.Fail("--font needs a font family such as \"DejaVu Sans\"");
    v.font = value;
  } else if (option.index == kDpiOption) {
    if (!ReadBoundedNumber(value, 10, 10000, v.dpi)) {
      p.Fail("--dpi: expected dots per inch from 10 to 10000, not " + value);
    }
  } else if (option.index == kAspectOption) {
    if (value != "equal" && value != "auto")
      p.Fail("--aspect: expected equal or auto, not " + value);
    // Kept as text until the end, because the default depends on --centre, which may still follow.
    p.aspect = value;
  } else if (option.index == kGridOption) {
    v.grid = true;
  } else if (option.index == kLegendOption) {
    v.legend = true;
  } else if (option.index == kMarksOption) {
    std::string unknown;
    if (!ParseMarkList(value, v.marks, unknown)) {
      p.Fail("--marks: unknown mark \"" + unknown +
             "\" (a list of flexes, asymptotes and singular, such as flexes,singular)");
    }
  } else if (option.index == kNoMarksOption) {
    v.marks = {false, false, false};
  }
  return true;
}

// The format of the output: --format, else the file name's extension (a
// name without one, or standard output, is a PNG). False for an extension
// that names no format.
bool OutputFormat(Parser& p, FigureFormat& format) {
  std::string name = p.format;
  if (name.empty()) {
    // The directory is cut off first, so a dot in it is not taken for an extension: "a.b/plot" is
    // a PNG. Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string file = p.command.output.substr(p.command.output.find_last_of('/') + 1);
    const size_t dot = file.find_last_of('.');
    // A leading dot marks a hidden file and no extension, so ".svg" is a PNG. "plot." has an empty
    // extension and is refused.
    name = dot == std::string::npos || dot == 0 ? "png" : file.substr(dot + 1);
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (name != "svg" && name != "pdf" && name != "png") {
      p.Fail("-o " + p.command.output + ": unknown file type ." + name +
             " (give a name ending in .svg, .pdf or .png, or --format)");
      return false;
    }
  }
  format = name == "svg"   ? FigureFormat::kSvg
           : name == "pdf" ? FigureFormat::kPdf
                           : FigureFormat::kPng;
  return true;
}

// Which picture the command asks for: the screen, the exact bitmap
// (--size --pixels) or the traced figure (--size, or any SVG or PDF).
void FinishPicture(Parser& p) {
  PlotCommand& c = p.command;
  FigureFormat format = FigureFormat::kPng;
  // An empty output means that only a report or description is wanted, so there is no name to take
  // a format from.
  if (!c.output.empty() && !OutputFormat(p, format)) return;
  if (p.pixels_given && !p.picture_given) return p.Fail("--pixels goes with --size WxH");
  if ((p.pixels_given || p.screen_given) && format != FigureFormat::kPng) {
    return p.Fail(std::string(p.pixels_given ? "--pixels" : "--screen") +
                  " draws a palette PNG, not an SVG or PDF");
  }
  // "--size 800x800 -o a.svg" and a bare "-o a.svg" both give the traced figure. With the default
  // plot.png and no --size the result is false, which leaves velmora's screen.
  c.vector_figure = !c.output.empty() && !p.pixels_given && !p.screen_given &&
                    (p.picture_given || format != FigureFormat::kPng);
  if (!c.vector_figure) {
    c.figure = c.figure && p.pixels_given;
    if (!p.marks_option.empty() && !p.pixels_given) {
      return p.Fail(p.marks_option +
                    " is for the traced figure or the --pixels bitmap; velmora's screen is "
                    "unmarked");
    }
    // The bitmap's only marks are its rings around the singular points.
    const FigureMarkChoice& marks = c.vector.marks;
    // Checked only when a mark option was given; otherwise the default marks, meant for the traced
    // figure, would make a plain --pixels fail.
    if (!p.marks_option.empty() && (marks.flexes || marks.asymptotes)) {
      return p.Fail(std::string("--marks ") + (marks.flexes ? "flexes" : "asymptotes") +
                    ": --pixels marks only the singular points (--marks singular, or --no-marks)");
    }
    // Rings stay on by default and with --marks singular; --no-marks clears `singular` and so
    // turns them off.
    c.choices.rings = p.marks_option.empty() || marks.singular;
    if (!p.figure_option.empty()) {
      return p.Fail(p.figure_option +
                    " styles the traced figure (--size without --pixels, or an SVG or PDF)");
    }
    // An equation left unquoted is cut up by the shell: y^2 = x^3 arrives as three operands, and
    // the message then shows the second one, "=".
    if (c.equations.size() > 1) {
      return p.FailWithUsage("more than one EQUATION: " + c.equations[1] +
                             " (quote the equation as one argument)");
    }
    return;
  }
  // The tracing runs no column or row sweeps, so options that limit them are refused rather than
  // ignored. When both are given, --columns-only is the one named.
  if (!c.choices.rows || !c.choices.facts) {
    return p.Fail(std::string(c.choices.rows ? "--plain" : "--columns-only") +
                  " is for the sweeps of --pixels and --screen, not the traced figure");
  }
  c.figure = false;
  c.vector.format = format;
  // An SVG or PDF may come without --size; the vector request then keeps its own default sides.
  if (p.picture_given) {
    c.vector.width_px = c.width_px;
    c.vector.height_px = c.height_px;
  }
  c.vector.equal_aspect = p.aspect.empty() ? c.centred : p.aspect == "equal";
}

void ReadOption(Parser& p, const vpc::GivenOption& option) {
  const std::string& arg = option.name;
  const std::string& value = option.value;
  PlotCommand& c = p.command;
  std::vector<Fraction> numbers;
  std::vector<std::string> texts;
  // Must come first: a true result means the option has been dealt with, even if its value was
  // bad, and the chain below covers only the ones before kPixelsOption.
  if (ReadFigureOption(p, option)) return;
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
      // --centre fills places 0 and 1 and --radius place 2. Both resize to three first, so either
      // order works: "--radius 2 --centre 0,1" ends as "0", "1", "2".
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
  } else if (option.index == kDescribeOption) {
    c.describe = true;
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
  // The flags differ when just one of the two was given; neither alone fixes a region.
  if (p.centre_given != p.radius_given) return p.Fail("--centre and --radius go together");
  if (p.centre_given) {
    // Exact sums, so a tiny radius around a large centre is not lost to rounding. Centre (1, 2)
    // with radius 3 gives x from -2 to 4 and y from -1 to 5; the radius is already known to be
    // above 0, which keeps each minimum below its maximum.
    c.region = {Difference(p.centre_x, p.radius), Sum(p.centre_x, p.radius),
                Difference(p.centre_y, p.radius), Sum(p.centre_y, p.radius)};
    c.centred = true;
  }
  if (c.report && c.describe) {
    return p.Fail("--report and --describe would both write to standard output; give one");
  }
  const bool text = c.report || c.describe;
  // The default file name is dropped when nothing asked for a picture. This has to happen before
  // FinishPicture, which takes an empty output as "no picture".
  if (text && !p.output_given && !p.picture_given && !p.screen_given) c.output.clear();
  if (text && c.output == "-") {
    return p.Fail(std::string(c.report ? "--report" : "--describe") +
                  " and -o - would both write to standard output");
  }
  FinishPicture(p);
}

}  // namespace

// Does no printing and no exiting: the caller reads the outcome from the command's action, error
// and show_usage.
PlotCommand ParsePlotCommand(const std::vector<std::string>& args) {
  Parser p;
  const vpc::ParsedArguments parsed = vpc::ParseArguments(args, kOptions);
  // Options are read before the parser's own fault is considered, so a --help or a bad value among
  // those gathered is answered first.
  for (const vpc::GivenOption& option : parsed.options) {
    ReadOption(p, option);
    if (p.command.action != PlotCommand::Action::kRun) return p.command;
  }
  // Tells a single-dash word from a long option by the wording of the shared parser's error, so
  // this test depends on that text. An equation such as "-y^3 = x^3 - x" lands here and gets the
  // hint about --.
  if (parsed.fault == vpc::ParsedArguments::Fault::kUnknownOption &&
      !parsed.error.starts_with("unknown option --")) {
    p.FailWithUsage(parsed.error + " (see --help; an EQUATION that begins with - goes after --)");
  } else if (parsed.fault != vpc::ParsedArguments::Fault::kNone) {
    p.FailWithUsage(parsed.error + " (see --help)");
  } else if (parsed.operands.empty()) {
    p.FailWithUsage(velmora::plotter::kNoEquationMessage);
  } else if (std::find(parsed.operands.begin(), parsed.operands.end(), "") !=
             parsed.operands.end()) {
    p.Fail("EQUATION is empty (see --help)");
  } else {
    // `equation` is the first operand and `equations` holds the full list, the first included.
    // Several are accepted at this point; FinishPicture refuses them unless the traced figure is
    // drawn.
    p.command.equation = parsed.operands.front();
    p.command.equations = parsed.operands;
    Finish(p);
  }
  return p.command;
}

}  // namespace velmora::plotter
