// Icons.
#include "kit/ui/icon.h"

#include "kit/paint/canvas.h"
#include "kit/ui/text.h"

namespace kit::ui {

namespace {

// An icon without a colour of its own takes that of the text around it (a button's label, the theme's body
// text), so that it shows on dark surfaces as the label beside it does.
IconOptions resolved(IconOptions options, BuildContext& context) {
  if (!options.color) options.color = DefaultTextStyle::of(context).color;
  return options;
}

}  // namespace

std::unique_ptr<RenderBox> Icon::createRenderBox(BuildContext& context) const {
  return std::make_unique<RenderIcon>(name, resolved(options, context));
}

void Icon::updateRenderBox(BuildContext& context, RenderBox& box) const {
  static_cast<RenderIcon&>(box).set(name, resolved(options, context));
}

void RenderIcon::set(std::string name, IconOptions options) {
  if (name == name_ && options.size == options_.size && options.color == options_.color &&
      options.semanticLabel == options_.semanticLabel)
    return;
  bool resized = options.size != options_.size;
  name_ = std::move(name);
  options_ = std::move(options);
  if (resized) markNeedsLayout();
  markNeedsHostUpdate();
}

void RenderIcon::paint(Canvas& canvas, Offset offset) const {
  TextStyle style;
  style.fontFamily = "Material Icons";
  style.fontSize = options_.size;
  style.height = 1;
  if (options_.color) style.color = *options_.color;
  canvas.drawText(name_, offset, style);
}

}  // namespace kit::ui
