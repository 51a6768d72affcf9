// Snack bars: brief messages at the bottom of the screen, shown one at a time through the messenger's
// queue; each closes after its duration, by its action, or (persistent) only when dismissed.
//
//   ScaffoldMessenger::of(context).showSnackBar({.content = "Zapisano",
//                                                .action = SnackBarAction{"Cofnij", [this] { undo(); }}});
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "kit/async/completer.h"
#include "kit/async/timer.h"
#include "kit/ui/state.h"

namespace kit::ui::material {

enum class SnackBarClosedReason { timeout, action, dismiss, hide, remove };

struct SnackBarAction {
  std::string label;
  std::function<void()> onPressed;
};

struct SnackBar {
  std::string content{};
  WidgetPtr contentWidget{};  // used instead of `content` when set
  std::optional<SnackBarAction> action{};
  // Unset: persistent, shown until dismissed or hidden.
  std::optional<std::chrono::microseconds> duration = std::chrono::seconds(4);
  bool showCloseIcon = false;
  std::string semanticsIdentifier{};
};

class ScaffoldMessenger final : public StatefulWidget {
 public:
  explicit ScaffoldMessenger(WidgetPtr child) : child(std::move(child)) {}
  std::unique_ptr<StateBase> createState() const override;
  static class ScaffoldMessengerState& of(BuildContext& context);
  const WidgetPtr child;
};

class ScaffoldMessengerState final : public State<ScaffoldMessenger> {
 public:
  // Queues `bar`; the future completes when it closes (a removed queued bar completes with remove).
  Future<SnackBarClosedReason> showSnackBar(SnackBar bar);
  // Closes the shown bar (the next one in the queue follows).
  void hideCurrentSnackBar(SnackBarClosedReason reason = SnackBarClosedReason::hide);
  void removeCurrentSnackBar() { hideCurrentSnackBar(SnackBarClosedReason::remove); }
  // Closes the shown bar and drops the queue.
  void clearSnackBars();
  std::size_t queueLength() const { return queue_.size(); }
  const SnackBar* current() const { return queue_.empty() ? nullptr : &queue_.front().bar; }

 private:
  struct Entry {
    SnackBar bar;
    Completer<SnackBarClosedReason> done;
  };
  WidgetPtr build(BuildContext& context) override;
  void dispose() override;
  void startCurrent();
  WidgetPtr buildBar(BuildContext& context, const SnackBar& bar);
  std::deque<Entry> queue_;
  Timer timer_;
};

}  // namespace kit::ui::material
