// Offstage, visibility, opacity, pointer control and clips.
#include "kit/ui/visibility.h"

#include "kit/paint/canvas.h"
#include "kit/ui/stack.h"

namespace kit::ui {

namespace {
// Turns widget fields into render-box behaviour: the create methods build a box, and the update
// methods push new field values into the existing one. A change of size asks for layout, a change
// of look asks for a host update, and the pointer flags are simply read at the next hit test.
// Visibility and IndexedStack have no box of their own and hide children through Offstage.
class RenderOffstage final : public RenderBox {
 public:
  explicit RenderOffstage(bool o) : offstage(o) {}
  bool offstage;
  bool isHidden() const override { return offstage; }
  void performLayout() override {
    if (RenderBox* c = child()) {
      c->layout(constraints());
      c->setOffset({});
      // Under constraints of 0 to 300 by 0 to 200, a 120 by 40 child gives 120 by 40 when shown
      // and 0 by 0 offstage.
      setSize(offstage ? constraints().smallest() : c->size());
    } else {
      setSize(constraints().smallest());
    }
  }
};
}  // namespace

std::unique_ptr<RenderBox> Offstage::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderOffstage>(offstage);
}
void Offstage::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderOffstage&>(box);
  if (b.offstage == offstage) return;
  b.offstage = offstage;
  box.markNeedsLayout();
  box.markNeedsHostUpdate();
}

WidgetPtr Visibility::build(BuildContext&) const {
  if (visible) return child;
  if (maintainState) return make<Offstage>(true, child);
  // A null replacement becomes an empty box, so there is a widget to mount even when none was
  // given.
  return replacement ? replacement : SizedBox::shrink();
}

std::unique_ptr<RenderBox> Opacity::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderOpacity>(opacity);
}
void Opacity::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderOpacity&>(box).setOpacity(opacity);
}

void RenderOpacity::setOpacity(double o) {
  if (o == opacity_) return;
  opacity_ = o;
  markNeedsHostUpdate();
}

// Between 0 and 1 the children go into one layer that is blended as a whole, so overlapping
// children do not show through each other. At 0 or below only painting is skipped; size and hit
// testing stay as they are.
void RenderOpacity::paint(Canvas& canvas, Offset offset) const {
  if (opacity_ <= 0) return;
  if (opacity_ >= 1) return paintChildren(canvas, offset);
  canvas.saveLayer(opacity_);
  paintChildren(canvas, offset);
  canvas.restore();
}

std::unique_ptr<RenderBox> IgnorePointer::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderIgnorePointer>(ignoring, false);
}
void IgnorePointer::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderIgnorePointer&>(box).ignoring = ignoring;
}
std::unique_ptr<RenderBox> AbsorbPointer::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderIgnorePointer>(false, absorbing);
}
void AbsorbPointer::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderIgnorePointer&>(box).absorbing = absorbing;
}

bool RenderIgnorePointer::hitTest(HitTestResult& result, Offset position) {
  if (ignoring) return false;
  // Reports a hit without asking the child. hasSize() comes first because size() has no meaning
  // before layout.
  if (absorbing) return hasSize() && size().contains(position);
  return RenderProxyBox::hitTest(result, position);
}

std::unique_ptr<RenderBox> ClipRect::createRenderBox(BuildContext&) const {
  // A zero radius makes RenderClip::paint take its plain rectangle branch.
  return std::make_unique<RenderClip>(BorderRadius{});
}
std::unique_ptr<RenderBox> ClipRRect::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderClip>(radius);
}
void ClipRRect::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderClip&>(box).setRadius(radius);
}

void RenderClip::setRadius(BorderRadius r) {
  if (r == radius_) return;
  radius_ = r;
  markNeedsHostUpdate();
}

void RenderClip::paint(Canvas& canvas, Offset offset) const {
  // The save and restore pair keeps the clip from reaching whatever is painted after this box.
  canvas.save();
  Rect r = Rect::fromOffsetSize(offset, size());
  if (radius_.isZero()) {
    canvas.clipRect(r);
  } else {
    canvas.clipRRect({r, radius_});
  }
  paintChildren(canvas, offset);
  canvas.restore();
}

}  // namespace kit::ui

namespace kit::ui {

WidgetPtr IndexedStack::build(BuildContext&) const {
  WidgetList layers;
  layers.reserve(children.size());
  // The shown child is wrapped too, so a layer keeps its widget type when index changes and its
  // element can be updated in place. With three children and index 1 the flags are true, false,
  // true; an index past the end hides them all.
  for (std::size_t i = 0; i < children.size(); ++i) layers.push_back(make<Offstage>(i != index, children[i]));
  return make<Stack>(std::move(layers), Alignment::topLeft(), StackFit::expand);
}

}  // namespace kit::ui
