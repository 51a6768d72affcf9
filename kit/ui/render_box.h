// Render boxes: kit's own layout. Constraints go down, sizes come up; a parent places each child at an
// offset, paints children in order and hit tests them in reverse (the last child is on top).
//
//   class RenderSquare : public RenderBox {
//     void performLayout() override { setSize(constraints().constrain({40, 40})); }
//   };
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/paint/affine.h"
#include "kit/paint/geometry.h"
#include "kit/ui/box_constraints.h"
#include "kit/ui/host_view.h"

namespace kit::ui {

class Canvas;
class HitTestResult;
struct HitTestEntry;
struct PointerEvent;
struct SemanticsProperties;
class PipelineOwner;
class RenderElement;
class TextMeasurer;
struct TextEditingValue;

enum class FlexFit { tight, loose };

// Where a stack child sits (any unset side is free).
struct StackPlacement {
  std::optional<double> left{}, top{}, right{}, bottom{}, width{}, height{};
  friend bool operator==(const StackPlacement&, const StackPlacement&) = default;
};

// What a parent keeps on each child.
struct ParentData {
  Offset offset;
  int flex = 0;
  FlexFit fit = FlexFit::tight;
  std::optional<StackPlacement> placement;
};

class RenderBox {
 public:
  RenderBox() = default;
  virtual ~RenderBox();
  RenderBox(const RenderBox&) = delete;
  RenderBox& operator=(const RenderBox&) = delete;

  // Tree.
  RenderBox* parent() const { return parent_; }
  const std::vector<RenderBox*>& children() const { return children_; }
  RenderBox* child() const { return children_.empty() ? nullptr : children_.front(); }
  // Replaces the children with `children` (in paint order); boxes no longer listed are detached.
  void setChildren(std::vector<RenderBox*> children);
  void removeChild(RenderBox* child);
  void attach(PipelineOwner* owner) { owner_ = owner; }
  PipelineOwner* pipeline() const { return owner_; }
  RenderElement* element() const { return element_; }
  void setElement(RenderElement* e) { element_ = e; }

  // Layout.
  void layout(const BoxConstraints& constraints);
  const BoxConstraints& constraints() const { return constraints_; }
  Size size() const { return size_; }
  bool hasSize() const { return hasSize_; }
  ParentData& parentData() { return parentData_; }
  const ParentData& parentData() const { return parentData_; }
  Offset offset() const { return parentData_.offset; }
  void setOffset(Offset o) { parentData_.offset = o; }
  // Marks this box for layout in the next frame. A box laid out before is laid out again with its old
  // constraints, and its parent only when its size changed (or when an ancestor uses intrinsic sizes).
  void markNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // True for boxes whose layout reads their descendants' intrinsic sizes (a change below relays them out).
  virtual bool usesDescendantIntrinsics() const { return false; }
  int depth() const;

  // Intrinsic sizes (what tables and intrinsic widgets ask for). Defaults pass through the first child.
  virtual double minIntrinsicWidth(double height) const;
  virtual double maxIntrinsicWidth(double height) const;
  virtual double minIntrinsicHeight(double width) const;
  virtual double maxIntrinsicHeight(double width) const;

  // Painting: `offset` is this box's top left corner in the canvas's coordinates.
  virtual void paint(Canvas& canvas, Offset offset) const;
  void paintChildren(Canvas& canvas, Offset offset) const;
  // True when this box and its subtree are laid out but not shown (offstage, invisible).
  virtual bool isHidden() const { return false; }

  // Hit testing at `position` in this box's coordinates: adds the boxes hit, deepest first.
  virtual bool hitTest(HitTestResult& result, Offset position);
  virtual bool hitTestChildren(HitTestResult& result, Offset position);
  virtual bool hitTestSelf(Offset position) const {
    (void)position;
    return false;
  }
  virtual void handleEvent(const PointerEvent& event, const HitTestEntry& entry) { (void)event, (void)entry; }

  // Geometry between a child and this box (scroll offsets and transforms override these).
  virtual Affine childTransform(const RenderBox& child) const;
  // This box's transform to the root's coordinates.
  Affine transformToRoot() const;
  Offset localToGlobal(Offset local) const { return transformToRoot().apply(local); }
  Rect globalRect() const { return transformToRoot().apply(Rect::fromOffsetSize({}, size_)); }
  // For viewports: the part of the children's coordinate space near the visible area (boxes outside get no
  // host views and are skipped when painting and hit testing).
  virtual std::optional<Rect> visibleChildRegion() const { return std::nullopt; }
  // A clip applied to children in this box's coordinates, if any.
  virtual std::optional<Rect> clipRect() const { return std::nullopt; }

  virtual const SemanticsProperties* semantics() const { return nullptr; }

  // Host views: a box that materialises as a native view describes the view it needs (host_view.h); it
  // calls markNeedsHostUpdate when what the view shows changed (geometry changes are found by the host
  // commit). Most boxes need none.
  virtual HostViewSpec hostViewSpec() const { return {}; }
  // What a painted host view shows: the box's own content at `offset`, without its children (which have
  // views of their own). Leaves paint as they do on any canvas.
  virtual void paintHostView(Canvas& canvas, Offset offset) const { paint(canvas, offset); }
  void markNeedsHostUpdate();
  bool needsHostUpdate() const { return hostDirty_; }
  void clearHostUpdate() { hostDirty_ = false; }
  std::uint64_t hostView() const { return hostView_; }
  void setHostView(std::uint64_t id) { hostView_ = id; }

  // The host commit's bookkeeping (UiRoot). A box is marked when it or a box below it may commit otherwise
  // than last time (laid out, repainted, given other children or another widget); the commit passes over
  // an unmarked subtree that it reaches as it did last time.
  struct HostCommit {
    bool valid = false;  // the last commit reached the box, and its subtree's views are as it left them
    bool excluded = false;
    std::uint64_t parentView = 0, siblingBefore = 0, siblingAfter = 0;
    Affine toView{};
    std::optional<Rect> cull{};
  };
  void markNeedsCommit();
  bool needsCommit() const { return commitDirty_; }
  void clearNeedsCommit() { commitDirty_ = false; }
  HostCommit& hostCommit() { return hostCommit_; }

  // A host text view of this box was edited; true when the box takes text input.
  virtual bool handleHostTextInput(const TextEditingValue& value) {
    (void)value;
    return false;
  }
  // The user submitted a host text view of this box (Enter in a single-line input); true when handled.
  virtual bool handleHostTextSubmit() { return false; }

  virtual std::string debugName() const;

 protected:
  virtual void performLayout();
  // The text measurer of this box's tree, for boxes that lay out text; a kit::StateError when the box is
  // in no tree or the tree has no measurer bound.
  TextMeasurer& textMeasurer() const;
  void setSize(Size s) { size_ = s; }
  // Schedules a frame so that a change only painting shows.
  void markNeedsPaint();

 private:
  RenderBox* parent_ = nullptr;
  std::vector<RenderBox*> children_;
  PipelineOwner* owner_ = nullptr;
  RenderElement* element_ = nullptr;
  BoxConstraints constraints_;
  Size size_;
  ParentData parentData_;
  std::uint64_t hostView_ = 0;
  HostCommit hostCommit_;
  friend class PipelineOwner;
  bool needsLayout_ = true;
  bool hasSize_ = false;
  bool inLayoutRoots_ = false;
  bool hostDirty_ = true;
  bool commitDirty_ = true;
};

// A box of the size of its only child (or the smallest size without one); the base of wrappers.
class RenderProxyBox : public RenderBox {
 protected:
  void performLayout() override;
};

}  // namespace kit::ui
