// Elements: the mounted tree. Each holds its widget, its place and (for stateful widgets) its State.
//
// Elements are made by the framework; screens see them only as a BuildContext. Tests and hosts walk them
// with visitChildren.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "kit/ui/build_context.h"
#include "kit/ui/widget.h"

namespace kit::ui {

class InheritedElement;
class RenderElement;
using InheritedScope = std::unordered_map<std::type_index, InheritedElement*>;

class Element : public BuildContext {
 public:
  Element() = default;
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const Widget& widget() const override { return *widget_; }
  const WidgetPtr& widgetPtr() const { return widget_; }
  bool mounted() const override { return lifecycle_ == Lifecycle::active; }
  BuildOwner& owner() const override { return *owner_; }
  Element* parent() const { return parent_; }
  int depth() const { return depth_; }
  bool dirty() const { return dirty_; }
  RenderBox* findRenderBox() override;

  virtual void visitChildren(const std::function<void(Element&)>& visitor) const;
  // Schedules a rebuild of this element in the next frame.
  void markNeedsBuild();
  // Rebuilds now when dirty (called by the build owner, parents first).
  void rebuild();
  // Called when an inherited widget this element depends on changed.
  virtual void didChangeDependencies();

  // Framework entry points.
  void setWidget(WidgetPtr widget) { widget_ = std::move(widget); }
  virtual void mount(Element* parent);
  virtual void update(WidgetPtr newWidget);
  // The nearest render element at or above this one (the one this element's boxes attach to).
  RenderElement* ancestorRenderElement() const;
  // Appends the top-level render boxes of this subtree (the boxes that attach to the parent render box).
  virtual void collectRenderBoxes(std::vector<RenderBox*>& out);
  virtual RenderElement* asRenderElement() { return nullptr; }
  // Only for the root of a tree, before mounting it.
  void assignOwner(BuildOwner& owner) { owner_ = &owner; }
  // Takes a root element out of its tree (deactivates and unmounts the subtree).
  void unmountRoot() {
    deactivateRecursively(*this);
    unmountRecursively(*this);
  }

 protected:
  friend class BuildOwner;
  friend class InheritedElement;
  virtual void performRebuild() {}
  // Rebuilds now, dirty or not (after an update).
  void forceRebuild() {
    dirty_ = true;
    rebuild();
  }
  // Called before this element leaves the tree (top down), then unmount (bottom up).
  virtual void deactivate();
  virtual void unmount();

  // Reconciles one child slot: keeps, updates, replaces or removes `child` for `newWidget`.
  std::unique_ptr<Element> updateChild(std::unique_ptr<Element> child, const WidgetPtr& newWidget);
  // Reconciles a list of children by type and key (keyed children move with their elements).
  std::vector<std::unique_ptr<Element>> updateChildren(std::vector<std::unique_ptr<Element>> old,
                                                       const std::vector<WidgetPtr>& widgets, bool* moved);
  std::unique_ptr<Element> inflateWidget(const WidgetPtr& widget);
  // Takes `child` out of the tree: deactivates the subtree, then unmounts it bottom up.
  void removeChild(std::unique_ptr<Element> child);
  const InheritedWidget* dependOnInherited(std::type_index type, bool depend) override;
  StateBase* findAncestorState(bool (*matches)(StateBase&)) override;

  std::shared_ptr<const InheritedScope> inheritedScope_;

 private:
  enum class Lifecycle { initial, active, inactive, defunct };
  static void deactivateRecursively(Element& e);
  static void unmountRecursively(Element& e);

  WidgetPtr widget_;
  Element* parent_ = nullptr;
  BuildOwner* owner_ = nullptr;
  int depth_ = 0;
  Lifecycle lifecycle_ = Lifecycle::initial;
  bool dirty_ = true;
  bool inDirtyList_ = false;
  std::uint64_t dirtySequence_ = 0;
  std::vector<InheritedElement*> dependencies_;
};

// An element with one child made by a build step.
class ComponentElement : public Element {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) const override;
  void mount(Element* parent) override;
  void collectRenderBoxes(std::vector<RenderBox*>& out) override;
  Element* child() const { return child_.get(); }

 protected:
  virtual WidgetPtr build() = 0;
  void performRebuild() override;
  void unmount() override;
  std::unique_ptr<Element> child_;
};

class StatelessElement final : public ComponentElement {
 protected:
  WidgetPtr build() override;
  void update(WidgetPtr newWidget) override;
};

class StatefulElement : public ComponentElement {
 public:
  StateBase& state() const { return *state_; }
  void didChangeDependencies() override;

 protected:
  void mount(Element* parent) override;
  void update(WidgetPtr newWidget) override;
  WidgetPtr build() override;
  void performRebuild() override;
  void deactivate() override;
  void unmount() override;
  StateBase* findAncestorState(bool (*matches)(StateBase&)) override;

 private:
  std::shared_ptr<StateBase> state_;
  bool dependenciesChanged_ = false;
  bool initialized_ = false;
};

// A widget that wraps one child without building it (inherited widgets, parent data).
class ProxyWidget : public Widget {
 public:
  explicit ProxyWidget(WidgetPtr child) : child(std::move(child)) {}
  const WidgetPtr child;
};

class ProxyElement : public ComponentElement {
 protected:
  WidgetPtr build() override;
  void update(WidgetPtr newWidget) override;
  // Called after the widget changed, before the child is updated.
  virtual void updated(const ProxyWidget& oldWidget) { (void)oldWidget; }
};

}  // namespace kit::ui
