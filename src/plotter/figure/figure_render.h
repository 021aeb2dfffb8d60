// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering a figure's scene to the bytes of a file: PNG (anti-aliased,
// 8-bit RGB, or RGBA on a transparent background) and PDF through Cairo,
// and SVG written here as XML paths and texts (so that its labels stay
// text that can be searched and edited), with the text measured by Cairo
// for both.
#pragma once

#include <string>

#include "plotter/figure/figure_scene.h"

namespace velmora::plotter {

enum class FigureFormat { kSvg, kPdf, kPng };

// points_per_px: the size of a pixel of the scene in a PDF or SVG, in
// points (72 / dpi); a PNG has one pixel per pixel of the scene.
[[nodiscard]] bool RenderFigure(const FigureScene& scene, FigureFormat format, double points_per_px,
                                std::string& bytes, std::string& error);

// Measures texts in a font as Cairo draws it (through fontconfig).
class TextMeasure {
 public:
  explicit TextMeasure(const std::string& font);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  // The advance of the text at that size, in pixels.
  double Width(const std::string& text, double size_px) const;

 private:
  struct State;
  State* state_;
};

}  // namespace velmora::plotter
