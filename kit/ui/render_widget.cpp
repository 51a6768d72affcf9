// Render elements: they own boxes and attach their children's boxes; parent data widgets.
#include "kit/ui/render_widget.h"

#include "kit/ui/build_owner.h"
#include "kit/ui/pipeline_owner.h"

namespace kit::ui {

// Connects the element tree to the box tree. Mounting a render element creates its box, writes
// parent data into it and then mounts the children; the box joins its parent only later, when the
// nearest render element above runs syncChildBoxes. Updates keep the box and copy the new widget's
// values into it, and unmounting destroys it.
std::unique_ptr<Element> LeafRenderWidget::createElement() const {
  return std::make_unique<LeafRenderElement>();
}
std::unique_ptr<Element> SingleChildRenderWidget::createElement() const {
  return std::make_unique<SingleChildRenderElement>();
}
std::unique_ptr<Element> MultiChildRenderWidget::createElement() const {
  return std::make_unique<MultiChildRenderElement>();
}
std::unique_ptr<Element> ParentDataWidget::createElement() const {
  return std::make_unique<ParentDataElement>();
}

void RenderElement::mount(Element* parent) {
  Element::mount(parent);
  box_ = static_cast<const RenderWidget&>(widget()).createRenderBox(*this);
  box_->attach(&owner().pipeline());
  box_->setElement(this);
  applyParentDataFromAncestors();
  // The box must exist and be attached by now, as children mounted here look for this element as
  // their render ancestor.
  updateChildElements();
  if (RenderElement* ancestor = ancestorRenderElement()) owner().markNeedsBoxSync(*ancestor);
}

void RenderElement::update(WidgetPtr newWidget) {
  Element::update(std::move(newWidget));
  static_cast<const RenderWidget&>(widget()).updateRenderBox(*this, *box_);
  // Marked even if updateRenderBox changed nothing, because the host commit must also see a box
  // whose widget was replaced.
  box_->markNeedsCommit();
  updateChildElements();
}

void RenderElement::performRebuild() {
  static_cast<const RenderWidget&>(widget()).updateRenderBox(*this, *box_);
  box_->markNeedsCommit();
}

void RenderElement::deactivate() {
  Element::deactivate();
}

void RenderElement::unmount() {
  Element::unmount();
  owner().forget(*this);
  // Cleared before the box is destroyed, so the owner's destruction callback finds no pointer to
  // this dying element.
  box_->setElement(nullptr);
  box_.reset();
}

void RenderElement::syncChildBoxes() {
  needsBoxSync_ = false;
  std::vector<RenderBox*> boxes;
  // A render element adds its own box and goes no deeper, so boxes further down stay with their
  // own parents.
  visitChildren([&](Element& c) { c.collectRenderBoxes(boxes); });
  box_->setChildren(std::move(boxes));
}

void RenderElement::applyParentDataFromAncestors() {
  // Stops at the first render element, whose layout the data is meant for. Outer widgets write
  // later and win where two set the same field.
  for (Element* p = parent(); p && !p->asRenderElement(); p = p->parent()) {
    if (auto* w = dynamic_cast<const ParentDataWidget*>(&p->widget())) w->applyParentData(*box_);
  }
}

void SingleChildRenderElement::visitChildren(const std::function<void(Element&)>& visitor) const {
  if (child_) visitor(*child_);
}

void SingleChildRenderElement::updateChildElements() {
  child_ = updateChild(std::move(child_), static_cast<const SingleChildRenderWidget&>(widget()).child);
}

void MultiChildRenderElement::visitChildren(const std::function<void(Element&)>& visitor) const {
  for (const auto& c : children_) visitor(*c);
}

void MultiChildRenderElement::updateChildElements() {
  bool moved = false;
  children_ = updateChildren(std::move(children_),
                             static_cast<const MultiChildRenderWidget&>(widget()).children, &moved);
  // Only moves need this: a new child requests the sync when it mounts, and a removed one unlinks
  // its box in the box's destructor.
  if (moved) owner().markNeedsBoxSync(*this);
}

void ParentDataElement::updated(const ProxyWidget&) {
  std::vector<RenderBox*> boxes;
  collectRenderBoxes(boxes);
  for (RenderBox* b : boxes) {
    // The data is written before the parent is checked, so a box not yet in the tree gets it too.
    if (static_cast<const ParentDataWidget&>(widget()).applyParentData(*b) && b->parent())
      b->parent()->markNeedsLayout();
  }
}

}  // namespace kit::ui
