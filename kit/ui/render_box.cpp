// Render boxes: the tree of boxes, layout bookkeeping, default painting and hit testing.
#include "kit/ui/render_box.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/paint/canvas.h"
#include "kit/paint/text_measurer.h"
#include "kit/ui/hit_test.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/widget.h"

namespace kit::ui {

// Layout starts with marks: markNeedsLayout either queues a box as a layout root of its
// PipelineOwner or marks the chain of boxes above it, and flushLayout later lays out the queued
// roots, shallowest first. Painting and hit testing then walk the same child lists in opposite
// orders, both placing children by childTransform. The lists hold plain pointers that own nothing,
// so a dying box has to unlink itself from its parent, its children and the owner's queues.
TextMeasurer& PipelineOwner::textMeasurer() const {
  if (!measurer_)
    throw StateError("A text was measured in a tree without a text measurer (bind one in UiRoot's options).");
  return *measurer_;
}

TextMeasurer& RenderBox::textMeasurer() const {
  if (!owner_) throw StateError("A text was measured in a box outside any tree (" + debugName() + ").");
  return owner_->textMeasurer();
}

void PipelineOwner::boxDestroyed(RenderBox& box) {
  if (box.inLayoutRoots_) {
    layoutRoots_.erase(std::remove(layoutRoots_.begin(), layoutRoots_.end(), &box), layoutRoots_.end());
    box.inLayoutRoots_ = false;
  }
  // Entries are nulled, not erased, because flushLayout may be walking this vector by index and
  // erasing would shift the roots still to come.
  for (auto& entry : flushing_)
    if (entry.second == &box) entry.second = nullptr;
  if (onBoxDestroyed_) onBoxDestroyed_(box);
}

void PipelineOwner::addLayoutRoot(RenderBox& box) {
  // The flag keeps a box from being queued twice without a search, so it must be cleared wherever
  // a box leaves layoutRoots_.
  if (box.inLayoutRoots_) return;
  box.inLayoutRoots_ = true;
  layoutRoots_.push_back(&box);
}

void PipelineOwner::flushLayout() {
  // Laying out a root can mark its parent and so queue another root; passes repeat until none is
  // left.
  while (!layoutRoots_.empty()) {
    flushing_.clear();
    for (RenderBox* b : layoutRoots_) {
      // Cleared before any layout runs, so that a box marked again during this pass can join the
      // queue for the next one.
      b->inLayoutRoots_ = false;
      flushing_.emplace_back(b->depth(), b);
    }
    layoutRoots_.clear();
    // With roots at depths 2 and 5, the one at 2 goes first; if its layout also reaches the one at
    // 5, that box is no longer marked and is skipped below.
    std::stable_sort(flushing_.begin(), flushing_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // By index: a root laid out may destroy a later one (boxDestroyed clears its entry).
    for (std::size_t i = 0; i < flushing_.size(); ++i) {
      RenderBox* b = flushing_[i].second;
      // Detached boxes are laid out by their next parent.
      if (!b || !b->needsLayout_ || !b->parent_ || !b->hasSize_) continue;
      bool ancestorPending = false;
      for (RenderBox* a = b->parent_; a && !ancestorPending; a = a->parent_)
        ancestorPending = a->needsLayout_;
      if (ancestorPending) {
        // The pending ancestor lays it out, but only through boxes marked in between: a box between them
        // with unchanged constraints would stop there and leave this one marked (and every later mark of
        // it dropped).
        for (RenderBox* a = b->parent_; a && !a->needsLayout_; a = a->parent_) a->needsLayout_ = true;
        continue;
      }
      // The constraints are the old ones, so the parent cares only about a new size: 40x40 turning
      // into 40x60 marks it, while 40x40 again ends the work here.
      Size before = b->size_;
      b->layout(b->constraints_);
      if (!(b->size_ == before) && b->parent_) b->parent_->markNeedsLayout();
    }
    flushing_.clear();
  }
}

RenderBox::~RenderBox() {
  // The owner goes first, so its queues drop this pointer. The children are not deleted, they only
  // lose their parent.
  if (owner_) owner_->boxDestroyed(*this);
  if (parent_) parent_->removeChild(this);
  for (RenderBox* c : children_) c->parent_ = nullptr;
}

void RenderBox::setChildren(std::vector<RenderBox*> children) {
  if (children == children_) return;
  // Old links are cut before new ones are set: a child in both lists would otherwise end up with
  // no parent.
  for (RenderBox* c : children_) c->parent_ = nullptr;
  children_ = std::move(children);
  for (RenderBox* c : children_) {
    c->parent_ = this;
    if (!c->owner_) c->owner_ = owner_;
  }
  markNeedsLayout();
  markNeedsCommit();
}

void RenderBox::removeChild(RenderBox* child) {
  auto it = std::find(children_.rbegin(), children_.rend(), child);
  if (it == children_.rend()) return;
  // A reverse iterator's base() is one element further on. In {A, B, C}, with `it` at B, base() is
  // C and std::next(it).base() is B, the one to erase.
  children_.erase(std::next(it).base());
  child->parent_ = nullptr;
  markNeedsLayout();
  markNeedsCommit();
}

void RenderBox::layout(const BoxConstraints& c) {
  // A box is laid out again only when it is marked, has no size yet or gets other constraints.
  // This is why a mark must reach every box between the changed one and the box where layout
  // starts.
  if (!needsLayout_ && hasSize_ && c == constraints_) return;
  constraints_ = c;
  performLayout();
  hasSize_ = true;
  // Cleared after performLayout, so a mark the box receives during its own layout does not outlast
  // it.
  needsLayout_ = false;
  markNeedsCommit();
  if (owner_) owner_->countLayout();
}

void RenderBox::markNeedsLayout() {
  if (needsLayout_) return;
  // A box can be laid out by itself only if it has old constraints to reuse, a parent to tell
  // about a new size and an owner to queue it. One ancestor that reads intrinsic sizes rules this
  // out, since those can change while the box's size stays the same.
  bool alone = parent_ && hasSize_ && owner_;
  for (RenderBox* a = parent_; a && alone; a = a->parent_) alone = !a->usesDescendantIntrinsics();
  if (alone) {
    needsLayout_ = true;
    owner_->addLayoutRoot(*this);
    owner_->requestVisualUpdate();
    return;
  }
  RenderBox* b = this;
  while (b && !b->needsLayout_) {
    b->needsLayout_ = true;
    if (!b->parent_ && b->owner_) b->owner_->requestVisualUpdate();
    b = b->parent_;
  }
}

int RenderBox::depth() const {
  int d = 0;
  for (const RenderBox* b = parent_; b; b = b->parent_) ++d;
  return d;
}

void RenderBox::markNeedsHostUpdate() {
  hostDirty_ = true;
  markNeedsPaint();
}

void RenderBox::markNeedsPaint() {
  markNeedsCommit();
  if (owner_) owner_->requestVisualUpdate();
}

// The walk up stops at a marked box: its ancestors are marked too, or no commit reaches it until one of
// them changes (it lies below a hidden box or outside a viewport's visible region).
void RenderBox::markNeedsCommit() {
  for (RenderBox* b = this; b && !b->commitDirty_; b = b->parent_) b->commitDirty_ = true;
}

void RenderBox::performLayout() {
  // Children overlap at the top left corner, and width and height grow separately: 30x10 and 20x40
  // give 30x40 before constraining.
  Size s = constraints().smallest();
  for (RenderBox* c : children_) {
    c->layout(constraints());
    c->setOffset({});
    s = {std::max(s.width, c->size().width), std::max(s.height, c->size().height)};
  }
  setSize(constraints().constrain(s));
}

void RenderProxyBox::performLayout() {
  if (RenderBox* c = child()) {
    c->layout(constraints());
    c->setOffset({});
    setSize(c->size());
  } else {
    setSize(constraints().smallest());
  }
}

double RenderBox::minIntrinsicWidth(double h) const {
  return child() ? child()->minIntrinsicWidth(h) : 0;
}
double RenderBox::maxIntrinsicWidth(double h) const {
  return child() ? child()->maxIntrinsicWidth(h) : 0;
}
double RenderBox::minIntrinsicHeight(double w) const {
  return child() ? child()->minIntrinsicHeight(w) : 0;
}
double RenderBox::maxIntrinsicHeight(double w) const {
  return child() ? child()->maxIntrinsicHeight(w) : 0;
}

void RenderBox::paint(Canvas& canvas, Offset offset) const {
  paintChildren(canvas, offset);
}

void RenderBox::paintChildren(Canvas& canvas, Offset offset) const {
  std::optional<Rect> region = visibleChildRegion();
  for (RenderBox* c : children_) {
    if (c->isHidden() || !c->hasSize()) continue;
    Affine t = childTransform(*c);
    // The child's rectangle is mapped into this box's coordinates first, because the region is
    // given in them.
    if (region && !t.apply(Rect::fromOffsetSize({}, c->size())).overlaps(*region)) continue;
    // A plain move needs no canvas state: with offset (10, 20) and a translation of (5, 5) the
    // child paints at (15, 25).
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1) {
      c->paint(canvas, offset + Offset{t.e, t.f});
    } else {
      canvas.save();
      // The right factor applies first, so the child's transform does not touch the offset.
      // Reversed, a scale of 2 would move an offset of 10 to 20.
      canvas.transform(Affine::translation(offset.dx, offset.dy) * t);
      c->paint(canvas, {});
      canvas.restore();
    }
  }
}

bool RenderBox::hitTest(HitTestResult& result, Offset position) {
  if (isHidden() || !hasSize() || !size_.contains(position)) return false;
  // Children are asked first, which puts deeper boxes earlier in the result; hitTestSelf is asked
  // only when no child was hit.
  if (hitTestChildren(result, position) || hitTestSelf(position)) {
    result.add(*this);
    return true;
  }
  return false;
}

bool RenderBox::hitTestChildren(HitTestResult& result, Offset position) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    RenderBox* c = *it;
    if (c->isHidden() || !c->hasSize()) continue;
    std::optional<Affine> inv = childTransform(*c).inverted();
    // A transform without an inverse, such as a scale to zero, leaves no area to hit.
    if (!inv) continue;
    Offset local = inv->apply(position);
    if (result.withTransform(*inv, [&] { return c->hitTest(result, local); })) return true;
  }
  return false;
}

Affine RenderBox::childTransform(const RenderBox& child) const {
  return Affine::translation(child.offset().dx, child.offset().dy);
}

Affine RenderBox::transformToRoot() const {
  Affine t;
  // Each parent's transform goes on the left, so it applies after those below: a box at (5, 0) in
  // a parent at (10, 20) under the root gives (15, 20). The root's own offset is not included.
  for (const RenderBox* b = this; b->parent_; b = b->parent_) t = b->parent_->childTransform(*b) * t;
  return t;
}

std::string RenderBox::debugName() const {
  return demangledTypeName(typeid(*this));
}

}  // namespace kit::ui
