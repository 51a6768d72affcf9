// CustomPaint.
#include "kit/ui/custom_paint.h"

#include "kit/paint/canvas.h"

namespace kit::ui {

// Connects a CustomPainter to the render tree. CustomPaint hands painter and size to its render
// box, on creation and on each update; set then asks for a layout, a repaint, both or neither. The
// painter draws in local coordinates, below the children.
CustomPainter::~CustomPainter() = default;

std::unique_ptr<RenderBox> CustomPaint::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderCustomPaint>(painter, size);
}

void CustomPaint::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderCustomPaint&>(box).set(painter, size);
}

void RenderCustomPaint::set(std::shared_ptr<const CustomPainter> p, Size preferred) {
  // Asks the new painter while the old one is still held; the same painter object never causes a
  // repaint here.
  bool repaint = p != painter_ && p->shouldRepaint(*painter_);
  painter_ = std::move(p);
  if (!(preferred == preferred_)) {
    preferred_ = preferred;
    markNeedsLayout();
  }
  if (repaint) markNeedsHostUpdate();
}

void RenderCustomPaint::performLayout() {
  if (RenderBox* c = child()) {
    c->layout(constraints());
    c->setOffset({});
    setSize(c->size());
  } else {
    // The preferred size counts only without a child.
    setSize(constraints().constrain(preferred_));
  }
}

void RenderCustomPaint::paint(Canvas& canvas, Offset offset) const {
  canvas.save();
  canvas.translate(offset.dx, offset.dy);
  painter_->paint(canvas, size());
  canvas.restore();
  paintChildren(canvas, offset);
}

void RenderCustomPaint::paintHostView(Canvas& canvas, Offset offset) const {
  canvas.save();
  canvas.translate(offset.dx, offset.dy);
  painter_->paint(canvas, size());
  canvas.restore();
}

}  // namespace kit::ui
