// Tooltip: semantics label, and the message shown below the child while hovered (after a short wait, until
// the pointer leaves or presses) or for a while after a long press.
#include "kit/ui/material/tooltip.h"

#include "kit/async/timer.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/pointer_listener.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

namespace {

class TooltipState final : public State<Tooltip> {
  void dispose() override {
    hide_.cancel();
    wait_.cancel();
  }
  void show(bool forAWhile) {
    hide_.cancel();
    if (forAWhile) hide_ = Timer::oneShot(widget().showDuration, [this] { setShown(false); });
    setShown(true);
  }
  void setShown(bool shown) {
    if (shown != shown_) setState([&] { shown_ = shown; });
  }
  WidgetPtr build(BuildContext& context) override {
    MouseRegion::Callbacks cb;
    cb.onEnter = [this](const PointerEvent&) {
      if (pressed_) return;
      auto wait = Theme::of(this->context()).tooltipTheme.waitDuration;
      if (wait.count() <= 0) {
        show(false);
      } else {
        wait_ = Timer::oneShot(wait, [this] { show(false); });
      }
    };
    cb.onExit = [this](const PointerEvent&) {
      pressed_ = false;
      wait_.cancel();
      hide_.cancel();
      setShown(false);
    };
    // A press hides the message, which stays away until the pointer has left.
    Listener::Callbacks down;
    down.onPointerDown = [this](const PointerEvent&) {
      pressed_ = true;
      wait_.cancel();
      hide_.cancel();
      setShown(false);
    };
    GestureDetector::Callbacks press;
    press.onLongPress = [this](Offset) { show(true); };
    WidgetPtr child = make<Semantics>(SemanticsProperties{.label = widget().message}, widget().child);
    child = make<GestureDetector>(std::move(press), child, HitTestBehavior::translucent);
    child = make<Listener>(std::move(down), child, HitTestBehavior::translucent);
    child = make<MouseRegion>(std::move(cb), child);
    // The child keeps its place (and state) whether or not the bubble shows.
    if (!shown_) return make<Stack>(WidgetList{child});
    const ThemeData& t = Theme::of(context);
    TextStyle style = t.textTheme.bodySmall;
    style.color = t.colorScheme.onInverseSurface;
    WidgetPtr bubble = make<Container>(
        ContainerOptions{.padding = EdgeInsets::symmetric(8, 4),
                         .decoration = BoxDecoration{.color = t.colorScheme.inverseSurface,
                                                     .borderRadius = BorderRadius::circular(4)}},
        make<Text>(widget().message, TextOptions{.style = style, .maxLines = 1}));
    return make<Stack>(WidgetList{child, make<Positioned>(StackPlacement{.left = 0, .bottom = -28}, bubble)});
  }
  bool shown_ = false;
  bool pressed_ = false;
  Timer hide_, wait_;
};

}  // namespace

std::unique_ptr<StateBase> Tooltip::createState() const {
  return std::make_unique<TooltipState>();
}

}  // namespace kit::ui::material
