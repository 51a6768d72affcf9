// TextPainter: lays a text out with the tree's measurer for a maximum width and paints it on a canvas.
//
//   TextPainter tp(measurer, "Zlecenie 42", style);
//   tp.layout(120);
//   tp.paint(canvas, {8, 8});
#pragma once

#include <string>

#include "kit/paint/text_measurer.h"

namespace kit::ui {

class Canvas;

// Where a line `lineWidth` wide starts in a box `width` wide, for `align`.
double textAlignShift(TextAlign align, double width, double lineWidth);

class TextPainter {
 public:
  TextPainter(TextMeasurer& measurer, std::string text, TextStyle style, int maxLines = 0,
              bool ellipsis = false, TextAlign align = TextAlign::start);
  void setText(std::string text) { text_ = std::move(text); }
  void setStyle(TextStyle style) { style_ = std::move(style); }
  const std::string& text() const { return text_; }
  const TextStyle& style() const { return style_; }
  const TextLayout& layout(double maxWidth = kInfinity);
  const TextLayout& lastLayout() const { return layout_; }
  Size size() const { return layout_.size; }
  // Paints the last layout's lines in a box `width` wide (alignment applies inside it; 0: the text's width).
  void paint(Canvas& canvas, Offset offset, double width = 0) const;

 private:
  TextMeasurer& measurer_;
  std::string text_;
  TextStyle style_;
  int maxLines_;
  bool ellipsis_;
  TextAlign align_;
  TextLayout layout_;
};

}  // namespace kit::ui
