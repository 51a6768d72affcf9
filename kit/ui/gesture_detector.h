// GestureDetector: taps, double taps, long presses, drags and scales on its child, with positions local to
// the detector.
//
//   GestureDetector::Callbacks cb;
//   cb.onTap = [this] { open(); };
//   cb.onPanUpdate = [this](const DragUpdateDetails& d) { move(d.delta); };
//   make<GestureDetector>(cb, child)
#pragma once

#include <memory>

#include "kit/ui/gestures.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

// Whether a box counts as hit where its children are not.
enum class HitTestBehavior { deferToChild, opaque, translucent };

// A proxy box with a hit test behaviour; the base of pointer-handling boxes.
class RenderPointerBox : public RenderProxyBox {
 public:
  explicit RenderPointerBox(HitTestBehavior b) : behavior_(b) {}
  void setBehavior(HitTestBehavior b) { behavior_ = b; }
  bool hitTest(HitTestResult& result, Offset position) override;
  bool hitTestSelf(Offset) const override { return behavior_ == HitTestBehavior::opaque; }

 private:
  HitTestBehavior behavior_;
};

class GestureDetector final : public SingleChildRenderWidget {
 public:
  struct Callbacks {
    std::function<void(Offset local)> onTapDown;
    std::function<void(Offset local)> onTapUp;
    std::function<void()> onTap;
    std::function<void()> onTapCancel;
    std::function<void(Offset local)> onLongPress;
    std::function<void(const DragStartDetails&)> onPanStart, onHorizontalDragStart, onVerticalDragStart;
    std::function<void(const DragUpdateDetails&)> onPanUpdate, onHorizontalDragUpdate, onVerticalDragUpdate;
    std::function<void(const DragEndDetails&)> onPanEnd, onHorizontalDragEnd, onVerticalDragEnd;
    // With a double tap, a single tap is reported once the double-tap time ran out.
    std::function<void(Offset local)> onDoubleTapDown;
    std::function<void()> onDoubleTap;
    std::function<void(const ScaleStartDetails&)> onScaleStart;
    std::function<void(const ScaleUpdateDetails&)> onScaleUpdate;
    std::function<void(const ScaleEndDetails&)> onScaleEnd;
  };
  GestureDetector(Callbacks callbacks, WidgetPtr child,
                  HitTestBehavior behavior = HitTestBehavior::deferToChild)
      : SingleChildRenderWidget(std::move(child)), callbacks(std::move(callbacks)), behavior(behavior) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const Callbacks callbacks;
  const HitTestBehavior behavior;
};

class RenderGestureDetector final : public RenderPointerBox {
 public:
  RenderGestureDetector(GestureDetector::Callbacks c, HitTestBehavior b);
  ~RenderGestureDetector() override;
  void setCallbacks(GestureDetector::Callbacks c);
  const GestureDetector::Callbacks& callbacks() const { return callbacks_; }
  bool hasTap() const { return callbacks_.onTap || callbacks_.onTapDown || callbacks_.onTapUp; }
  void handleEvent(const PointerEvent& event, const HitTestEntry& entry) override;

 private:
  void ensureRecognizers();
  GestureDetector::Callbacks callbacks_;
  std::vector<std::unique_ptr<GestureRecognizer>> recognizers_;
};

}  // namespace kit::ui
