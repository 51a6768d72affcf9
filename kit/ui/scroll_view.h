// Scrolling: a viewport that shows part of a larger child at a scroll offset (vertical or horizontal),
// and SingleChildScrollView, which adds wheel and drag scrolling.
//
//   make<SingleChildScrollView>(form, ScrollOptions{.controller = scroll})
#pragma once

#include <memory>
#include <string>

#include "kit/ui/render_widget.h"
#include "kit/ui/scroll_controller.h"

namespace kit::ui {

struct ScrollOptions {
  Axis axis = Axis::vertical;
  std::shared_ptr<ScrollController> controller{};  // none: the view keeps its own
  double cacheExtent = 250;                        // host views exist this far beyond the visible area
  // Without a controller: the view keeps its offset in the tree under this key, so a view rebuilt anew
  // (after a reload that showed a spinner in its place, say) opens where the last one under it was left.
  std::string storageKey{};
};

// The viewport box shared by scroll views: clips, offsets its children and reports the visible region.
class RenderViewportBase : public RenderBox {
 public:
  RenderViewportBase(Axis axis, std::shared_ptr<ScrollController> controller, double cacheExtent);
  ~RenderViewportBase() override;
  Axis axis() const { return axis_; }
  ScrollController& controller() const { return *controller_; }
  const std::shared_ptr<ScrollController>& controllerPtr() const { return controller_; }
  void setOptions(Axis axis, std::shared_ptr<ScrollController> controller, double cacheExtent);
  // The offset in force for the last layout.
  double scrollOffset() const { return offset_; }

  Affine childTransform(const RenderBox& child) const override;
  std::optional<Rect> visibleChildRegion() const override;
  std::optional<Rect> clipRect() const override { return Rect::fromOffsetSize({}, size()); }
  void paint(Canvas& canvas, Offset offset) const override;
  HostViewSpec hostViewSpec() const override { return ContainerHostView{}; }
  bool hitTestSelf(Offset) const override { return true; }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;

 protected:
  // Applies the controller's offset, clamped to the content, after layout.
  void applyContent(double contentExtent);
  double cacheExtent() const { return cacheExtent_; }
  double mainExtent() const { return axis_ == Axis::vertical ? size().height : size().width; }

 private:
  void listen();
  Axis axis_;
  std::shared_ptr<ScrollController> controller_;
  ScrollController::ListenerId listener_ = 0;
  double cacheExtent_;
  double offset_ = 0;
};

class ScrollViewport final : public SingleChildRenderWidget {
 public:
  ScrollViewport(WidgetPtr child, ScrollOptions options)
      : SingleChildRenderWidget(std::move(child)), options(std::move(options)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const ScrollOptions options;
};

class SingleChildScrollView final : public StatefulWidget {
 public:
  explicit SingleChildScrollView(WidgetPtr child, ScrollOptions options = {})
      : child(std::move(child)), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const ScrollOptions options;
};

// Wraps a viewport so that drags along its axis scroll `controller` (the wheel is handled by the viewport).
WidgetPtr scrollGestures(Axis axis, std::shared_ptr<ScrollController> controller, WidgetPtr viewport);

}  // namespace kit::ui
