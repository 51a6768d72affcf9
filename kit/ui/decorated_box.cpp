// Decorated boxes and Container.
#include "kit/ui/decorated_box.h"

#include "kit/ui/canvas.h"

namespace kit::ui {

std::unique_ptr<RenderBox> DecoratedBox::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderDecoratedBox>(decoration);
}

void DecoratedBox::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderDecoratedBox&>(box).setDecoration(decoration);
}

void RenderDecoratedBox::setDecoration(BoxDecoration d) {
  if (d == decoration_) return;
  decoration_ = std::move(d);
  markNeedsHostUpdate();
}

void RenderDecoratedBox::paint(Canvas& canvas, Offset offset) const {
  Rect r = Rect::fromOffsetSize(offset, size());
  auto shape = [&](const Paint& p) {
    if (decoration_.circle) {
      canvas.drawOval(r, p);
    } else if (decoration_.borderRadius.isZero()) {
      canvas.drawRect(r, p);
    } else {
      canvas.drawRRect({r, decoration_.borderRadius}, p);
    }
  };
  if (decoration_.color || decoration_.gradient) {
    Paint fill;
    if (decoration_.color) fill.color = *decoration_.color;
    fill.gradient = decoration_.gradient;
    shape(fill);
  }
  paintChildren(canvas, offset);
  if (decoration_.border && decoration_.border->width > 0) {
    Paint stroke;
    stroke.style = PaintStyle::stroke;
    stroke.color = decoration_.border->color;
    stroke.strokeWidth = decoration_.border->width;
    shape(stroke);
  }
}

namespace {
// The child of an empty container: as large as allowed, zero on an unbounded axis.
class EmptyExpand final : public LeafRenderWidget {
 public:
  class Box final : public RenderBox {
    void performLayout() override {
      const BoxConstraints& c = constraints();
      setSize(c.constrain({c.hasBoundedWidth() ? c.maxWidth : 0, c.hasBoundedHeight() ? c.maxHeight : 0}));
    }
  };
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override { return std::make_unique<Box>(); }
};
}  // namespace

WidgetPtr Container::build(BuildContext&) const {
  const ContainerOptions& o = options;
  WidgetPtr w = child;
  BoxConstraints c = o.constraints.value_or(BoxConstraints{});
  if (o.width >= 0 || o.height >= 0) c = BoxConstraints::tightFor(o.width, o.height).enforce(c);
  if (!w && !c.isTight()) w = make<EmptyExpand>();
  if (o.alignment) w = make<Align>(w, *o.alignment);
  if (!(o.padding == EdgeInsets{})) w = make<Padding>(o.padding, w);
  if (o.color) w = make<DecoratedBox>(BoxDecoration{.color = o.color}, w);
  if (o.decoration) w = make<DecoratedBox>(*o.decoration, w);
  if (o.constraints || o.width >= 0 || o.height >= 0) w = make<ConstrainedBox>(c, w);
  if (!(o.margin == EdgeInsets{})) w = make<Padding>(o.margin, w);
  return w;
}

}  // namespace kit::ui
