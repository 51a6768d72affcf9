// TickerMode: whether animations in a subtree may run. Hidden parts of the screen (routes under an opaque
// page, tab pages not shown) turn it off, so a spinner there costs no frames; a nested TickerMode can only
// keep it off.
//
//   make<TickerMode>(!hidden, page)
//   if (TickerMode::of(context)) startAnimation();     // the caller rebuilds when it changes
#pragma once

#include "kit/ui/widget.h"

namespace kit::ui {

class TickerMode final : public StatelessWidget {
 public:
  TickerMode(bool enabled, WidgetPtr child) : enabled(enabled), child(std::move(child)) {}
  WidgetPtr build(BuildContext& context) const override;
  // False when this or an enclosing TickerMode is off; true without one.
  static bool of(BuildContext& context);
  const bool enabled;
  const WidgetPtr child;
};

}  // namespace kit::ui
