// Text, DefaultTextStyle and the paragraph box.
#include "kit/ui/text.h"

#include "kit/paint/canvas.h"
#include "kit/paint/text_painter.h"

namespace kit::ui {

namespace {
// Turns a string, a style and options into a box that lays itself out as lines and draws them. The
// widget resolves the style and passes it on at creation or through set; a real change marks
// layout, performLayout stores the measured lines in layout_, and paint reads them back, so layout
// has to run before paint. The intrinsic sizes measure afresh and leave layout_ alone.
bool sameOptions(const TextOptions& a, const TextOptions& b) {
  return a.style == b.style && a.maxLines == b.maxLines && a.ellipsis == b.ellipsis && a.align == b.align &&
         a.softWrap == b.softWrap;
}
}  // namespace

TextStyle DefaultTextStyle::of(BuildContext& context) {
  // The lookup also registers the context as a dependent, so a changed style rebuilds the caller.
  const auto* d = context.dependOnInheritedWidgetOfExactType<DefaultTextStyle>();
  return d ? d->style : TextStyle{};
}

std::unique_ptr<RenderBox> Text::createRenderBox(BuildContext& context) const {
  TextStyle style = options.style ? *options.style : DefaultTextStyle::of(context);
  return std::make_unique<RenderParagraph>(text, style, options);
}

void Text::updateRenderBox(BuildContext& context, RenderBox& box) const {
  TextStyle style = options.style ? *options.style : DefaultTextStyle::of(context);
  static_cast<RenderParagraph&>(box).set(text, style, options);
}

RenderParagraph::RenderParagraph(std::string text, TextStyle style, TextOptions options)
    : text_(std::move(text)), style_(std::move(style)), options_(std::move(options)) {}

void RenderParagraph::set(std::string text, TextStyle style, TextOptions options) {
  // A rebuild with equal values ends here and costs neither a layout nor a host update.
  if (text == text_ && style == style_ && sameOptions(options, options_)) return;
  text_ = std::move(text);
  style_ = std::move(style);
  options_ = std::move(options);
  markNeedsLayout();
  // The host view carries the text as its accessible name, so a layout alone would leave the old
  // name there.
  markNeedsHostUpdate();
}

TextLayout RenderParagraph::measure(double maxWidth) const {
  TextMeasurer& m = textMeasurer();
  // Without softWrap one line is kept whatever maxLines says. The width still counts when ellipsis
  // is on, since the measurer needs it to know where to cut.
  int maxLines = options_.softWrap ? options_.maxLines : 1;
  return m.layout(text_, style_, options_.softWrap || options_.ellipsis ? maxWidth : kInfinity, maxLines,
                  options_.ellipsis);
}

void RenderParagraph::performLayout() {
  layout_ = measure(constraints().maxWidth);
  setSize(constraints().constrain(layout_.size));
}

void RenderParagraph::paint(Canvas& canvas, Offset offset) const {
  double y = offset.dy;
  for (const TextLine& line : layout_.lines) {
    canvas.drawText(line.text, {offset.dx + textAlignShift(options_.align, size().width, line.width), y},
                    style_);
    y += layout_.lineHeight;
  }
}

double RenderParagraph::minIntrinsicWidth(double) const {
  // The widest word: text cannot be narrower without breaking inside words.
  double widest = 0;
  std::size_t start = 0;
  while (start <= text_.size()) {
    // In "ab  cd" the second space gives end == start, an empty word that is skipped below.
    std::size_t end = text_.find_first_of(" \n", start);
    if (end == std::string::npos) end = text_.size();
    if (end > start) {
      TextMeasurer& m = textMeasurer();
      widest = std::max(widest,
                        m.layout(text_.substr(start, end - start), style_, kInfinity, 1, false).size.width);
    }
    start = end + 1;
  }
  return widest;
}

double RenderParagraph::maxIntrinsicWidth(double) const {
  return measure(kInfinity).size.width;
}
double RenderParagraph::minIntrinsicHeight(double w) const {
  return measure(w).size.height;
}
double RenderParagraph::maxIntrinsicHeight(double w) const {
  return measure(w).size.height;
}

}  // namespace kit::ui
