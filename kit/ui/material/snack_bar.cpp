// The snack bar messenger: queue, timers and the bar's look.
#include "kit/ui/material/snack_bar.h"

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

// Shows queued bars one at a time over the messenger's child. The front of queue_ is the bar on
// screen, and timer_ belongs to it alone. showSnackBar() appends, and hideCurrentSnackBar() pops
// the front, completes its future and starts the next. Timeout, action and close button all end
// there, each with its own reason, while clearSnackBars() and dispose() empty the whole queue and
// complete its futures themselves.
std::unique_ptr<StateBase> ScaffoldMessenger::createState() const {
  return std::make_unique<ScaffoldMessengerState>();
}

ScaffoldMessengerState& ScaffoldMessenger::of(BuildContext& context) {
  auto* s = context.findAncestorStateOfType<ScaffoldMessengerState>();
  if (!s) throw StateError("ScaffoldMessenger::of was called with a context that has no messenger above it.");
  return *s;
}

Future<SnackBarClosedReason> ScaffoldMessengerState::showSnackBar(SnackBar bar) {
  Entry e{std::move(bar), {}};
  // Taken before the entry is moved into the queue, as `e` is not to be read after that.
  Future<SnackBarClosedReason> f = e.done.future();
  setState([&] { queue_.push_back(std::move(e)); });
  // A size of 1 means the new bar is itself the front. Behind another it waits, and its duration
  // starts to count only when its turn comes.
  if (queue_.size() == 1) startCurrent();
  return f;
}

// Starts the front bar's countdown, dropping any earlier timer so that it can't close the wrong
// bar. A bar without a duration gets no timer and stays until something hides it.
void ScaffoldMessengerState::startCurrent() {
  timer_.cancel();
  if (queue_.empty()) return;
  if (const auto& d = queue_.front().bar.duration) {
    timer_ = Timer::oneShot(*d, [this] { hideCurrentSnackBar(SnackBarClosedReason::timeout); });
  }
}

void ScaffoldMessengerState::hideCurrentSnackBar(SnackBarClosedReason reason) {
  if (queue_.empty()) return;
  timer_.cancel();
  // Copied out because pop_front() destroys the entry. The future completes after the pop, so code
  // that runs on completion finds the bar already gone from the queue.
  Completer<SnackBarClosedReason> done = queue_.front().done;
  setState([&] { queue_.pop_front(); });
  done.complete(reason);
  startCurrent();
}

void ScaffoldMessengerState::clearSnackBars() {
  timer_.cancel();
  // Moved out so that the queue is already empty while the futures complete. With three bars
  // queued, the shown one reports hide and the other two remove.
  std::deque<Entry> all = std::move(queue_);
  queue_.clear();
  setState();
  bool first = true;
  for (Entry& e : all) {
    e.done.complete(first ? SnackBarClosedReason::hide : SnackBarClosedReason::remove);
    first = false;
  }
}

void ScaffoldMessengerState::dispose() {
  timer_.cancel();
  for (Entry& e : queue_) e.done.complete(SnackBarClosedReason::remove);
  queue_.clear();
}

WidgetPtr ScaffoldMessengerState::buildBar(BuildContext& context, const SnackBar& bar) {
  const ThemeData& t = Theme::of(context);
  TextStyle text = t.textTheme.bodyMedium;
  text.color = t.snackBarTheme.contentColor.value_or(t.colorScheme.onInverseSurface);
  // The themed text style applies to `content` alone; a contentWidget is placed as it is.
  WidgetList row{make<Expanded>(bar.contentWidget ? bar.contentWidget
                                                  : make<Text>(bar.content, TextOptions{.style = text}))};
  if (bar.action) {
    ButtonStyle style = t.textButtonTheme;
    style.foregroundColor = t.snackBarTheme.actionColor.value_or(t.colorScheme.inversePrimary);
    SnackBarAction action = *bar.action;
    row.push_back(make<TextButton>(action.label, ButtonOptions{.onPressed =
                                                                   [this, action] {
                                                                     // The handler runs before the bar is hidden, so a
                                                                     // bar it shows joins the queue behind this one and
                                                                     // appears when this one closes.
                                                                     if (action.onPressed) action.onPressed();
                                                                     hideCurrentSnackBar(
                                                                         SnackBarClosedReason::action);
                                                                   },
                                                               .style = style}));
  }
  if (bar.showCloseIcon) {
    row.push_back(make<IconButton>(
        "close",
        IconButtonOptions{.onPressed = [this] { hideCurrentSnackBar(SnackBarClosedReason::dismiss); },
                          .tooltip = "Close",
                          .color = text.color}));
  }
  WidgetPtr body = make<Container>(
      ContainerOptions{
          .padding = EdgeInsets::only(16, 4, 8, 4),
          .decoration =
              BoxDecoration{.color = t.snackBarTheme.backgroundColor.value_or(t.colorScheme.inverseSurface),
                            .borderRadius = BorderRadius::circular(4),
                            .boxShadow = elevationShadows(t, t.snackBarTheme.elevation)},
          .constraints = BoxConstraints{.minHeight = 48}},
      make<Row>(std::move(row)));
  return make<Semantics>(SemanticsProperties{.identifier = bar.semanticsIdentifier, .liveRegion = true},
                         body);
}

WidgetPtr ScaffoldMessengerState::build(BuildContext& context) {
  WidgetList layers{widget().child};
  if (!queue_.empty()) {
    layers.push_back(make<Positioned>(StackPlacement{.left = 16, .right = 16, .bottom = 16},
                                      buildBar(context, queue_.front().bar)));
  }
  return make<Stack>(std::move(layers), Alignment::topLeft(), StackFit::expand);
}

}  // namespace kit::ui::material
