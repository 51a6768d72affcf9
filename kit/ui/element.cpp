// Widgets, elements, State and reconciliation by type and key.
#include "kit/ui/element.h"

#include <algorithm>

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <typeinfo>
#include <unordered_map>

#include "kit/async/event_loop.h"
#include "kit/core/errors.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/inherited_widget.h"
#include "kit/ui/render_widget.h"
#include "kit/ui/state.h"

namespace kit::ui {

// ---- widgets

Widget::~Widget() = default;

std::string demangledTypeName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // __cxa_demangle returns a malloc'd buffer or null, so the name is copied into a string before
  // the free; on failure the raw type name is used.
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  // The longer prefix must go before "kit::", or "kit::ui::Text" would end as "ui::Text". After an
  // erase the search resumes at the same position, because the rest of the name has moved there.
  for (const std::string noise : {"(anonymous namespace)::", "kit::ui::", "kit::"}) {
    for (std::size_t at = out.find(noise); at != std::string::npos; at = out.find(noise, at))
      out.erase(at, noise.size());
  }
  return out;
}

std::string Widget::typeName() const {
  return demangledTypeName(typeid(*this));
}

bool Widget::canUpdate(const Widget& prev, const Widget& next) {
  // typeid compares the dynamic types exactly, so a subclass never updates an element made for its
  // base class.
  return typeid(prev) == typeid(next) && prev.key() == next.key();
}

std::unique_ptr<Element> StatelessWidget::createElement() const {
  return std::make_unique<StatelessElement>();
}
std::unique_ptr<Element> StatefulWidget::createElement() const {
  return std::make_unique<StatefulElement>();
}
std::unique_ptr<Element> InheritedWidget::createElement() const {
  return std::make_unique<InheritedElement>();
}

// ---- State

StateBase::~StateBase() = default;

BuildContext& StateBase::context() const {
  // element_ is null before mounting and again after unmounting. The name was saved at mount, so
  // the message does not need the widget.
  if (!element_) throw StateError("context of an unmounted State of " + widgetName_);
  return *element_;
}

bool StateBase::checkCanSetState() const {
  if (element_) return true;
  // The error is wrapped without being thrown: the caller gets false and carries on, while the
  // report goes to the current event loop, or to stderr when there is none.
  auto error = std::make_exception_ptr(StateError("setState() called on an unmounted State of " +
                                                  (widgetName_.empty() ? "a widget" : widgetName_)));
  if (auto* loop = EventLoop::currentOrNull()) {
    loop->reportError(error);
  } else {
    std::cerr << "UI error: " << describeException(error) << "\n";
  }
  return false;
}

void StateBase::markNeedsBuild() {
  element_->markNeedsBuild();
}

// ---- Element

Element::~Element() {
  if (owner_ && inDirtyList_) owner_->forget(*this);
}

RenderBox* Element::findRenderBox() {
  std::vector<RenderBox*> boxes;
  collectRenderBoxes(boxes);
  return boxes.empty() ? nullptr : boxes.front();
}

void Element::visitChildren(const std::function<void(Element&)>&) const {}
void Element::collectRenderBoxes(std::vector<RenderBox*>& out) {
  visitChildren([&](Element& c) { c.collectRenderBoxes(out); });
}

void Element::markNeedsBuild() {
  // Elements that are not yet mounted or already leaving the tree ignore the request, so a late
  // call cannot put them back in the dirty list.
  if (lifecycle_ != Lifecycle::active) return;
  dirty_ = true;
  owner_->scheduleBuildFor(*this);
}

void Element::rebuild() {
  if (lifecycle_ != Lifecycle::active || !dirty_) return;
  // Cleared before the work, so a markNeedsBuild() made during the rebuild is not wiped out
  // afterwards.
  dirty_ = false;
  performRebuild();
}

void Element::didChangeDependencies() {
  markNeedsBuild();
}

void Element::mount(Element* parent) {
  parent_ = parent;
  if (parent) {
    // Owner, depth and inherited scope come from the parent, which must therefore be mounted
    // first. A root has no parent and keeps the owner given by assignOwner.
    owner_ = parent->owner_;
    depth_ = parent->depth_ + 1;
    inheritedScope_ = parent->inheritedScope_;
  }
  lifecycle_ = Lifecycle::active;
}

void Element::update(WidgetPtr newWidget) {
  widget_ = std::move(newWidget);
}

RenderElement* Element::ancestorRenderElement() const {
  // The walk starts at the parent, so a render element does not find itself.
  for (Element* p = parent_; p; p = p->parent_) {
    if (RenderElement* r = p->asRenderElement()) return r;
  }
  return nullptr;
}

void Element::deactivate() {
  // Dependencies are undone on both sides, otherwise an inherited element would keep a pointer to
  // an element about to be destroyed.
  for (InheritedElement* d : dependencies_) d->removeDependent(*this);
  dependencies_.clear();
  if (inDirtyList_) owner_->forget(*this);
  lifecycle_ = Lifecycle::inactive;
}

void Element::unmount() {
  lifecycle_ = Lifecycle::defunct;
}

void Element::deactivateRecursively(Element& e) {
  e.deactivate();
  e.visitChildren([](Element& c) { deactivateRecursively(c); });
}

void Element::unmountRecursively(Element& e) {
  // Last child first, so that boxes leave their parent's child list from its end.
  std::vector<Element*> children;
  e.visitChildren([&](Element& c) { children.push_back(&c); });
  for (auto it = children.rbegin(); it != children.rend(); ++it) unmountRecursively(**it);
  e.unmount();
}

void Element::removeChild(std::unique_ptr<Element> child) {
  // The whole subtree is deactivated before any of it is unmounted, and the elements are destroyed
  // only when child goes out of scope. Inherited elements inside the subtree therefore still exist
  // while their dependents deregister.
  deactivateRecursively(*child);
  unmountRecursively(*child);
}

std::unique_ptr<Element> Element::inflateWidget(const WidgetPtr& widget) {
  std::unique_ptr<Element> e = widget->createElement();
  // The widget must be in place before mount(), since component elements build their child from it
  // during the mount.
  e->widget_ = widget;
  e->mount(this);
  return e;
}

std::unique_ptr<Element> Element::updateChild(std::unique_ptr<Element> child, const WidgetPtr& newWidget) {
  if (!newWidget) {
    if (child) removeChild(std::move(child));
    return nullptr;
  }
  if (child) {
    // The very same widget object means nothing changed above, so the subtree is skipped.
    // Descendants that are dirty themselves are still rebuilt through the build owner.
    if (child->widget_ == newWidget) return child;
    if (Widget::canUpdate(*child->widget_, *newWidget)) {
      child->update(newWidget);
      return child;
    }
    removeChild(std::move(child));
  }
  return inflateWidget(newWidget);
}

std::vector<std::unique_ptr<Element>> Element::updateChildren(std::vector<std::unique_ptr<Element>> old,
                                                              const std::vector<WidgetPtr>& widgets,
                                                              bool* moved) {
  const std::size_t n = widgets.size();
  // The same widgets as before, one by one: nothing to match (a parent rebuilt over kept rows).
  if (old.size() == n &&
      std::equal(old.begin(), old.end(), widgets.begin(),
                 [](const std::unique_ptr<Element>& e, const WidgetPtr& w) { return e->widget_ == w; })) {
    if (moved) *moved = false;
    return old;
  }
  std::vector<long> match(n, -1);
  bool anyKey = false;
  for (const auto& e : old) anyKey = anyKey || !e->widget().key().isEmpty();
  for (const auto& w : widgets) anyKey = anyKey || (w && !w->key().isEmpty());

  std::vector<bool> taken(old.size(), false);
  std::unordered_map<Key, std::size_t, KeyHash> keyedOld;
  std::vector<std::size_t> unkeyedOld;
  for (std::size_t i = 0; i < old.size(); ++i) {
    const Key& k = old[i]->widget().key();
    if (k.isEmpty()) {
      unkeyedOld.push_back(i);
    } else {
      // emplace keeps the first old child with a key; a later one with the same key is never
      // matched and is removed below.
      keyedOld.emplace(k, i);
    }
  }
  std::size_t nextUnkeyed = 0;
  for (std::size_t j = 0; j < n; ++j) {
    // Null widgets are skipped here and in the output, and use up no unkeyed old child.
    if (!widgets[j]) continue;
    const Key& k = widgets[j]->key();
    if (anyKey && !k.isEmpty()) {
      auto it = keyedOld.find(k);
      if (it == keyedOld.end()) continue;
      if (taken[it->second]) {
        owner_->reportError(
            std::make_exception_ptr(ArgumentError("duplicate " + k.toString() + " among the children")),
            "updating the children of " + widget_->typeName());
        continue;
      }
      if (Widget::canUpdate(old[it->second]->widget(), *widgets[j])) {
        match[j] = static_cast<long>(it->second);
        taken[it->second] = true;
      }
    } else if (nextUnkeyed < unkeyedOld.size()) {
      // The old position is used up even when the types differ, so later unkeyed widgets do not
      // shift: old [A, B] against new [B, B] gives a fresh first element and keeps the second.
      std::size_t i = unkeyedOld[nextUnkeyed++];
      if (Widget::canUpdate(old[i]->widget(), *widgets[j])) {
        match[j] = static_cast<long>(i);
        taken[i] = true;
      }
    }
  }
  // Unmatched children leave before any new one is inflated, last first. The slots in old stay as
  // null pointers, so the indices in match remain valid.
  for (std::size_t i = old.size(); i-- > 0;) {
    if (!taken[i]) removeChild(std::move(old[i]));
  }
  std::vector<std::unique_ptr<Element>> out;
  out.reserve(n);
  long last = -1;
  bool order = false;
  for (std::size_t j = 0; j < n; ++j) {
    if (!widgets[j]) continue;
    std::unique_ptr<Element> prev;
    if (match[j] >= 0) {
      // A matched index lower than the previous one means a reorder. Old X, Y, Z shown as Z, X, Y
      // gives matches 2, 0, 1, and the step from 2 to 0 sets the flag.
      if (match[j] < last) order = true;
      last = match[j];
      prev = std::move(old[static_cast<std::size_t>(match[j])]);
    }
    out.push_back(updateChild(std::move(prev), widgets[j]));
  }
  // old still has its original size here, because its elements were moved out and not erased.
  if (moved) *moved = order || out.size() != old.size();
  return out;
}

const InheritedWidget* Element::dependOnInherited(std::type_index type, bool depend) {
  if (!inheritedScope_) return nullptr;
  auto it = inheritedScope_->find(type);
  if (it == inheritedScope_->end()) return nullptr;
  InheritedElement* e = it->second;
  if (depend) {
    bool known = false;
    for (auto* d : dependencies_) known = known || d == e;
    // Recorded once per pair, however often a build asks; deactivate() later walks this list to
    // deregister.
    if (!known) {
      dependencies_.push_back(e);
      e->addDependent(*this);
    }
  }
  return static_cast<const InheritedWidget*>(&e->widget());
}

StateBase* Element::findAncestorState(bool (*matches)(StateBase&)) {
  for (Element* e = parent_; e; e = e->parent_) {
    auto* stateful = dynamic_cast<StatefulElement*>(e);
    if (stateful && matches(stateful->state())) return &stateful->state();
  }
  return nullptr;
}

// ---- components

void ComponentElement::visitChildren(const std::function<void(Element&)>& visitor) const {
  if (child_) visitor(*child_);
}

void ComponentElement::mount(Element* parent) {
  Element::mount(parent);
  // This first build runs because dirty_ starts true and Element::mount has just made the element
  // active.
  rebuild();
}

void ComponentElement::collectRenderBoxes(std::vector<RenderBox*>& out) {
  if (child_) child_->collectRenderBoxes(out);
}

void ComponentElement::performRebuild() {
  owner().countBuild();
  WidgetPtr built;
  try {
    // Only the build step is guarded. If it throws, the error is reported and an error widget
    // takes the child's place, so the parent and siblings go on as usual.
    built = build();
  } catch (...) {
    UiError error{std::current_exception(), "building " + widget().typeName(),
                  describeException(std::current_exception())};
    owner().reportError(error.error, error.context);
    built = buildErrorWidget(error);
  }
  child_ = updateChild(std::move(child_), built);
}

void ComponentElement::unmount() {
  Element::unmount();
}

WidgetPtr StatelessElement::build() {
  return static_cast<const StatelessWidget&>(widget()).build(*this);
}

void StatelessElement::update(WidgetPtr newWidget) {
  Element::update(std::move(newWidget));
  forceRebuild();
}

void StatefulElement::mount(Element* parent) {
  Element::mount(parent);
  state_ = std::shared_ptr<StateBase>(static_cast<const StatefulWidget&>(widget()).createState());
  // The State must know its element and widget before rebuild(), which calls initState() and
  // build() on it. Shared ownership lets a retained State outlive this element.
  state_->element_ = this;
  state_->widget_ = widgetPtr();
  state_->widgetName_ = widget().typeName();
  dependenciesChanged_ = true;
  rebuild();
}

WidgetPtr StatefulElement::build() {
  if (dependenciesChanged_) {
    bool first = !initialized_;
    dependenciesChanged_ = false;
    if (first) {
      // Set before the call, so an initState() that throws is not run again and dispose() still
      // follows. Running the hooks inside build() lets ComponentElement::performRebuild turn their
      // exceptions into an error widget.
      initialized_ = true;
      state_->initState();
    }
    state_->didChangeDependencies();
  }
  return state_->build(*this);
}

void StatefulElement::performRebuild() {
  ComponentElement::performRebuild();
}

void StatefulElement::didChangeDependencies() {
  dependenciesChanged_ = true;
  markNeedsBuild();
}

void StatefulElement::update(WidgetPtr newWidget) {
  WidgetPtr old = widgetPtr();
  Element::update(std::move(newWidget));
  // The State already holds the new widget when it is told of the old one, so the hook can compare
  // both. If the hook throws, the error is reported and the rebuild still follows.
  state_->widget_ = widgetPtr();
  try {
    state_->didUpdateWidgetBase(*old);
  } catch (...) {
    owner().reportError(std::current_exception(), "didUpdateWidget of " + widget().typeName());
  }
  forceRebuild();
}

void StatefulElement::deactivate() {
  try {
    // The State hears first, while the element is still active and its dependencies are
    // registered.
    state_->deactivate();
  } catch (...) {
    owner().reportError(std::current_exception(), "deactivating " + widget().typeName());
  }
  ComponentElement::deactivate();
}

void StatefulElement::unmount() {
  ComponentElement::unmount();
  try {
    if (initialized_) state_->dispose();
  } catch (...) {
    owner().reportError(std::current_exception(), "disposing " + widget().typeName());
  }
  // Cleared only after dispose(), which can therefore still use context(). From then on context()
  // throws and checkCanSetState() reports.
  state_->element_ = nullptr;
}

StateBase* StatefulElement::findAncestorState(bool (*matches)(StateBase&)) {
  return Element::findAncestorState(matches);
}

// ---- proxies and inherited widgets

WidgetPtr ProxyElement::build() {
  return static_cast<const ProxyWidget&>(widget()).child;
}

void ProxyElement::update(WidgetPtr newWidget) {
  WidgetPtr old = widgetPtr();
  Element::update(std::move(newWidget));
  // Dependents are marked before the child is reconciled. When the child is the same widget
  // object, updateChild stops there, and those marks are what still gets the dependents rebuilt.
  updated(static_cast<const ProxyWidget&>(*old));
  forceRebuild();
}

void InheritedElement::mount(Element* parent) {
  Element::mount(parent);
  // The parent's map is copied, not changed, so siblings outside this subtree do not see the new
  // entry. This has to come before rebuild(), because descendants take over the scope pointer as
  // they mount.
  auto scope = inheritedScope_ ? std::make_shared<InheritedScope>(*inheritedScope_)
                               : std::make_shared<InheritedScope>();
  // The entry is filed under the widget's exact dynamic type and replaces one from further up, so
  // the nearest inherited widget of a type wins.
  const Widget& w = widget();
  (*scope)[typeid(w)] = this;
  inheritedScope_ = std::move(scope);
  rebuild();
}

void InheritedElement::updated(const ProxyWidget& oldWidget) {
  if (!static_cast<const InheritedWidget&>(widget()).updateShouldNotify(
          static_cast<const InheritedWidget&>(oldWidget)))
    return;
  // Iterates over a copy, since a didChangeDependencies() override might alter the set of
  // dependents.
  std::vector<Element*> dependents(dependents_.begin(), dependents_.end());
  for (Element* d : dependents) d->didChangeDependencies();
}

void InheritedElement::deactivate() {
  ComponentElement::deactivate();
}

}  // namespace kit::ui
