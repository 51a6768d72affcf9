// Decorated boxes and Container.
#include "kit/ui/decorated_box.h"

#include <algorithm>
#include <cmath>

#include "kit/paint/canvas.h"

namespace kit::ui {

// Paints box decorations and builds Container out of simpler widgets. A decoration goes from the
// widget into its render box, which paints the shadows, the fill, the children and last the
// border, so the border lies over the child. paint and paintHostView share the painting functions,
// but the latter leaves the children out. Container::build wraps its child from the inside out, so
// the order of its steps decides what surrounds what.
std::unique_ptr<RenderBox> DecoratedBox::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderDecoratedBox>(decoration);
}

void DecoratedBox::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderDecoratedBox&>(box).setDecoration(decoration);
}

// An equal decoration costs nothing. A changed one asks for a host update but no layout, as the
// size does not depend on it.
void RenderDecoratedBox::setDecoration(BoxDecoration d) {
  if (d == decoration_) return;
  decoration_ = std::move(d);
  markNeedsHostUpdate();
}

EdgeInsets shadowExtent(const BoxDecoration& d) {
  EdgeInsets e{};
  for (const BoxShadow& s : d.boxShadow) {
    // With blur 8, spread 2 and offset (0, 4) the reach is 10, which gives left 10, right 10, top
    // 6 and bottom 14. Sides start at zero, so a shadow moved far to one side never makes the
    // other negative.
    double reach = std::max(0.0, s.blurRadius + s.spreadRadius);
    e.left = std::max(e.left, reach - s.offset.dx);
    e.right = std::max(e.right, reach + s.offset.dx);
    e.top = std::max(e.top, reach - s.offset.dy);
    e.bottom = std::max(e.bottom, reach + s.offset.dy);
  }
  return e;
}

void paintBoxShadows(Canvas& canvas, const BoxDecoration& d, const Rect& r) {
  for (const BoxShadow& s : d.boxShadow) {
    // Rings from the outer edge of the blur inwards, each adding to the ones below it.
    int rings = std::clamp(static_cast<int>(std::ceil(s.blurRadius / 2)), 1, 8);
    Paint p;
    // The alpha is shared out among the rings, which overlap towards the middle. Blur 8 gives 4
    // rings; alpha 51 gives 12 for each, and with no spread they grow the box by 7, 5, 3 and 1.
    p.color = s.color.withAlpha(static_cast<std::uint8_t>(std::max(1, s.color.alpha() / rings)));
    for (int i = 0; i < rings; ++i) {
      double grow = s.spreadRadius + s.blurRadius * (1 - (i + 0.5) / rings);
      Rect ring{r.left + s.offset.dx - grow, r.top + s.offset.dy - grow, r.right + s.offset.dx + grow,
                r.bottom + s.offset.dy + grow};
      // A negative spread can shrink a small box past nothing: at width 10, spread -8 and blur 2
      // the single ring has grow -7, so its right edge falls left of its left one.
      if (ring.right <= ring.left || ring.bottom <= ring.top) continue;
      if (d.circle) {
        canvas.drawOval(ring, p);
      } else {
        BorderRadius br = d.borderRadius;
        // Corners grow with the ring, so a square corner is rounded once the ring extends beyond
        // the box. It stays square when the ring shrinks, and a shrinking radius stops at zero.
        for (double* c : {&br.topLeft, &br.topRight, &br.bottomRight, &br.bottomLeft})
          *c = *c > 0 || grow > 0 ? std::max(0.0, *c + grow) : 0;
        canvas.drawRRect({ring, br}, p);
      }
    }
  }
}

namespace {

void drawShape(Canvas& canvas, const BoxDecoration& d, const Rect& r, const Paint& p) {
  if (d.circle) {
    canvas.drawOval(r, p);
  } else if (d.borderRadius.isZero()) {
    canvas.drawRect(r, p);
  } else {
    canvas.drawRRect({r, d.borderRadius}, p);
  }
}

}  // namespace

void paintDecorationBackground(Canvas& canvas, const BoxDecoration& d, const Rect& r) {
  paintBoxShadows(canvas, d, r);
  if (d.color || d.gradient) {
    Paint fill;
    if (d.color) fill.color = *d.color;
    fill.gradient = d.gradient;
    drawShape(canvas, d, r, fill);
  }
}

void paintDecorationBorder(Canvas& canvas, const BoxDecoration& d, const Rect& r) {
  if (!d.border || d.border->width <= 0) return;
  Paint stroke;
  stroke.style = PaintStyle::stroke;
  stroke.color = d.border->color;
  stroke.strokeWidth = d.border->width;
  // The stroke stays inside the box, as the layout gave it no more room.
  double inset = d.border->width / 2;
  // A stroke is centred on its path: width 4 moves the path in by 2, and the paint covers the
  // outer 4 units of the box.
  drawShape(canvas, d, {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset}, stroke);
}

void RenderDecoratedBox::paint(Canvas& canvas, Offset offset) const {
  Rect r = Rect::fromOffsetSize(offset, size());
  paintDecorationBackground(canvas, decoration_, r);
  paintChildren(canvas, offset);
  paintDecorationBorder(canvas, decoration_, r);
}

HostViewSpec RenderDecoratedBox::hostViewSpec() const {
  const BoxDecoration& d = decoration_;
  // Opaque means that the fill covers every pixel of the rectangle and nothing is painted outside
  // it; rounded corners, a circle or a shadow rule that out.
  const bool opaque = d.color && d.color->alpha() == 255 && !d.gradient && !d.circle &&
                      d.borderRadius.isZero() && d.boxShadow.empty();
  return PaintedHostView{
      .takesPointer = d.color || d.gradient, .overflow = shadowExtent(d), .opaque = opaque};
}

void RenderDecoratedBox::paintHostView(Canvas& canvas, Offset offset) const {
  Rect r = Rect::fromOffsetSize(offset, size());
  paintDecorationBackground(canvas, decoration_, r);
  paintDecorationBorder(canvas, decoration_, r);
}

namespace {
// The child of an empty container: as large as allowed, zero on an unbounded axis.
class EmptyExpand final : public LeafRenderWidget {
 public:
  class Box final : public RenderBox {
    void performLayout() override {
      const BoxConstraints& c = constraints();
      // Under a maximum width of 300 and an unbounded height this asks for 300 by 0; constrain
      // then applies any minimum.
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
  // Tight constraints already fix the size, so only a childless container with some freedom needs
  // the filler.
  if (!w && !c.isTight()) w = make<EmptyExpand>();
  if (o.alignment) w = make<Align>(w, *o.alignment);
  // Padding goes on before the fill and the size, margin after both: the fill covers the padding,
  // and a width of 100 includes it, while a margin of 10 on each side makes 120 in all.
  if (!(o.padding == EdgeInsets{})) w = make<Padding>(o.padding, w);
  if (o.color) w = make<DecoratedBox>(BoxDecoration{.color = o.color}, w);
  if (o.decoration) w = make<DecoratedBox>(*o.decoration, w);
  if (o.constraints || o.width >= 0 || o.height >= 0) w = make<ConstrainedBox>(c, w);
  if (!(o.margin == EdgeInsets{})) w = make<Padding>(o.margin, w);
  return w;
}

}  // namespace kit::ui
