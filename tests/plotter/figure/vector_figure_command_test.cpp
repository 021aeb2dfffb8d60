// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-plot's traced figures as a user meets them: the file name's
// extension (or --format) picks SVG, PDF or PNG; the SVG is XML with the
// curve as paths and its labels as text; the PDF is a PDF; the PNG is
// anti-aliased RGB, or RGBA on a transparent background; an unknown
// extension and options that do not fit the picture are refused with exit
// code 2 and leave no file; the tick labels are round values, evenly
// spaced, covering the range, for ranges a billionth and a billion wide;
// several equations are several colours with a legend; and --pixels is the
// exact bitmap, byte for byte.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plotter/analysis/equation_parser.h"
#include "plotter/figure/figure_picture.h"
#include "plotter/figure/picture_file.h"
#include "support/case_name.h"
#include "support/exact_curve.h"
#include "support/headless_run.h"
#include "support/host_files.h"
#include "support/subprocess.h"

namespace velmora::plotter {

namespace {

namespace fs = std::filesystem;
using exact_test::Rational;

constexpr const char* kFolium = "x^3 + y^3 = 3xy";

testing_vpc::ProcessResult Plot(std::vector<std::string> args) {
  return testing_vpc::RunProcess(VELMORA_PLOT_BINARY, args);
}

// A decoded PNG: its size, whether it has alpha, and its pixels as RGBA.
struct Png {
  int width = 0, height = 0;
  bool alpha = false;
  std::vector<unsigned char> rgba;
};

bool DecodePng(const std::string& bytes, Png& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  png.width = int(image.width);
  png.height = int(image.height);
  png.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  png.rgba.resize(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

// An SVG read by Python's XML parser: the stroke colours of its paths
// clipped to the plot area, and its texts with their baselines, one
// "y<TAB>text" a line; empty when it is not well-formed XML.
struct Svg {
  bool parsed = false;
  std::vector<std::string> clipped_strokes;
  std::vector<std::pair<double, std::string>> texts;
};

Svg ReadSvg(const std::string& path) {
  const char* script =
      "import sys, xml.etree.ElementTree as ET\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "assert root.tag == ns + 'svg'\n"
      "for e in root.iter(ns + 'path'):\n"
      "    if e.get('clip-path'): print('path\\t' + e.get('stroke'))\n"
      "for e in root.iter(ns + 'text'):\n"
      "    print('text\\t' + e.get('y') + '\\t' + (e.text or ''))\n";
  const auto run = testing_vpc::RunProcess("/usr/bin/python3", {"-c", script, path});
  Svg svg;
  if (run.exit_code != 0) return svg;
  svg.parsed = true;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    if (line.starts_with("path\t")) svg.clipped_strokes.push_back(line.substr(tab + 1));
    if (line.starts_with("text\t")) {
      const size_t second = line.find('\t', tab + 1);
      svg.texts.push_back(
          {std::stod(line.substr(tab + 1, second - tab - 1)), line.substr(second + 1)});
    }
  }
  return svg;
}

enum class Kind { kSvg, kPdf, kPng, kRgbaPng };

struct FormatCase {
  const char* what;
  std::vector<std::string> args;  // after the folium and --size 320x240
  std::string file;               // where the figure goes; empty for standard output
  Kind kind;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.what << ": ";
  PrintQuotedList(c.args, out);
}

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, FollowsTheExtensionOrFormat) {
  const FormatCase& c = GetParam();
  testing_vpc::TempWorkDir work;
  // Unmarked: the clipped paths are the curve's alone.
  std::vector<std::string> args = {kFolium,  "--region", "-3,3,-3,3",
                                   "--size", "320x240",  "--no-marks"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const auto run = Plot(args);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string bytes = c.file.empty() ? run.out : ReadHostFile(c.file);
  if (c.kind == Kind::kSvg) {
    if (c.file.empty()) WriteHostFile(work.path() + "/out.svg", bytes);
    const Svg svg = ReadSvg(c.file.empty() ? "out.svg" : c.file);
    ASSERT_TRUE(svg.parsed) << "not XML: " << bytes.substr(0, 200);
    // The folium's arcs: five in the region.
    EXPECT_EQ(svg.clipped_strokes.size(), 5u);
    EXPECT_FALSE(svg.texts.empty()) << "no tick labels";
  } else if (c.kind == Kind::kPdf) {
    EXPECT_TRUE(bytes.starts_with("%PDF-")) << bytes.substr(0, 16);
    EXPECT_NE(bytes.find("%%EOF", bytes.size() - 32), std::string::npos);
  } else {
    Png png;
    ASSERT_TRUE(DecodePng(bytes, png));
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 240);
    EXPECT_EQ(png.alpha, c.kind == Kind::kRgbaPng);
  }
  // Nothing but the figure is left behind.
  const auto names = ListHostDir(work.path());
  EXPECT_EQ(names.size(), c.file.empty() ? (c.kind == Kind::kSvg ? 1u : 0u) : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Format,
    testing::Values(
        FormatCase{"svg", {"-o", "fig.svg"}, "fig.svg", Kind::kSvg},
        FormatCase{"pdf", {"-o", "fig.pdf"}, "fig.pdf", Kind::kPdf},
        FormatCase{"png", {"-o", "fig.png"}, "fig.png", Kind::kPng},
        FormatCase{"upper_case_extension", {"-o", "FIG.SVG"}, "FIG.SVG", Kind::kSvg},
        FormatCase{
            "format_over_extension", {"-o", "fig.dat", "--format", "pdf"}, "fig.dat", Kind::kPdf},
        FormatCase{"standard_output_svg", {"-o", "-", "--format", "svg"}, "", Kind::kSvg},
        FormatCase{"standard_output_png", {"-o", "-"}, "", Kind::kPng},
        FormatCase{"transparent_png",
                   {"-o", "t.png", "--background", "transparent"},
                   "t.png",
                   Kind::kRgbaPng},
        FormatCase{"svg_without_size", {"-o", "plain.svg"}, "plain.svg", Kind::kSvg}),
    NameByWhat());

struct RefusedCase {
  const char* what;
  std::vector<std::string> args;  // after the folium
  const char* message;            // without "velmora-plot: "
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.what << ": ";
  PrintQuotedList(c.args, out);
}

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, ExitsWithTwoAndWritesNothing) {
  testing_vpc::TempWorkDir work;
  std::vector<std::string> args = {kFolium};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto run = Plot(args);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            std::string("velmora-plot: ") + GetParam().message);
  EXPECT_TRUE(fs::is_empty(work.path())) << "a refused command wrote a file";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, Refused,
    testing::Values(
        RefusedCase{"unknown_extension",
                    {"--size", "64x64", "-o", "fig.jpg"},
                    "-o fig.jpg: unknown file type .jpg (give a name ending in .svg, .pdf or "
                    ".png, or --format)"},
        RefusedCase{"unknown_format",
                    {"--format", "gif", "-o", "fig.png"},
                    "--format: expected svg, pdf or png, not gif"},
        RefusedCase{"pixels_as_svg",
                    {"--pixels", "--size", "64x64", "-o", "fig.svg"},
                    "--pixels draws a palette PNG, not an SVG or PDF"},
        RefusedCase{"screen_as_pdf",
                    {"--screen", "vga", "-o", "fig.pdf"},
                    "--screen draws a palette PNG, not an SVG or PDF"},
        RefusedCase{"pixels_without_size", {"--pixels"}, "--pixels goes with --size WxH"},
        RefusedCase{"title_on_the_bitmap",
                    {"--pixels", "--size", "64x64", "--title", "T"},
                    "--title styles the traced figure (--size without --pixels, or an SVG or "
                    "PDF)"},
        RefusedCase{"thin_line",
                    {"--size", "64x64", "--line-width", "0"},
                    "--line-width: expected a width in pixels from 0.05 to 100, not 0"},
        RefusedCase{"unknown_colour",
                    {"--size", "64x64", "--colour", "pink"},
                    "--colour: expected #rrggbb or black, white, red, green, blue, grey, orange "
                    "or purple, not pink"},
        RefusedCase{"short_background",
                    {"--size", "64x64", "--background", "#12345"},
                    "--background: expected transparent, white or #rrggbb, not #12345"},
        RefusedCase{"plain_traced",
                    {"--size", "64x64", "--plain"},
                    "--plain is for the sweeps of --pixels and --screen, not the traced figure"},
        RefusedCase{"aspect",
                    {"--size", "64x64", "--aspect", "square"},
                    "--aspect: expected equal or auto, not square"}),
    NameByWhat());

// The PNG is anti-aliased: besides the background and the curve's colour
// it has the shades between them; on a transparent background, the
// background is clear and the curve partly and wholly opaque.
TEST(Png, IsAntiAliased) {
  testing_vpc::TempWorkDir work;
  for (const bool transparent : {false, true}) {
    std::vector<std::string> args = {kFolium,     "--region", "-3,3,-3,3", "--size", "200x200",
                                     "--no-axes", "--colour", "black",     "-o",     "f.png"};
    if (transparent) args.insert(args.end(), {"--background", "transparent"});
    ASSERT_EQ(Plot(args).exit_code, 0);
    Png png;
    ASSERT_TRUE(DecodePng(ReadHostFile("f.png"), png));
    std::set<int> levels;
    for (size_t i = 0; i < png.rgba.size(); i += 4)
      levels.insert(png.rgba[i + (transparent ? 3 : 0)]);
    EXPECT_TRUE(levels.count(0) && levels.count(255)) << (transparent ? "alpha" : "red");
    EXPECT_GT(levels.size(), 16u) << "too few shades for anti-aliasing";
    if (transparent) {
      EXPECT_EQ(png.rgba[3], 0) << "the corner is not clear";
    }
  }
}

// The labels of the x axis: the texts on the lowest baseline.
std::vector<std::string> XLabels(const Svg& svg) {
  double lowest = -1;
  for (const auto& [y, text] : svg.texts) lowest = std::max(lowest, y);
  std::vector<std::string> labels;
  for (const auto& [y, text] : svg.texts) {
    if (y == lowest) labels.push_back(text);
  }
  return labels;
}

struct TickCase {
  const char* what;
  const char* x_min;
  const char* x_max;
  int width;
};

void PrintTo(const TickCase& c, std::ostream* out) {
  *out << c.what << ": x from " << c.x_min << " to " << c.x_max << " over " << c.width << " px";
}

class Ticks : public testing::TestWithParam<TickCase> {};

// Each label is a decimal number; they step evenly by 1, 2 or 5 times a
// power of ten, lie in the range, and reach within a step of both ends.
TEST_P(Ticks, AreRoundEvenAndCoverTheRange) {
  const TickCase& c = GetParam();
  testing_vpc::TempWorkDir work;
  const auto run = Plot({"y = x", "--region", std::string(c.x_min) + "," + c.x_max + ",0,1",
                         "--size", std::to_string(c.width) + "x300", "-o", "t.svg"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Svg svg = ReadSvg("t.svg");
  ASSERT_TRUE(svg.parsed);
  const std::vector<std::string> labels = XLabels(svg);
  ASSERT_GE(labels.size(), 3u) << testing::PrintToString(labels);
  std::vector<Rational> values;
  for (const std::string& label : labels) values.push_back(exact_test::DecimalRational(label));
  const Rational low = exact_test::DecimalRational(c.x_min);
  const Rational high = exact_test::DecimalRational(c.x_max);
  const Rational step = values[1] - values[0];
  ASSERT_GT(step, 0);
  // step = d 10^e with d 1, 2 or 5.
  Rational scaled = step;
  while (scaled >= 10) scaled /= 10;
  while (scaled < 1) scaled *= 10;
  EXPECT_TRUE(scaled == 1 || scaled == 2 || scaled == 5) << labels[0] << ", " << labels[1];
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_TRUE(values[i] >= low && values[i] <= high) << labels[i];
    if (i > 0) {
      EXPECT_EQ(values[i] - values[i - 1], step) << labels[i - 1] << " to " << labels[i];
    }
    // A whole multiple of the step.
    const Rational multiple = values[i] / step;
    EXPECT_EQ(boost::multiprecision::denominator(multiple), 1) << labels[i];
  }
  EXPECT_LT(values.front() - step, low);
  EXPECT_GT(values.back() + step, high);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, Ticks,
    testing::Values(TickCase{"a_billionth_wide_at_one", "1", "1.000000001", 800},
                    TickCase{"a_billionth_wide_at_zero", "-0.0000000005", "0.0000000005", 800},
                    TickCase{"a_billion_wide_across_zero", "-400000000", "600000000", 800},
                    TickCase{"a_billion_wide_far_out", "1e9", "2e9", 500},
                    TickCase{"across_zero", "-3", "7", 640},
                    TickCase{"narrow_figure", "-1", "1", 160}),
    NameByWhat());

// The tick labels of the range [1, 1 + 1e-9] name every digit.
TEST(Ticks, NameEveryDigitOfANarrowRange) {
  testing_vpc::TempWorkDir work;
  ASSERT_EQ(Plot({"y = x", "--region", "1,1.000000001,0,1", "--size", "800x300", "-o", "t.svg"})
                .exit_code,
            0);
  const std::vector<std::string> labels = XLabels(ReadSvg("t.svg"));
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "1");
  EXPECT_EQ(labels.back(), "1.000000001");
}

// Two equations: two colours of curve, and a legend naming each as typed.
TEST(SeveralCurves, HaveTheirColoursAndALegend) {
  testing_vpc::TempWorkDir work;
  const auto run = Plot(
      {"y^2 = x^3 - x", "y^2 = x^3 - x + 1", "--size", "400x300", "--no-marks", "-o", "two.svg"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Svg svg = ReadSvg("two.svg");
  ASSERT_TRUE(svg.parsed);
  EXPECT_EQ(std::set<std::string>(svg.clipped_strokes.begin(), svg.clipped_strokes.end()).size(),
            2u);
  std::set<std::string> texts;
  for (const auto& [y, text] : svg.texts) texts.insert(text);
  EXPECT_TRUE(texts.count("y^2 = x^3 - x") && texts.count("y^2 = x^3 - x + 1"));
}

// --size --pixels is the exact bitmap as the library draws it.
TEST(Pixels, IsTheExactBitmapByteForByte) {
  testing_vpc::TempWorkDir work;
  ASSERT_EQ(Plot({kFolium, "--region", "-3,3,-2,2", "--size", "90x60", "--pixels", "-o", "p.png"})
                .exit_code,
            0);
  ExactCubic cubic;
  EquationError parse_error;
  ASSERT_TRUE(ParseEquation(kFolium, cubic, parse_error));
  FigureRequest request;
  request.grid = {{RationalOf(-3), RationalOf(3), RationalOf(-2), RationalOf(2)}, 90, 60};
  const ExactCubic pixel_cubic = PixelCubic(cubic, request.grid);
  std::string error;
  ASSERT_TRUE(RoundedPixelCubic(pixel_cubic, request.curve, error)) << error;
  request.exact_curve = &pixel_cubic;
  CurveFacts facts;
  ASSERT_TRUE(AnalyseCurve(pixel_cubic, PixelRegion(request.grid), facts, error)) << error;
  request.curve_facts = &facts;
  ASSERT_TRUE(velmora::plotter::WritePicturePng("q.png", DrawFigure(request), error)) << error;
  EXPECT_TRUE(ReadHostFile("p.png") == ReadHostFile("q.png"));
}

// Any size --size takes is drawn, without its labels when they do not fit.
TEST(Png, TakesEverySizeFromTwoPixels) {
  testing_vpc::TempWorkDir work;
  for (const auto& [width, height] : {std::pair{2, 2}, {3, 7}, {30, 30}, {200, 40}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const auto run = Plot({kFolium, "--size", size, "--title", "T", "-o", "s.png"});
    ASSERT_EQ(run.exit_code, 0) << size << ": " << run.err;
    Png png;
    ASSERT_TRUE(DecodePng(ReadHostFile("s.png"), png)) << size;
    EXPECT_EQ(png.width, width);
    EXPECT_EQ(png.height, height);
  }
}

// The chunks of a PNG file, by type, their data in order.
std::vector<std::pair<std::string, std::string>> PngChunks(const std::string& png) {
  std::vector<std::pair<std::string, std::string>> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    size_t length = 0;
    for (int i = 0; i < 4; ++i)
      length = length * 256 + static_cast<unsigned char>(png[at + size_t(i)]);
    chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

// A PNG names its equations, its region and the program in text chunks,
// and its density from --dpi in pHYs (pixels a metre), before its pixels.
TEST(Png, CarriesWhatIsDrawn) {
  testing_vpc::TempWorkDir work;
  ASSERT_EQ(Plot({kFolium, "y = x", "--region", "-3,3,-1/3,1/3", "--size", "120x90", "--dpi", "300",
                  "-o", "m.png"})
                .exit_code,
            0);
  const std::string version = Plot({"--version"}).out;
  std::vector<std::string> texts;
  std::string density;
  for (const auto& [type, data] : PngChunks(ReadHostFile("m.png"))) {
    if (type == "IDAT") break;
    if (type == "iTXt")
      texts.push_back(data.substr(0, data.find('\0')) + ": " + data.substr(data.find('\0') + 5));
    if (type == "pHYs") density = data;
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Equation: x^3 + y^3 = 3xy", "Equation: y = x",
                                      "Region: x from -3 to 3, y from -1/3 to 1/3",
                                      "Software: " + version.substr(0, version.find('\n'))}));
  // 300 dots an inch are 11811 a metre: 0x00002E23 both ways, unit 1.
  EXPECT_EQ(density, std::string("\0\0\x2e\x23\0\0\x2e\x23\x01", 9));
}

// The PDF as poppler renders it and the SVG as librsvg renders it are the
// PNG's figure: few pixels differ by more than a quarter of the range, all
// along anti-aliased edges and text.
TEST(OtherRenderers, ShowTheSameFigure) {
  testing_vpc::TempWorkDir work;
  const std::vector<std::string> figure = {kFolium,  "--centre", "0,0",     "--radius", "3",
                                           "--size", "400x300",  "--title", "Folium",   "-o"};
  for (const char* name : {"f.png", "f.pdf", "f.svg"}) {
    std::vector<std::string> args = figure;
    args.push_back(name);
    ASSERT_EQ(Plot(args).exit_code, 0) << name;
  }
  ASSERT_EQ(testing_vpc::RunProcess("/usr/bin/pdftoppm",
                                    {"-r", "72", "-png", "-singlefile", "f.pdf", "from_pdf"})
                .exit_code,
            0)
      << "pdftoppm (poppler-utils) cannot read the PDF";
  ASSERT_EQ(
      testing_vpc::RunProcess("/usr/bin/rsvg-convert", {"-w", "400", "-h", "300", "-b", "white",
                                                        "-o", "from_svg.png", "f.svg"})
          .exit_code,
      0)
      << "rsvg-convert (librsvg2-bin) cannot read the SVG";
  Png ours;
  ASSERT_TRUE(DecodePng(ReadHostFile("f.png"), ours));
  for (const char* other : {"from_pdf.png", "from_svg.png"}) {
    Png theirs;
    ASSERT_TRUE(DecodePng(ReadHostFile(other), theirs)) << other;
    ASSERT_EQ(theirs.width, ours.width) << other;
    ASSERT_EQ(theirs.height, ours.height) << other;
    size_t differ = 0;
    for (size_t i = 0; i < ours.rgba.size(); i += 4) {
      int most = 0;
      for (size_t k = 0; k < 3; ++k)
        most = std::max(most, std::abs(ours.rgba[i + k] - theirs.rgba[i + k]));
      differ += most > 64;
    }
    EXPECT_LT(double(differ), 0.03 * ours.width * ours.height)
        << other << ": " << differ << " pixels differ";
  }
}

// The README's picture is the program's own figure, as its command makes it.
TEST(ReadmePicture, IsWhatTheProgramWrites) {
  testing_vpc::TempWorkDir work;
  const auto run =
      Plot({"x^3 + y^3 = 3xy", "--centre", "0,0", "--radius", "3", "--size", "480x480", "--title",
            "Folium of Descartes: x³ + y³ = 3xy", "--line-width", "2", "-o", "folium.svg"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(ReadHostFile("folium.svg") ==
              ReadHostFile(std::string(VELMORA_TEST_SUPPORT_DIR) + "/../../man/folium.svg"))
      << "man/folium.svg is not what the command in the README writes; run it again";
}

}  // namespace

}  // namespace velmora::plotter
