// AppUpdateNotice: the rest of the screen under a band that offers a newer release, when the release
// check found one; otherwise (loading, failed, nothing newer) only the screen.
//
//   make<talvaris::shared::controls::AppUpdateNotice>(home);
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris::shared::controls {

class AppUpdateNotice final : public kit::ui::ConsumerWidget {
 public:
  explicit AppUpdateNotice(kit::ui::WidgetPtr child) : child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const kit::ui::WidgetPtr child;
};

}  // namespace talvaris::shared::controls
