// Listener (raw pointer events with local positions) and MouseRegion (enter, exit and hover of the mouse).
//
//   Listener::Callbacks cb;
//   cb.onPointerDown = [](const PointerEvent& e) { start(e.localPosition); };
//   make<Listener>(cb, make<CustomPaint>(painter))
#pragma once

#include <functional>

#include "kit/ui/gesture_detector.h"

namespace kit::ui {

// Widgets that give raw pointer input to user callbacks. Each widget holds a fixed set of
// std::functions, and its render box holds a set of its own, so the box can stay in the tree while
// the widgets that describe it come and go. Pointer events reach the box through handleEvent, and
// setCallbacks replaces the functions it has to choose from.
class Listener final : public SingleChildRenderWidget {
 public:
  // A handler left unset is an empty std::function, and calling one throws std::bad_function_call,
  // so test a handler before calling it.
  struct Callbacks {
    std::function<void(const PointerEvent&)> onPointerDown, onPointerMove, onPointerUp, onPointerCancel,
        onPointerHover, onPointerScroll;
  };
  Listener(Callbacks callbacks, WidgetPtr child, HitTestBehavior behavior = HitTestBehavior::deferToChild)
      : SingleChildRenderWidget(std::move(child)), callbacks(std::move(callbacks)), behavior(behavior) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const Callbacks callbacks;
  const HitTestBehavior behavior;
};

class RenderListener final : public RenderPointerBox {
 public:
  RenderListener(Listener::Callbacks c, HitTestBehavior b) : RenderPointerBox(b), callbacks_(std::move(c)) {}
  // Marks neither layout nor paint: the callbacks affect no size and no pixel.
  void setCallbacks(Listener::Callbacks c) { callbacks_ = std::move(c); }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;

 private:
  Listener::Callbacks callbacks_;
};

class MouseRegion final : public SingleChildRenderWidget {
 public:
  struct Callbacks {
    std::function<void(const PointerEvent&)> onEnter, onExit, onHover;
  };
  MouseRegion(Callbacks callbacks, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), callbacks(std::move(callbacks)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const Callbacks callbacks;
};

class RenderMouseRegion final : public RenderPointerBox {
 public:
  // The hit test behavior is fixed to opaque here, while a Listener takes it from its creator and
  // defaults to deferToChild.
  explicit RenderMouseRegion(MouseRegion::Callbacks c)
      : RenderPointerBox(HitTestBehavior::opaque), callbacks_(std::move(c)) {}
  void setCallbacks(MouseRegion::Callbacks c) { callbacks_ = std::move(c); }
  // The reference points into the box: it shows the new functions after setCallbacks and dangles
  // once the box is destroyed.
  const MouseRegion::Callbacks& callbacks() const { return callbacks_; }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;

 private:
  MouseRegion::Callbacks callbacks_;
};

}  // namespace kit::ui
