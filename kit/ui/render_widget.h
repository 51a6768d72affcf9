// Render widgets: widgets that own a render box (layout widgets and leaves), and parent data widgets.
//
//   class Square : public kit::ui::LeafRenderWidget {
//     std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override { return ...; }
//     void updateRenderBox(BuildContext&, RenderBox& box) const override { ... }
//   };
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/element.h"
#include "kit/ui/render_box.h"

namespace kit::ui {

class RenderWidget : public Widget {
 public:
  virtual std::unique_ptr<RenderBox> createRenderBox(BuildContext& context) const = 0;
  // Copies this widget's fields into `box` (made by createRenderBox of a widget of the same type).
  virtual void updateRenderBox(BuildContext& context, RenderBox& box) const { (void)context, (void)box; }
};

class LeafRenderWidget : public RenderWidget {
 public:
  std::unique_ptr<Element> createElement() const override;
};

class SingleChildRenderWidget : public RenderWidget {
 public:
  explicit SingleChildRenderWidget(WidgetPtr child) : child(std::move(child)) {}
  std::unique_ptr<Element> createElement() const override;
  const WidgetPtr child;
};

class MultiChildRenderWidget : public RenderWidget {
 public:
  explicit MultiChildRenderWidget(std::vector<WidgetPtr> children) : children(std::move(children)) {}
  std::unique_ptr<Element> createElement() const override;
  const std::vector<WidgetPtr> children;
};

// The element of a render widget: owns the box and attaches its children's boxes to it.
class RenderElement : public Element {
 public:
  RenderBox& renderBox() const { return *box_; }
  RenderBox* findRenderBox() override { return box_.get(); }
  void collectRenderBoxes(std::vector<RenderBox*>& out) override { out.push_back(box_.get()); }
  RenderElement* asRenderElement() override { return this; }
  // Sets the box's children to the top-level boxes of the child elements.
  void syncChildBoxes();
  bool needsBoxSync() const { return needsBoxSync_; }

 protected:
  friend class BuildOwner;
  void mount(Element* parent) override;
  void update(WidgetPtr newWidget) override;
  // A dependency changed: the widget copies its (inherited) values into the box again.
  void performRebuild() override;
  void deactivate() override;
  void unmount() override;
  // Mounts or updates the children after the box exists or was updated.
  virtual void updateChildElements() {}
  void applyParentDataFromAncestors();

 private:
  std::unique_ptr<RenderBox> box_;
  bool needsBoxSync_ = false;
};

class LeafRenderElement final : public RenderElement {};

class SingleChildRenderElement : public RenderElement {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) const override;

 protected:
  void updateChildElements() override;

 private:
  std::unique_ptr<Element> child_;
};

class MultiChildRenderElement final : public RenderElement {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) const override;

 protected:
  void updateChildElements() override;

 private:
  std::vector<std::unique_ptr<Element>> children_;
};

// A widget that sets data on its child's box for the parent's layout (Expanded, Positioned).
class ParentDataWidget : public ProxyWidget {
 public:
  using ProxyWidget::ProxyWidget;
  // Writes the data; true when something changed.
  virtual bool applyParentData(RenderBox& box) const = 0;
  std::unique_ptr<Element> createElement() const override;
};

class ParentDataElement final : public ProxyElement {
 protected:
  void updated(const ProxyWidget& oldWidget) override;
};

}  // namespace kit::ui
