// Tooltip: a short message for a control, announced as its label and shown beside it once the mouse has
// rested on it for the theme's `tooltipTheme.waitDuration` (until it leaves or presses), or after a long
// press for `showDuration`.
//
//   make<Tooltip>("Usuń", make<Icon>("delete"))
#pragma once

#include <chrono>
#include <string>

#include "kit/ui/state.h"

namespace kit::ui::material {

inline constexpr std::chrono::milliseconds kTooltipShowDuration{1500};

class Tooltip final : public StatefulWidget {
 public:
  Tooltip(std::string message, WidgetPtr child, std::chrono::milliseconds showDuration = kTooltipShowDuration)
      : message(std::move(message)), child(std::move(child)), showDuration(showDuration) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::string message;
  const WidgetPtr child;
  // How long the message stays after a long press.
  const std::chrono::milliseconds showDuration;
};

}  // namespace kit::ui::material
