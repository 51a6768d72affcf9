// GestureDetector, Listener and MouseRegion boxes.
#include "kit/ui/gesture_detector.h"

#include "kit/ui/hit_test.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/pointer_listener.h"

namespace kit::ui {

// Decides which pointer-handling boxes a position hits and passes the events they receive to user
// callbacks. The widgets create their boxes and later push new callbacks into them. The listener
// and mouse region boxes call the callback for an event directly, while the gesture detector box
// feeds its events to a set of recognisers, which call back through the box. Those recognisers are
// made on the first pointer down and then kept, so a change of callbacks rewires them.
bool RenderPointerBox::hitTest(HitTestResult& result, Offset position) {
  if (isHidden() || !hasSize() || !size().contains(position)) return false;
  // Children are tested first, so their entries go into the result before this box; the box's own
  // answer counts only when no child was hit.
  bool hit = hitTestChildren(result, position) || hitTestSelf(position);
  // Where no child is hit, an opaque box is added and returns true, a translucent one is added but
  // still returns false, and a deferToChild one is not added.
  if (hit || behavior_ == HitTestBehavior::translucent) result.add(*this);
  return hit;
}

std::unique_ptr<RenderBox> GestureDetector::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderGestureDetector>(callbacks, behavior);
}

void GestureDetector::updateRenderBox(BuildContext&, RenderBox& box) const {
  // The cast relies on the box being the one createRenderBox made for this kind of widget.
  auto& b = static_cast<RenderGestureDetector&>(box);
  b.setCallbacks(callbacks);
  b.setBehavior(behavior);
}

RenderGestureDetector::RenderGestureDetector(GestureDetector::Callbacks c, HitTestBehavior b)
    : RenderPointerBox(b), callbacks_(std::move(c)) {}

RenderGestureDetector::~RenderGestureDetector() = default;

// Before the first pointer down there is nothing to rewire, so the callbacks are just stored.
// After it, the handlers are set again, because whether each one is null depends on which
// callbacks are present.
void RenderGestureDetector::setCallbacks(GestureDetector::Callbacks c) {
  callbacks_ = std::move(c);
  if (!recognizers_.empty()) ensureRecognizers();
}

// Creates the recognisers once, then sets their handlers again on each call. Without a pipeline or
// a gesture binding it leaves everything as it was, so a pointer down then finds an empty list.
void RenderGestureDetector::ensureRecognizers() {
  GestureBinding* binding = pipeline() ? pipeline()->gestureBinding() : nullptr;
  if (!binding) return;
  if (recognizers_.empty()) {
    // The order is fixed: the code below picks recognisers by index and casts them without a
    // check. 0 is tap, 1 long press, 2 to 4 the drags, 5 double tap and 6 scale.
    recognizers_.push_back(std::make_unique<TapGestureRecognizer>(binding));
    recognizers_.push_back(std::make_unique<LongPressGestureRecognizer>(binding));
    recognizers_.push_back(std::make_unique<DragGestureRecognizer>(binding, std::nullopt));
    recognizers_.push_back(std::make_unique<DragGestureRecognizer>(binding, Axis::horizontal));
    recognizers_.push_back(std::make_unique<DragGestureRecognizer>(binding, Axis::vertical));
    recognizers_.push_back(std::make_unique<DoubleTapGestureRecognizer>(binding));
    recognizers_.push_back(std::make_unique<ScaleGestureRecognizer>(binding));
  }
  // Callbacks go through `this`, so that a recogniser always calls the current ones.
  auto& tap = static_cast<TapGestureRecognizer&>(*recognizers_[0]);
  // Builds a handler that looks the callback up in callbacks_ when it is called. The check for an
  // empty one is needed because the drag, double tap and scale groups below install handlers for
  // unset members too.
  auto wrap = [this](auto member) {
    return [this, member](auto&&... args) {
      if (auto& f = callbacks_.*member) f(args...);
    };
  };
  tap.callbacks.onTapDown = callbacks_.onTapDown
                                ? std::function<void(Offset)>(wrap(&GestureDetector::Callbacks::onTapDown))
                                : nullptr;
  tap.callbacks.onTapUp =
      callbacks_.onTapUp ? std::function<void(Offset)>(wrap(&GestureDetector::Callbacks::onTapUp)) : nullptr;
  tap.callbacks.onTap =
      callbacks_.onTap ? std::function<void()>(wrap(&GestureDetector::Callbacks::onTap)) : nullptr;
  tap.callbacks.onTapCancel = callbacks_.onTapCancel
                                  ? std::function<void()>(wrap(&GestureDetector::Callbacks::onTapCancel))
                                  : nullptr;
  auto& lp = static_cast<LongPressGestureRecognizer&>(*recognizers_[1]);
  lp.onLongPress = callbacks_.onLongPress
                       ? std::function<void(Offset)>(wrap(&GestureDetector::Callbacks::onLongPress))
                       : nullptr;
  using C = GestureDetector::Callbacks;
  // Pointers to members let one loop wire the three kinds of drag.
  struct DragSet {
    std::function<void(const DragStartDetails&)> C::*start;
    std::function<void(const DragUpdateDetails&)> C::*update;
    std::function<void(const DragEndDetails&)> C::*end;
  };
  // The rows must keep the order of recognisers 2 to 4: free, horizontal, vertical.
  const DragSet sets[] = {{&C::onPanStart, &C::onPanUpdate, &C::onPanEnd},
                          {&C::onHorizontalDragStart, &C::onHorizontalDragUpdate, &C::onHorizontalDragEnd},
                          {&C::onVerticalDragStart, &C::onVerticalDragUpdate, &C::onVerticalDragEnd}};
  for (int i = 0; i < 3; ++i) {
    auto& d = static_cast<DragGestureRecognizer&>(*recognizers_[static_cast<std::size_t>(2 + i)]);
    const DragSet& s = sets[i];
    // One callback is enough to install all three handlers. With only onVerticalDragEnd set, i = 2
    // selects recogniser 4, whose start and update handlers then do nothing when called.
    bool any = callbacks_.*s.start || callbacks_.*s.update || callbacks_.*s.end;
    d.onStart = any ? std::function<void(const DragStartDetails&)>(wrap(s.start)) : nullptr;
    d.onUpdate = any ? std::function<void(const DragUpdateDetails&)>(wrap(s.update)) : nullptr;
    d.onEnd = any ? std::function<void(const DragEndDetails&)>(wrap(s.end)) : nullptr;
  }
  auto& dt = static_cast<DoubleTapGestureRecognizer&>(*recognizers_[5]);
  // Either callback installs both handlers, as with the drags.
  bool doubleTap = callbacks_.onDoubleTap || callbacks_.onDoubleTapDown;
  dt.onDoubleTapDown = doubleTap ? std::function<void(Offset)>(wrap(&C::onDoubleTapDown)) : nullptr;
  dt.onDoubleTap = doubleTap ? std::function<void()>(wrap(&C::onDoubleTap)) : nullptr;
  auto& sc = static_cast<ScaleGestureRecognizer&>(*recognizers_[6]);
  bool scale = callbacks_.onScaleStart || callbacks_.onScaleUpdate || callbacks_.onScaleEnd;
  sc.onStart = scale ? std::function<void(const ScaleStartDetails&)>(wrap(&C::onScaleStart)) : nullptr;
  sc.onUpdate = scale ? std::function<void(const ScaleUpdateDetails&)>(wrap(&C::onScaleUpdate)) : nullptr;
  sc.onEnd = scale ? std::function<void(const ScaleEndDetails&)>(wrap(&C::onScaleEnd)) : nullptr;
}

// A down event registers the pointer with each recogniser, along with the hit entry's transform
// for local positions, and is not passed to their handleEvent. Other events go to all of them, and
// to none if no down came before.
void RenderGestureDetector::handleEvent(const PointerEvent& event, const HitTestEntry& entry) {
  if (event.kind == PointerEventKind::down) {
    ensureRecognizers();
    for (auto& r : recognizers_) r->addPointer(event, entry.globalToLocal);
    return;
  }
  for (auto& r : recognizers_) r->handleEvent(event);
}

// ---- Listener

std::unique_ptr<RenderBox> Listener::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderListener>(callbacks, behavior);
}

void Listener::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderListener&>(box);
  b.setCallbacks(callbacks);
  b.setBehavior(behavior);
}

void RenderListener::handleEvent(const PointerEvent& e, const HitTestEntry&) {
  // Points at the stored callback rather than copying it. It stays null for a kind without a case,
  // and the callback itself may be empty, hence the two checks before the call.
  const std::function<void(const PointerEvent&)>* f = nullptr;
  switch (e.kind) {
    case PointerEventKind::down:
      f = &callbacks_.onPointerDown;
      break;
    case PointerEventKind::move:
      f = &callbacks_.onPointerMove;
      break;
    case PointerEventKind::up:
      f = &callbacks_.onPointerUp;
      break;
    case PointerEventKind::cancel:
      f = &callbacks_.onPointerCancel;
      break;
    case PointerEventKind::hover:
      f = &callbacks_.onPointerHover;
      break;
    case PointerEventKind::scroll:
      f = &callbacks_.onPointerScroll;
      break;
  }
  if (f && *f) (*f)(e);
}

// ---- MouseRegion

std::unique_ptr<RenderBox> MouseRegion::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderMouseRegion>(callbacks);
}

void MouseRegion::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderMouseRegion&>(box).setCallbacks(callbacks);
}

// Only hover events are reported; other kinds that reach this box are ignored.
void RenderMouseRegion::handleEvent(const PointerEvent& e, const HitTestEntry&) {
  if (e.kind == PointerEventKind::hover && callbacks_.onHover) callbacks_.onHover(e);
}

}  // namespace kit::ui
