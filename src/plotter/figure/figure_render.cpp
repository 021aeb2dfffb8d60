// SPDX-License-Identifier: GPL-3.0-or-later
// The scene through Cairo onto an image surface (written as PNG by Cairo) or
// a PDF surface, both into memory; and the same scene as SVG text. Lines are
// stroked with round joins and caps, so that arcs that meet at a vertex
// join without a notch.
#include "plotter/figure/figure_render.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace velmora::plotter {

namespace {

// Cairo calls this with successive pieces of the file; `closure` is the string to write to, and
// appending keeps them in order. It reports success each time, so an error Cairo returns comes
// from its own work.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, const FigureColour& c) {
  cairo_set_source_rgb(cr, c.red, c.green, c.blue);
}

// Visits the scene items for Cairo. The context keeps its clip, colour, width and dashes from one
// item to the next, so each overload sets those it depends on.
struct Painter {
  cairo_t* cr;
  const FigureScene& scene;

  void Clip(bool clipped) {
    // A new Cairo clip only intersects the one in force, so the old one goes first. cairo_clip
    // also consumes the current path, which is why Clip has to run before an item builds its own.
    cairo_reset_clip(cr);
    if (clipped) {
      cairo_rectangle(cr, scene.clip[0], scene.clip[1], scene.clip[2], scene.clip[3]);
      cairo_clip(cr);
    }
  }
  void operator()(const SceneLine& line) {
    if (line.points.empty()) return;
    Clip(line.clipped);
    cairo_move_to(cr, line.points.front().x, line.points.front().y);
    // The loop starts at the first point again: a line of one point becomes a segment of no
    // length, which the round cap shows as a dot.
    for (const TracePoint& p : line.points) cairo_line_to(cr, p.x, p.y);
    if (line.filled) {
      SetColour(cr, *line.filled);
      // The path is kept for the stroke below, which then lies over the edge of the fill.
      cairo_fill_preserve(cr);
    }
    SetColour(cr, line.colour);
    cairo_set_line_width(cr, line.width_px);
    // With no dashes the count is 0, which turns dashing off, so the pattern of an earlier item
    // does not carry over.
    cairo_set_dash(cr, line.dashes.data(), int(line.dashes.size()), 0);
    cairo_stroke(cr);
  }
  void operator()(const SceneDot& dot) {
    Clip(dot.clipped);
    // cairo_arc draws a line from the current point if there is one, and a text drawn before
    // leaves one behind.
    cairo_new_path(cr);
    cairo_arc(cr, dot.centre.x, dot.centre.y, dot.radius_px, 0, 2 * M_PI);
    SetColour(cr, dot.colour);
    // A ring is stroked centred on its radius: radius 4 and width 2 cover the distances 3 to 5.
    // Width 0 means a filled disc.
    if (dot.ring_width_px > 0) {
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_set_line_width(cr, dot.ring_width_px);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  }
  void operator()(const SceneText& text) {
    // Texts are not cut to the plot area.
    Clip(false);
    cairo_save(cr);
    // With the origin moved to the anchor, the quarter turn is about that point, and a vertical
    // text reads upwards from it. The restore below undoes both for the next item.
    cairo_translate(cr, text.x, text.y);
    if (text.vertical) cairo_rotate(cr, -M_PI / 2);
    cairo_set_font_size(cr, text.size_px);
    cairo_move_to(cr, 0, 0);
    SetColour(cr, text.colour);
    cairo_show_text(cr, text.text.c_str());
    cairo_restore(cr);
  }
};

void Paint(cairo_t* cr, const FigureScene& scene) {
  // Without a background nothing is painted here, and an image with alpha stays transparent.
  if (scene.background) {
    SetColour(cr, *scene.background);
    cairo_paint(cr);
  }
  cairo_select_font_face(cr, scene.font.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Painter painter{cr, scene};
  for (const auto& item : scene.items) std::visit(painter, item);
}

// Takes over `cr` and destroys it, but destroys the surface only on failure; after success that is
// left to the caller. The status of the context is read first, while it still exists. Finishing a
// PDF surface writes out what remains of the file, so its bytes are complete only after this.
[[nodiscard]] bool Finish(cairo_t* cr, cairo_surface_t* surface, std::string& error) {
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
    error = std::string("Cairo failed to draw the figure: ") +
            cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
    cairo_surface_destroy(surface);
    return false;
  }
  return true;
}

std::string Hex(const FigureColour& c) {
  char text[8];
  // Clamping to 0 to 1 keeps every component at two digits, so the text and its end fit in 8
  // bytes. For example 0.5 gives 127.5, rounded to 128, written as 80.
  const auto byte = [](double v) { return int(std::lround(std::fmin(1, std::fmax(0, v)) * 255)); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.red), byte(c.green), byte(c.blue));
  return text;
}

// At most four decimals, without trailing zeros: 12.5000 becomes 12.5 and 100.0000 becomes 100,
// since the decimal point stops the loop before the zeros of the whole part. A tiny negative such
// as -0.00001 prints as -0.0000, is cut to -0 and returned as 0.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// One pass over the input, so the ampersands it writes are not escaped again. Quotes are included
// because the font name goes into an attribute.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

// The SVG counterpart of Painter. Each element carries its own attributes, so nothing has to be
// reset between items.
struct SvgWriter {
  std::string& out;
  void operator()(const SceneLine& line) {
    if (line.points.empty()) return;
    out += "<path d=\"M";
    for (size_t i = 0; i < line.points.size(); ++i) {
      out += (i == 0 ? "" : " L") + Number(line.points[i].x) + " " + Number(line.points[i].y);
    }
    // A path of one point still shows its round cap.
    if (line.points.size() == 1) out += " Z";
    // SVG fills a path black unless told otherwise, hence the explicit none.
    out += "\" fill=\"" + (line.filled ? Hex(*line.filled) : std::string("none")) + "\" stroke=\"" +
           Hex(line.colour) + "\" stroke-width=\"" + Number(line.width_px) + "\"";
    if (!line.dashes.empty()) {
      out += " stroke-dasharray=\"";
      for (size_t i = 0; i < line.dashes.size(); ++i) {
        out += (i == 0 ? "" : " ") + Number(line.dashes[i]);
      }
      out += "\"";
    }
    if (line.clipped) out += " clip-path=\"url(#plot)\"";
    out += "/>\n";
  }
  void operator()(const SceneDot& dot) {
    out += "<circle cx=\"" + Number(dot.centre.x) + "\" cy=\"" + Number(dot.centre.y) + "\" r=\"" +
           Number(dot.radius_px) + "\"";
    if (dot.ring_width_px > 0) {
      out += " fill=\"none\" stroke=\"" + Hex(dot.colour) + "\" stroke-width=\"" +
             Number(dot.ring_width_px) + "\"";
    } else {
      out += " fill=\"" + Hex(dot.colour) + "\"";
    }
    if (dot.clipped) out += " clip-path=\"url(#plot)\"";
    out += "/>\n";
  }
  void operator()(const SceneText& text) {
    out += "<text x=\"" + Number(text.x) + "\" y=\"" + Number(text.y) + "\" font-size=\"" +
           Number(text.size_px) + "\" fill=\"" + Hex(text.colour) + "\"";
    if (text.vertical) {
      out += " transform=\"rotate(-90 " + Number(text.x) + " " + Number(text.y) + ")\"";
    }
    out += ">" + Escaped(text.text) + "</text>\n";
  }
};

// The size is given in points but the viewBox in scene pixels, so the items are written unscaled:
// 800 pixels at 0.75 points each give a width of 600pt and a viewBox 800 wide.
std::string Svg(const FigureScene& scene, double points_per_px) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         Number(scene.width_px * points_per_px) + "pt\" height=\"" +
         Number(scene.height_px * points_per_px) + "pt\" viewBox=\"0 0 " +
         std::to_string(scene.width_px) + " " + std::to_string(scene.height_px) + "\">\n";
  // The id is the one that SvgWriter refers to for clipped items.
  out += "<defs><clipPath id=\"plot\"><rect x=\"" + Number(scene.clip[0]) + "\" y=\"" +
         Number(scene.clip[1]) + "\" width=\"" + Number(scene.clip[2]) + "\" height=\"" +
         Number(scene.clip[3]) + "\"/></clipPath></defs>\n";
  if (scene.background) {
    out += "<rect width=\"100%\" height=\"100%\" fill=\"" + Hex(*scene.background) + "\"/>\n";
  }
  // The group sets once what Paint sets on the Cairo context: font, round caps and round joins.
  out += "<g font-family=\"" + Escaped(scene.font) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  SvgWriter writer{out};
  for (const auto& item : scene.items) std::visit(writer, item);
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace

// On failure `error` holds the reason and `bytes` may hold part of a file. The SVG branch always
// succeeds.
bool RenderFigure(const FigureScene& scene, FigureFormat format, double points_per_px,
                  std::string& bytes, std::string& error) {
  bytes.clear();
  if (format == FigureFormat::kSvg) {
    bytes = Svg(scene, points_per_px);
    return true;
  }
  if (format == FigureFormat::kPdf) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        AppendBytes, &bytes, scene.width_px * points_per_px, scene.height_px * points_per_px);
    cairo_t* cr = cairo_create(surface);
    // Lets Paint work in scene pixels on a page measured in points.
    cairo_scale(cr, points_per_px, points_per_px);
    Paint(cr, scene);
    if (!Finish(cr, surface, error)) return false;
    cairo_surface_destroy(surface);
    return true;
  }
  // Opaque pictures as RGB, transparent ones as RGBA.
  cairo_surface_t* surface = cairo_image_surface_create(
      scene.background ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, scene.width_px, scene.height_px);
  cairo_t* cr = cairo_create(surface);
  Paint(cr, scene);
  cairo_surface_flush(surface);
  // The encoding has to come before Finish, since a finished surface can no longer be read. An
  // error from the drawing itself stays in `cr`, where Finish finds it.
  const cairo_status_t written = cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes);
  if (written != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    error = std::string("Cairo failed to encode the PNG: ") + cairo_status_to_string(written);
    return false;
  }
  if (!Finish(cr, surface, error)) return false;
  cairo_surface_destroy(surface);
  return true;
}

struct TextMeasure::State {
  cairo_surface_t* surface;
  cairo_t* cr;
};

// A context needs a surface to exist; one pixel is enough, as nothing is drawn on it. The face is
// selected as in Paint, so widths agree with the drawn text when the font name is the same.
TextMeasure::TextMeasure(const std::string& font) : state_(new State) {
  state_->surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  state_->cr = cairo_create(state_->surface);
  cairo_select_font_face(state_->cr, font.c_str(), CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
}

TextMeasure::~TextMeasure() {
  cairo_destroy(state_->cr);
  cairo_surface_destroy(state_->surface);
  delete state_;
}

// Although const, this changes the font size of the shared context, so calls on one object must
// not overlap between threads.
double TextMeasure::Width(const std::string& text, double size_px) const {
  cairo_set_font_size(state_->cr, size_px);
  cairo_text_extents_t extents;
  cairo_text_extents(state_->cr, text.c_str(), &extents);
  // The advance, unlike the width of the ink, counts spaces at the ends of the text.
  return extents.x_advance;
}

}  // namespace velmora::plotter
