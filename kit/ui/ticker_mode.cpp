// TickerMode and the scope that carries its value down.
#include "kit/ui/ticker_mode.h"

#include "kit/ui/inherited_widget.h"

namespace kit::ui {

namespace {

// Carries a flag down the tree that a nested widget can switch off but not back on, by publishing
// the combined value in a new scope at each level.
class TickerModeScope final : public InheritedWidget {
 public:
  TickerModeScope(bool enabled, WidgetPtr child) : InheritedWidget(std::move(child)), enabled(enabled) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const TickerModeScope&>(old).enabled != enabled;
  }
  const bool enabled;
};

}  // namespace

WidgetPtr TickerMode::build(BuildContext& context) const {
  // The lookup finds the scope above, not the one made here: false outside and true inside gives
  // false.
  return make<TickerModeScope>(enabled && of(context), child);
}

bool TickerMode::of(BuildContext& context) {
  const auto* s = context.dependOnInheritedWidgetOfExactType<TickerModeScope>();
  return !s || s->enabled;
}

}  // namespace kit::ui
