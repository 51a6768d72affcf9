// Animated scrolling, ensureVisible, the scrollbar, AnimatedOpacity and SelectableText.
#include "kit/ui/material/scrolling.h"

#include <algorithm>
#include <map>

#include "kit/async/completer.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/element.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/material/implicit_animation_ticker.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/visibility.h"

namespace kit::ui::material {

namespace {

// The running animation of each controller, so that a newer one takes over.
std::map<const ScrollController*, std::uint64_t>& generations() {
  // One map for all controllers, keyed by address and holding the number of the latest animation.
  // Numbers start at 1, and looking up an absent key yields 0, so a callback finds no match once
  // its entry is erased.
  static std::map<const ScrollController*, std::uint64_t> g;
  return g;
}

void step(FrameScheduler& s, std::weak_ptr<ScrollController> weak, std::uint64_t gen, double from, double to,
          std::chrono::microseconds duration, std::optional<Duration> start, Completer<void> done) {
  // Each call schedules one frame, and the callback schedules the next until the end is reached.
  // The controller is held weakly, so an animation does not keep it alive.
  s.scheduleFrameCallback(
      "animateScrollTo", [&s, weak, gen, from, to, duration, start, done](Duration now) mutable {
        auto c = weak.lock();
        // The controller is gone or a newer animation has taken over. The future is completed here
        // too, so whoever waits for it is not left hanging.
        if (!c || generations()[c.get()] != gen) {
          done.complete();
          return;
        }
        // The first frame's own time is the start, so a delay between the call and that frame does
        // not eat into the duration.
        Duration begin = start.value_or(now);
        double t = std::clamp(
            static_cast<double>((now - begin).count()) / static_cast<double>(duration.count()), 0.0, 1.0);
        // The first frame would have t = 0 and not move, so it counts as one frame at 60 Hz: for
        // 300 ms, t is 16667 / 300000, about 0.056, and a scroll from 0 to 1000 moves to about 6.
        // The min keeps a duration shorter than a frame from overshooting.
        if (t == 0) t = std::min(1.0, 16'667.0 / static_cast<double>(duration.count()));
        // Speeds up to the middle and slows down after it: t = 0.25 gives 0.125, 0.5 gives 0.5
        // from either half, 0.75 gives 0.875, and 1 gives exactly 1, so the last frame arrives at
        // the target.
        double eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        c->jumpTo(from + (to - from) * eased);
        if (t >= 1) {
          generations().erase(c.get());
          done.complete();
        } else {
          // Passes on the begin time, not the empty start, so that all later frames measure from
          // the same moment.
          step(s, weak, gen, from, to, duration, begin, done);
        }
      });
}

}  // namespace

Future<void> animateScrollTo(BuildContext& context, std::shared_ptr<ScrollController> controller,
                             double offset, std::chrono::microseconds duration) {
  // Raising the number retires a running animation: its next callback sees the mismatch, completes
  // its future and scrolls no further.
  std::uint64_t gen = ++generations()[controller.get()];
  // Jumping at once also keeps a zero duration out of step(), which divides by it.
  if (duration.count() <= 0) {
    controller->jumpTo(offset);
    generations().erase(controller.get());
    return Future<void>::ready();
  }
  Completer<void> done;
  // The starting offset is read now, not on the first frame, and stays fixed for the whole
  // animation.
  step(frameSchedulerOf(context), controller, gen, controller->offset(), offset, duration, std::nullopt,
       done);
  return done.future();
}

bool ensureVisible(BuildContext& context, double alignment) {
  RenderBox* box = context.findRenderBox();
  // A box has no size before its first layout, so there is no place to scroll to yet.
  if (!box || !box->hasSize()) return false;
  // Where the target will be once the inner views have scrolled, in surface coordinates.
  Rect target = box->globalRect();
  bool any = false;
  // Goes from the inner views to the outer ones, since each inner scroll changes where the target
  // stands for the views around it.
  for (RenderBox* p = box->parent(); p; p = p->parent()) {
    auto* viewport = dynamic_cast<RenderViewportBase*>(p);
    if (!viewport) continue;
    any = true;
    bool vertical = viewport->axis() == Axis::vertical;
    Rect view = viewport->globalRect();
    // The boxes stand where the last layout put them (at the laid-out offset); the controller may have
    // moved on since (a jump not yet laid out), and the scroll starts from there.
    double laidOut = viewport->scrollOffset();
    double current = viewport->controller().offset();
    // The target's place along the content: its distance from the view's edge plus the offset it
    // was laid out at. A row 200 below the edge of a view laid out at 100 starts at 300.
    double start = (vertical ? target.top - view.top : target.left - view.left) + laidOut;
    double extent = vertical ? target.height() : target.width();
    double length = vertical ? view.height() : view.width();
    double wanted = current;
    // A positive alignment places the target even if it is already visible: 1 puts it at the end,
    // 0.5 in the middle. For a row of 50 at 2000 in a view of 300, 0.5 gives 2000 - 250 * 0.5 =
    // 1875.
    if (alignment > 0) {
      wanted = start - (length - extent) * alignment;
    } else if (start < current) {
      wanted = start;
    } else if (start + extent > current + length) {
      wanted = start + extent - length;
    }
    viewport->controller().jumpTo(wanted);
    // Reads the offset back, because the controller may not have gone as far as asked. The
    // difference is taken from the laid-out offset, as the boxes do not move until the next
    // layout.
    double moved = viewport->controller().offset() - laidOut;
    target = target.shift(vertical ? Offset{0, -moved} : Offset{-moved, 0});
  }
  return any;
}

namespace {

// Keeps two subscriptions on the controller: an offset change rebuilds at once, a change of
// metrics only after the frame, because it arrives during layout.
class ScrollbarState final : public State<Scrollbar> {
  void initState() override { listen(); }
  void didUpdateWidget(const Scrollbar& old) override {
    if (old.controller != widget().controller) {
      // Both ids belong to the old controller and must be used before listen() overwrites them.
      old.controller->removeListener(id_);
      old.controller->removeMetricsListener(metricsId_);
      listen();
    }
  }
  void dispose() override {
    widget().controller->removeListener(id_);
    widget().controller->removeMetricsListener(metricsId_);
  }
  void listen() {
    id_ = widget().controller->addListener([this] { setState(); });
    // Metrics arrive with the viewport's layout (the first one, and every one after the content or the view
    // changed size): the thumb follows them after that frame.
    metricsId_ = widget().controller->addMetricsListener([this] { rebuildAfterFrame(); });
    rebuildAfterFrame();
  }
  void rebuildAfterFrame() {
    // Several metrics changes within one frame lead to a single rebuild.
    if (rebuildPending_) return;
    rebuildPending_ = true;
    frameSchedulerOf(context()).addPostFrameCallback(
        [self = std::weak_ptr<StateBase>(retain()), this](Duration) {
          // The state may be destroyed before the frame ends, so no member is touched until the
          // weak reference has been checked.
          if (!self.lock()) return;
          rebuildPending_ = false;
          if (mounted()) setState();
        });
  }
  WidgetPtr build(BuildContext& context) override {
    ScrollController& c = *widget().controller;
    WidgetList layers{widget().child};
    const ScrollbarOptions& o = widget().options;
    bool vertical = o.axis == Axis::vertical;
    double content = c.contentExtent(), view = c.viewportExtent();
    // The half pixel of tolerance keeps rounding in the layout from producing a thumb over content
    // that fits.
    bool scrolls = c.hasMetrics() && content > view + 0.5;
    if (scrolls) {
      double trackLength = view;
      // The thumb's share of the track is the view's share of the content: 300 of 3000 gives 30.
      // For 6000 it would be 15, and the minimum of 24 keeps it large enough to grab.
      double thumb = std::max(24.0, trackLength * view / content);
      // At least 1, so the division below is defined when there is nothing to scroll.
      double maxOffset = std::max(1.0, c.maxScrollExtent());
      // Maps the offset to the track left free by the thumb: with a thumb of 30 in 300, an offset
      // of 1350 out of 2700 puts it at 135, and the largest offset at 270.
      double along = (trackLength - thumb) * c.offset() / maxOffset;
      BoxDecoration d;
      d.color = Theme::of(context).colorScheme.onSurface.withAlpha(0x66);
      d.borderRadius = BorderRadius::circular(o.thickness / 2);
      WidgetPtr bar = make<DecoratedBox>(d, SizedBox::expand());
      if (o.interactive) {
        GestureDetector::Callbacks cb;
        auto controller = widget().controller;
        auto move = [controller, trackLength, thumb](double pixels) {
          // The inverse of the mapping above: 2700 of scroll over 270 of free track moves the
          // content 10 for each pixel dragged. The scroll extent is read at each drag update, the
          // track and thumb are those of the build.
          double perPixel = controller->maxScrollExtent() / std::max(1.0, trackLength - thumb);
          controller->jumpTo(controller->offset() + pixels * perPixel);
        };
        if (vertical) {
          cb.onVerticalDragUpdate = [move](const DragUpdateDetails& e) { move(e.delta.dy); };
        } else {
          cb.onHorizontalDragUpdate = [move](const DragUpdateDetails& e) { move(e.delta.dx); };
        }
        bar = make<GestureDetector>(std::move(cb), bar, HitTestBehavior::opaque);
      }
      StackPlacement at =
          vertical ? StackPlacement{.top = along, .right = 2, .width = o.thickness, .height = thumb}
                   : StackPlacement{.left = along, .bottom = 2, .width = thumb, .height = o.thickness};
      layers.push_back(
          make<Positioned>(at, keyed<Semantics>(Key("scrollbar-thumb"),
                                                SemanticsProperties{.identifier = "scrollbar-thumb"}, bar)));
    }
    // A horizontal bar sits in whatever height its view takes (a table in a column has no height limit).
    return make<Stack>(std::move(layers), Alignment::topLeft(),
                       vertical ? StackFit::expand : StackFit::passthrough);
  }
  ScrollController::ListenerId id_ = 0;
  ScrollController::ListenerId metricsId_ = 0;
  bool rebuildPending_ = false;
};

class RevealOnShowState final : public State<RevealOnShow> {
  void initState() override {
    // Any token but 0 reveals on first show, including the default of -1. A field that starts with
    // 0 stays where it is.
    if (widget().token != 0) reveal();
  }
  void didUpdateWidget(const RevealOnShow& old) override {
    // Going from 0 to 1 or from 1 to 2 reveals; going back to 0, or a rebuild with the same token,
    // does not.
    if (widget().token > 0 && widget().token != old.token) reveal();
  }
  void reveal() {
    BuildContext* shown = &context();
    // Waits for the end of the frame, as ensureVisible needs a box that has been laid out. The
    // context pointer is valid only while this state lives, which the weak token tells.
    frameSchedulerOf(context()).addPostFrameCallback([shown, alive = std::weak_ptr<void>(alive_)](Duration) {
      if (!alive.expired()) ensureVisible(*shown);
    });
  }
  WidgetPtr build(BuildContext&) override { return widget().child; }
  // Owned by this state alone, so weak references to it expire when the state is destroyed.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class AnimatedOpacityState final : public State<AnimatedOpacity> {
  // The first value is shown as it is; only later changes fade.
  void initState() override { shown_ = widget().opacity; }
  void didUpdateWidget(const AnimatedOpacity& old) override {
    if (old.opacity == widget().opacity) return;
    if (widget().duration.count() <= 0) {
      // A fade still running would overwrite the new value on its next tick.
      ticker_.stop();
      shown_ = widget().opacity;
      return;
    }
    // Starts from the opacity on screen, not the old target, so a change in mid-fade does not
    // jump: turned back to 1 at 0.4, it goes on as 0.4 + 0.6 * t.
    const double from = shown_;
    ticker_.start(frameSchedulerOf(context()), "AnimatedOpacity", widget().duration, [this, from](double t) {
      setState([&] { shown_ = from + (widget().opacity - from) * t; });
    });
  }
  // The tick callback captures this state, so it must stop before the state goes away.
  void dispose() override { ticker_.stop(); }
  WidgetPtr build(BuildContext&) override { return make<Opacity>(shown_, widget().child); }
  double shown_ = 1;
  ImplicitAnimationTicker ticker_;
};

class SelectableTextState final : public State<SelectableText> {
  void initState() override { controller_ = std::make_shared<TextEditingController>(widget().text); }
  void didUpdateWidget(const SelectableText& old) override {
    // The controller lives as long as the state; a rebuild with the same text leaves it untouched.
    if (old.text != widget().text) controller_->setText(widget().text);
  }
  WidgetPtr build(BuildContext& context) override {
    return make<EditableText>(
        controller_,
        EditableTextOptions{.style = widget().style.value_or(Theme::of(context).textTheme.bodyMedium),
                            .readOnly = true,
                            .maxLines = widget().maxLines});
  }
  std::shared_ptr<TextEditingController> controller_;
};

}  // namespace

std::unique_ptr<StateBase> Scrollbar::createState() const {
  return std::make_unique<ScrollbarState>();
}

std::unique_ptr<StateBase> RevealOnShow::createState() const {
  return std::make_unique<RevealOnShowState>();
}

std::unique_ptr<StateBase> AnimatedOpacity::createState() const {
  return std::make_unique<AnimatedOpacityState>();
}

std::unique_ptr<StateBase> SelectableText::createState() const {
  return std::make_unique<SelectableTextState>();
}

}  // namespace kit::ui::material
