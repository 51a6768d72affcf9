// Icons.
#include "kit/ui/icon.h"

#include "kit/ui/canvas.h"

namespace kit::ui {

std::unique_ptr<RenderBox> Icon::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderIcon>(name, options);
}

void Icon::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderIcon&>(box).set(name, options);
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
