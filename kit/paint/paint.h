// How a shape is drawn: colour or gradient, fill or stroke, stroke width.
//
//   Paint p; p.color = Color::fromRgb(0x17, 0x6D, 0xBB); p.style = PaintStyle::stroke; p.strokeWidth = 2;
#pragma once

#include <optional>
#include <vector>

#include "kit/paint/color.h"
#include "kit/paint/geometry.h"

namespace kit::ui {

enum class PaintStyle { fill, stroke };

// A linear gradient between two points in the drawing's coordinates; stops default to an even spread.
struct LinearGradient {
  Alignment begin = Alignment::centerLeft();
  Alignment end = Alignment::centerRight();
  std::vector<Color> colors;
  std::vector<double> stops;
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

struct Paint {
  Color color = Color::black();
  PaintStyle style = PaintStyle::fill;
  double strokeWidth = 1;
  bool antiAlias = true;
  // Set: the gradient fills the shape's bounds instead of the colour.
  std::optional<LinearGradient> gradient;
  friend bool operator==(const Paint&, const Paint&) = default;
};

}  // namespace kit::ui
