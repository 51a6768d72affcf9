// TextPainter and the shift of an aligned line.
#include "kit/paint/text_painter.h"

#include "kit/paint/canvas.h"

namespace kit::ui {

// Computes where an aligned line starts, keeps the measurer's last layout and draws it line by
// line. paint() uses the stored line breaks, so after setText() or setStyle() layout() has to run
// again before paint().
double textAlignShift(TextAlign align, double width, double lineWidth) {
  switch (align) {
    case TextAlign::center:
      return (width - lineWidth) / 2;
    case TextAlign::end:
      return width - lineWidth;
    case TextAlign::start:
      break;
  }
  return 0;
}

TextPainter::TextPainter(TextMeasurer& m, std::string text, TextStyle style, int maxLines, bool ellipsis,
                         TextAlign a)
    : measurer_(m),
      text_(std::move(text)),
      style_(std::move(style)),
      maxLines_(maxLines),
      ellipsis_(ellipsis),
      align_(a) {}

const TextLayout& TextPainter::layout(double maxWidth) {
  layout_ = measurer_.layout(text_, style_, maxWidth, maxLines_, ellipsis_);
  return layout_;
}

void TextPainter::paint(Canvas& canvas, Offset offset, double width) const {
  // Without a width the box is as wide as the widest line, so centred or end-aligned shorter lines
  // still shift against it.
  double w = width > 0 ? width : layout_.size.width;
  double y = offset.dy;
  for (const TextLine& line : layout_.lines) {
    canvas.drawText(line.text, {offset.dx + textAlignShift(align_, w, line.width), y}, style_);
    y += layout_.lineHeight;
  }
}

}  // namespace kit::ui
