// The error widget and the global builder that makes it.
#include "kit/ui/error_widget.h"

#include "kit/paint/canvas.h"
#include "kit/ui/ui_error.h"

namespace kit::ui {

namespace {
// Keeps one shared builder that turns a UiError into a widget, with a red message box as the
// fallback when no builder is set, or when it returns null or throws. ErrorWidget creates the
// render box and passes it later messages. The box sizes itself from its constraints and paints
// the text over the red.
ErrorWidgetBuilder& builder() {
  static ErrorWidgetBuilder b;
  return b;
}
}  // namespace

void setErrorWidgetBuilder(ErrorWidgetBuilder b) {
  builder() = std::move(b);
}

WidgetPtr buildErrorWidget(const UiError& error) {
  if (builder()) {
    try {
      if (WidgetPtr w = builder()(error)) return w;
    } catch (...) {
      // A failing error builder falls back to the default box.
    }
  }
  return make<ErrorWidget>(error.message);
}

std::unique_ptr<RenderBox> ErrorWidget::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderErrorBox>(message);
}

void ErrorWidget::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderErrorBox&>(box).setMessage(message);
}

void RenderErrorBox::setMessage(std::string m) {
  if (m == message_) return;
  message_ = std::move(m);
  markNeedsHostUpdate();
}

void RenderErrorBox::performLayout() {
  const BoxConstraints& c = constraints();
  // A bounded axis fills to its maximum and an unbounded one asks for 100: maxWidth 300 with
  // unbounded height asks for 300 by 100.
  setSize(c.constrain({c.hasBoundedWidth() ? c.maxWidth : 100, c.hasBoundedHeight() ? c.maxHeight : 100}));
}

void RenderErrorBox::paint(Canvas& canvas, Offset offset) const {
  Paint p;
  p.color = Color::fromRgb(0xB0, 0x00, 0x20);
  canvas.drawRect(Rect::fromOffsetSize(offset, size()), p);
  TextStyle style;
  style.color = Color::white();
  canvas.drawText(message_, offset, style);
}

}  // namespace kit::ui
