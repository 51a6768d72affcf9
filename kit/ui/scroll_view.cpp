// Scroll controllers, viewports and SingleChildScrollView.
#include "kit/ui/scroll_view.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kit/paint/canvas.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/pointer_event.h"
#include "kit/ui/state.h"

namespace kit::ui {

// Before the first layout only the lower bound applies, so an early target is held as it is until
// applyMetrics clamps it: 500 set in advance becomes 200 if the content turns out to be 800 long
// in a viewport of 600.
void ScrollController::jumpTo(double offset) {
  double v = std::max(0.0, offset);
  if (hasMetrics_) v = std::min(v, maxExtent_);
  // Pushing on against either end changes nothing, so the listeners stay quiet and no layout is
  // requested.
  if (v == offset_) return;
  offset_ = v;
  notify();
}

ScrollController::ListenerId ScrollController::addListener(std::function<void()> l) {
  // Both listener maps draw from one counter that starts at 1, so an id belongs to a single map
  // and 0 is not handed out from the start.
  ListenerId id = next_++;
  listeners_.emplace(id, std::move(l));
  return id;
}

void ScrollController::removeListener(ListenerId id) {
  listeners_.erase(id);
}

ScrollController::ListenerId ScrollController::addMetricsListener(std::function<void()> l) {
  ListenerId id = next_++;
  metricsListeners_.emplace(id, std::move(l));
  return id;
}

void ScrollController::removeMetricsListener(ListenerId id) {
  metricsListeners_.erase(id);
}

void ScrollController::applyMetrics(double content, double viewport) {
  const bool changed = !hasMetrics_ || content != content_ || viewport != viewport_;
  content_ = content;
  viewport_ = viewport;
  // Content of 1000 in a viewport of 400 scrolls up to 600. Content shorter than the viewport
  // gives 0, which also keeps the upper bound of the clamp below from falling under its lower one.
  maxExtent_ = std::max(0.0, content - viewport);
  hasMetrics_ = true;
  offset_ = std::clamp(offset_, 0.0, maxExtent_);
  if (!changed) return;
  // The ids are copied first because a listener may change the map while it runs. The lookup then
  // skips a listener that an earlier one removed, and one added meanwhile waits for the next
  // change.
  std::vector<ListenerId> ids;
  for (const auto& [id, l] : metricsListeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = metricsListeners_.find(id);
    if (it != metricsListeners_.end()) it->second();
  }
}

// Walks a copy of the ids, as applyMetrics does, so listeners can be added or removed during the
// pass.
void ScrollController::notify() {
  std::vector<ListenerId> ids;
  for (const auto& [id, l] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = listeners_.find(id);
    if (it != listeners_.end()) it->second();
  }
}

RenderViewportBase::RenderViewportBase(Axis axis, std::shared_ptr<ScrollController> c, double cache)
    : axis_(axis), controller_(std::move(c)), cacheExtent_(cache) {
  listen();
}

RenderViewportBase::~RenderViewportBase() {
  // The listener holds a plain `this`, and the shared controller may outlive the box, so the
  // registration must end here.
  controller_->removeListener(listener_);
}

void RenderViewportBase::listen() {
  listener_ = controller_->addListener([this] { markNeedsLayout(); });
}

void RenderViewportBase::setOptions(Axis axis, std::shared_ptr<ScrollController> c, double cache) {
  if (c != controller_) {
    // The id is valid only for the controller that issued it, so the old registration goes before
    // the pointer is replaced.
    controller_->removeListener(listener_);
    controller_ = std::move(c);
    listen();
    markNeedsLayout();
  }
  if (axis != axis_ || cache != cacheExtent_) {
    axis_ = axis;
    cacheExtent_ = cache;
    markNeedsLayout();
  }
}

// Call after setSize, because mainExtent reads the box's size. The offset is copied back since
// applyMetrics may have clamped it.
void RenderViewportBase::applyContent(double content) {
  controller_->applyMetrics(content, mainExtent());
  offset_ = controller_->offset();
}

// Scrolling shifts the transform and leaves the child's own offset alone: a child at 100 with a
// scroll offset of 30 appears at 70.
Affine RenderViewportBase::childTransform(const RenderBox& child) const {
  Offset o = child.offset();
  return axis_ == Axis::vertical ? Affine::translation(o.dx, o.dy - offset_)
                                 : Affine::translation(o.dx - offset_, o.dy);
}

std::optional<Rect> RenderViewportBase::visibleChildRegion() const {
  return Rect::fromOffsetSize({}, size()).inflate(cacheExtent_);
}

void RenderViewportBase::paint(Canvas& canvas, Offset offset) const {
  canvas.save();
  canvas.clipRect(Rect::fromOffsetSize(offset, size()));
  paintChildren(canvas, offset);
  canvas.restore();
}

void RenderViewportBase::handleEvent(const PointerEvent& e, const HitTestEntry&) {
  if (e.kind != PointerEventKind::scroll) return;
  double d = axis_ == Axis::vertical ? e.scrollDelta.dy : e.scrollDelta.dx;
  // jumpTo does the clamping, and a real move reaches this box again through its listener, which
  // marks it for layout.
  if (d != 0) controller_->jumpTo(controller_->offset() + d);
}

namespace {

class RenderScrollViewport final : public RenderViewportBase {
 public:
  using RenderViewportBase::RenderViewportBase;

 protected:
  void performLayout() override {
    const BoxConstraints& c = constraints();
    RenderBox* ch = child();
    if (!ch) {
      setSize(c.smallest());
      // Zero content brings the largest offset, and so the current one, to 0.
      applyContent(0);
      return;
    }
    bool vertical = axis() == Axis::vertical;
    // The child is unbounded along the scroll axis so that it can take its full length; across it,
    // the viewport's own limits apply.
    ch->layout(vertical ? BoxConstraints{c.minWidth, c.maxWidth, 0, kInfinity}
                        : BoxConstraints{0, kInfinity, c.minHeight, c.maxHeight});
    ch->setOffset({});
    setSize(c.constrain(ch->size()));
    applyContent(vertical ? ch->size().height : ch->size().width);
  }
};

class ScrollViewState final : public State<SingleChildScrollView> {
  std::shared_ptr<ScrollController> own_;
  std::string storedUnder_;
  std::shared_ptr<ScrollController> controller() {
    if (widget().options.controller) return widget().options.controller;
    const std::string& key = widget().options.storageKey;
    // Runs on the first build and when the key changes. An unkeyed view matches its empty key from
    // then on and keeps its controller.
    if (!own_ || storedUnder_ != key) {
      std::map<std::string, double>& offsets = context().owner().scrollOffsets();
      const auto stored = key.empty() ? offsets.end() : offsets.find(key);
      own_ = std::make_shared<ScrollController>(stored == offsets.end() ? 0.0 : stored->second);
      storedUnder_ = key;
      if (!key.empty()) {
        // A plain pointer, because a shared one stored in the controller's own listener would keep
        // the controller alive forever.
        ScrollController* kept = own_.get();
        // Only jumpTo triggers this. A clamp in applyMetrics does not notify, so the stored offset
        // survives content that shrinks.
        own_->addListener([&offsets, kept, key] { offsets[key] = kept->offset(); });
        // Content that shrank for a moment (a section reloading) clamps the offset; once it has grown
        // back, the view returns to the kept place.
        FrameScheduler* scheduler = context().owner().frameScheduler();
        std::weak_ptr<ScrollController> weak = own_;
        own_->addMetricsListener([&offsets, kept, key, scheduler, weak] {
          const auto wanted = offsets.find(key);
          // Goes on only if the view is short of the stored place and has room to move. With 500
          // stored and the view clamped to 100, growth to a maximum of 800 passes; a maximum still
          // at 100 does not.
          if (!scheduler || wanted == offsets.end() || kept->offset() >= wanted->second ||
              kept->maxScrollExtent() <= kept->offset())
            return;
          // This listener runs inside a layout, so the jump waits until the frame is over. By then
          // the view may be gone, hence the weak pointer.
          scheduler->addPostFrameCallback([&offsets, key, weak](Duration) {
            const std::shared_ptr<ScrollController> controller = weak.lock();
            const auto again = offsets.find(key);
            if (!controller || again == offsets.end()) return;
            const double target = again->second;
            controller->jumpTo(target);
            // With 500 wanted and a maximum of 300, jumpTo stops at 300 and the listener above
            // stores 300, so 500 is written back.
            offsets[key] = target;  // a clamped return keeps the place for the next growth
          });
        });
      }
    }
    return own_;
  }
  WidgetPtr build(BuildContext&) override {
    ScrollOptions o = widget().options;
    // Resolved once so that the drag handler and the viewport work on the same controller.
    o.controller = controller();
    return scrollGestures(o.axis, o.controller, make<ScrollViewport>(widget().child, o));
  }
};

}  // namespace

WidgetPtr scrollGestures(Axis axis, std::shared_ptr<ScrollController> controller, WidgetPtr viewport) {
  GestureDetector::Callbacks cb;
  auto update = [axis, controller](const DragUpdateDetails& d) {
    double delta = axis == Axis::vertical ? d.delta.dy : d.delta.dx;
    // Subtracted so that the content follows the pointer: a drag of 10 downwards lowers the offset
    // by 10. Wheel deltas are added instead.
    controller->jumpTo(controller->offset() - delta);
  };
  if (axis == Axis::vertical) {
    cb.onVerticalDragUpdate = update;
  } else {
    cb.onHorizontalDragUpdate = update;
  }
  return make<GestureDetector>(cb, std::move(viewport));
}

std::unique_ptr<RenderBox> ScrollViewport::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderScrollViewport>(
      options.axis, options.controller ? options.controller : std::make_shared<ScrollController>(),
      options.cacheExtent);
}

void ScrollViewport::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& v = static_cast<RenderViewportBase&>(box);
  // Without a controller in the options the box keeps the one it has; a new one would send the
  // view back to 0.
  v.setOptions(options.axis, options.controller ? options.controller : v.controllerPtr(),
               options.cacheExtent);
}

std::unique_ptr<StateBase> SingleChildScrollView::createState() const {
  return std::make_unique<ScrollViewState>();
}

}  // namespace kit::ui
