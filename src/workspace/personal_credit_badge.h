// PersonalCreditBadge: the personal tool-credit balance in the shell's header, refreshed every 60 seconds
// while it is shown, the application is in the foreground and its subtree animates, at once when the
// application returns to the foreground, and on a tap.
//
//   make<talvaris::PersonalCreditBadge>(kit::ui::Color{0xFFFFFFFF});
#pragma once
#include <optional>

#include "kit/paint/color.h"
#include "kit/ui/consumer.h"

namespace talvaris {

class PersonalCreditBadge final : public kit::ui::ConsumerStatefulWidget {
 public:
  static constexpr int pollingSeconds = 60;
  explicit PersonalCreditBadge(std::optional<kit::ui::Color> foreground = std::nullopt)
      : foreground(foreground) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<kit::ui::Color> foreground;  // none: the theme's on-surface colour
};

}  // namespace talvaris
