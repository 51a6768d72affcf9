// Single-child layout boxes.
#include "kit/ui/basic_layout.h"

#include <cmath>

namespace kit::ui {

namespace {

// Turns widget values into render boxes that size and place at most one child. createRenderBox
// makes the box, and updateRenderBox later copies changed values into that same box, requesting
// layout only when a value differs. During layout a box derives the child's constraints from its
// own, lays the child out, and then settles its own size and the child's offset. The casts in
// updateRenderBox rely on each widget being paired with the box type that its createRenderBox
// made.
template <class T>
void set(RenderBox& box, T& field, const T& value) {
  if (field == value) return;
  field = value;
  box.markNeedsLayout();
}

class RenderPadding final : public RenderBox {
 public:
  explicit RenderPadding(EdgeInsets p) : padding(p) {}
  EdgeInsets padding;
  void performLayout() override {
    const BoxConstraints& c = constraints();
    if (RenderBox* ch = child()) {
      // The child gets what the padding leaves: a tight width of 100 with 16 on each side gives it
      // exactly 68, and adding the 32 back restores 100. If the padding exceeds the space, the
      // child gets zero and constrain cuts the box to the maximum.
      ch->layout(c.deflate(padding));
      ch->setOffset({padding.left, padding.top});
      setSize(c.constrain({ch->size().width + padding.horizontal(), ch->size().height + padding.vertical()}));
    } else {
      setSize(c.constrain({padding.horizontal(), padding.vertical()}));
    }
  }
  double minIntrinsicWidth(double h) const override {
    // The height is reduced by the padding before the child is asked, with a floor of 0 so that
    // large padding never turns into a negative height.
    return padding.horizontal() +
           (child() ? child()->minIntrinsicWidth(std::max(0.0, h - padding.vertical())) : 0);
  }
  double maxIntrinsicWidth(double h) const override {
    return padding.horizontal() +
           (child() ? child()->maxIntrinsicWidth(std::max(0.0, h - padding.vertical())) : 0);
  }
  double minIntrinsicHeight(double w) const override {
    return padding.vertical() +
           (child() ? child()->minIntrinsicHeight(std::max(0.0, w - padding.horizontal())) : 0);
  }
  double maxIntrinsicHeight(double w) const override {
    return padding.vertical() +
           (child() ? child()->maxIntrinsicHeight(std::max(0.0, w - padding.horizontal())) : 0);
  }
};

class RenderAlign final : public RenderBox {
 public:
  Alignment alignment;
  std::optional<double> widthFactor, heightFactor;
  void performLayout() override {
    const BoxConstraints& c = constraints();
    // An axis follows the child when it has a factor or when there is no finite maximum to fill.
    // Otherwise infinity is requested below, which constrain cuts to the maximum.
    bool shrinkW = widthFactor || !c.hasBoundedWidth();
    bool shrinkH = heightFactor || !c.hasBoundedHeight();
    if (RenderBox* ch = child()) {
      // Dropping the minimums lets the child be smaller than this box, which leaves room for the
      // alignment to act on.
      ch->layout(c.loosen());
      Size cs = ch->size();
      // Within 0 to 300, a child 40 wide with a width factor of 2 gives a box 80 wide; without a
      // factor the box is 300 wide.
      Size s = c.constrain({shrinkW ? cs.width * widthFactor.value_or(1) : kInfinity,
                            shrinkH ? cs.height * heightFactor.value_or(1) : kInfinity});
      setSize(s);
      ch->setOffset(alignment.inscribe(s, cs));
    } else {
      setSize(c.constrain({shrinkW ? 0 : kInfinity, shrinkH ? 0 : kInfinity}));
    }
  }
};

class RenderConstrained final : public RenderBox {
 public:
  explicit RenderConstrained(BoxConstraints extra) : extra(extra) {}
  BoxConstraints extra;
  void performLayout() override {
    // The parent's limits win: an extra width of 500 under a maximum of 300 becomes 300.
    BoxConstraints c = extra.enforce(constraints());
    if (RenderBox* ch = child()) {
      ch->layout(c);
      ch->setOffset({});
      setSize(ch->size());
    } else {
      setSize(c.constrain({0, 0}));
    }
  }
  double minIntrinsicWidth(double h) const override { return clampW(RenderBox::minIntrinsicWidth(h)); }
  double maxIntrinsicWidth(double h) const override { return clampW(RenderBox::maxIntrinsicWidth(h)); }
  double minIntrinsicHeight(double w) const override { return clampH(RenderBox::minIntrinsicHeight(w)); }
  double maxIntrinsicHeight(double w) const override { return clampH(RenderBox::maxIntrinsicHeight(w)); }

 private:
  // A fixed width replaces the base class's answer; a range only clamps it. The parent's
  // constraints play no part here, since they are not known in an intrinsic query.
  double clampW(double v) const { return extra.hasTightWidth() ? extra.minWidth : extra.constrainWidth(v); }
  double clampH(double v) const {
    return extra.hasTightHeight() ? extra.minHeight : extra.constrainHeight(v);
  }
};

class RenderFractional final : public RenderBox {
 public:
  std::optional<double> widthFactor, heightFactor;
  Alignment alignment;
  void performLayout() override {
    const BoxConstraints& c = constraints();
    BoxConstraints inner = c;
    // A factor needs a finite maximum to take a fraction of, so on an unbounded axis it is
    // ignored. A maximum of 300 with a factor of 0.5 gives a fixed child width of 150.
    if (widthFactor && c.hasBoundedWidth()) inner.minWidth = inner.maxWidth = c.maxWidth * *widthFactor;
    if (heightFactor && c.hasBoundedHeight()) inner.minHeight = inner.maxHeight = c.maxHeight * *heightFactor;
    if (RenderBox* ch = child()) {
      ch->layout(inner);
      // The child's fixed extent is not clamped to the parent's limits, but the box is. With a
      // factor of 1.5 the child is 450 wide in a box of 300, and the alignment decides where the
      // excess falls.
      Size s = c.constrain(ch->size());
      setSize(s);
      ch->setOffset(alignment.inscribe(s, ch->size()));
    } else {
      setSize(c.constrain(inner.smallest()));
    }
  }
};

class RenderAspectRatio final : public RenderBox {
 public:
  explicit RenderAspectRatio(double r) : ratio(r) {}
  double ratio;
  void performLayout() override {
    const BoxConstraints& c = constraints();
    Size s;
    if (c.isTight()) {
      // Tight constraints leave no choice of size, so the ratio is ignored.
      s = c.smallest();
    } else {
      // Starts from the largest width, or derives one from the largest height when the width is
      // unbounded. With neither bounded it starts at 0 and the minimums below decide.
      double w = c.hasBoundedWidth() ? c.maxWidth : (c.hasBoundedHeight() ? c.maxHeight * ratio : 0);
      double h = w / ratio;
      // With a ratio of 2 in 300 by 100, the first guess of 300 by 150 is too high, so it becomes
      // 200 by 100.
      if (h > c.maxHeight) {
        h = c.maxHeight;
        w = h * ratio;
      }
      // Minimums are applied after maximums, and each step recomputes the other side to keep the
      // ratio.
      if (w < c.minWidth) {
        w = c.minWidth;
        h = w / ratio;
      }
      if (h < c.minHeight) {
        h = c.minHeight;
        w = h * ratio;
      }
      // Limits beat the ratio when both cannot hold. With a ratio of 2, widths 150 to 300 and a
      // maximum height of 50, the steps reach 150 by 75 and this cuts it to 150 by 50.
      s = c.constrain({w, h});
    }
    setSize(s);
    if (RenderBox* ch = child()) {
      ch->layout(BoxConstraints::tight(s));
      ch->setOffset({});
    }
  }
};

class RenderIntrinsic final : public RenderBox {
 public:
  explicit RenderIntrinsic(Axis axis) : axis(axis) {}
  Axis axis;
  // Layout here depends on the child's intrinsic size, not only on its laid-out size.
  bool usesDescendantIntrinsics() const override { return true; }
  void performLayout() override {
    BoxConstraints c = constraints();
    RenderBox* ch = child();
    if (!ch) return setSize(c.smallest());
    // An axis that is already tight has nothing to decide, so the intrinsic query is skipped.
    if (axis == Axis::horizontal && !c.hasTightWidth()) {
      // Clamping first keeps the fixed width within the parent's range: an intrinsic width of 500
      // under a maximum of 300 gives 300. The height passed in may be infinite.
      double w = c.constrainWidth(ch->maxIntrinsicWidth(c.maxHeight));
      c.minWidth = c.maxWidth = w;
    } else if (axis == Axis::vertical && !c.hasTightHeight()) {
      double h = c.constrainHeight(ch->maxIntrinsicHeight(c.maxWidth));
      c.minHeight = c.maxHeight = h;
    }
    ch->layout(c);
    ch->setOffset({});
    setSize(ch->size());
  }
};

class RenderTransform final : public RenderProxyBox {
 public:
  explicit RenderTransform(Affine t) : transform(t) {}
  Affine transform;
  Affine childTransform(const RenderBox& c) const override {
    // The order of this product matters, because a translation does not commute with a rotation or
    // a scale.
    return Affine::translation(c.offset().dx, c.offset().dy) * transform;
  }
};

}  // namespace

std::unique_ptr<RenderBox> Padding::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderPadding>(padding);
}
void Padding::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderPadding&>(box);
  set(box, b.padding, padding);
}

std::unique_ptr<RenderBox> Align::createRenderBox(BuildContext& ctx) const {
  auto b = std::make_unique<RenderAlign>();
  // Reuses the update path to fill the new box, so creation and update cannot drift apart when a
  // field is added.
  updateRenderBox(ctx, *b);
  return b;
}
void Align::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderAlign&>(box);
  set(box, b.alignment, alignment);
  set(box, b.widthFactor, widthFactor);
  set(box, b.heightFactor, heightFactor);
}

std::shared_ptr<const SizedBox> SizedBox::expand(WidgetPtr child) {
  // The infinite size is cut to the parent's maximum when RenderConstrained enforces it; on an
  // unbounded axis it stays infinite.
  return make<SizedBox>(kInfinity, kInfinity, std::move(child));
}
std::shared_ptr<const SizedBox> SizedBox::shrink(WidgetPtr child) {
  // Zero is a real size here, not an unset one, so the box takes the parent's minimum.
  return make<SizedBox>(0, 0, std::move(child));
}
std::shared_ptr<const SizedBox> SizedBox::ofWidth(double w, WidgetPtr child) {
  return make<SizedBox>(w, -1, std::move(child));
}
std::shared_ptr<const SizedBox> SizedBox::ofHeight(double h, WidgetPtr child) {
  return make<SizedBox>(-1, h, std::move(child));
}

namespace {
// An unset axis keeps the default range of 0 to infinity, which enforce later turns into the
// parent's own range.
BoxConstraints sizedConstraints(double w, double h) {
  BoxConstraints c;
  if (w >= 0) c.minWidth = c.maxWidth = w;
  if (h >= 0) c.minHeight = c.maxHeight = h;
  return c;
}
}  // namespace

std::unique_ptr<RenderBox> SizedBox::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderConstrained>(sizedConstraints(width, height));
}
void SizedBox::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderConstrained&>(box);
  set(box, b.extra, sizedConstraints(width, height));
}

std::unique_ptr<RenderBox> ConstrainedBox::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderConstrained>(constraints);
}
void ConstrainedBox::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderConstrained&>(box);
  set(box, b.extra, constraints);
}

std::unique_ptr<RenderBox> FractionallySizedBox::createRenderBox(BuildContext& ctx) const {
  auto b = std::make_unique<RenderFractional>();
  updateRenderBox(ctx, *b);
  return b;
}
void FractionallySizedBox::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderFractional&>(box);
  set(box, b.widthFactor, widthFactor);
  set(box, b.heightFactor, heightFactor);
  set(box, b.alignment, alignment);
}

std::unique_ptr<RenderBox> AspectRatio::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderAspectRatio>(ratio);
}
void AspectRatio::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderAspectRatio&>(box);
  set(box, b.ratio, ratio);
}

// The axis is settled by the widget's type, so there is no value for an update to copy.
std::unique_ptr<RenderBox> IntrinsicWidth::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderIntrinsic>(Axis::horizontal);
}
std::unique_ptr<RenderBox> IntrinsicHeight::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderIntrinsic>(Axis::vertical);
}

std::unique_ptr<RenderBox> Transform::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderTransform>(transform);
}
void Transform::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderTransform&>(box);
  if (b.transform == transform) return;
  b.transform = transform;
  box.markNeedsLayout();
}

}  // namespace kit::ui
