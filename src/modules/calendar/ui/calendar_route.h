// The route "/calendar": the calendar page with its header's shortcut to the organization extensions
// page, an extension icon button (tooltip "Rozszerzenia") shown while googleCalendarAccessProvider holds,
// which pushes "/extensions" (appPushLocationProvider).
//
//   .page = [](const WorkspaceRouteArguments&) { return make<talvaris::calendar::CalendarRoute>(); }
#pragma once

#include <functional>

#include "kit/ui/consumer.h"

namespace talvaris::calendar {

// The shortcut alone: runs `onPressed`; an empty box of no size without Google Calendar access.
class CalendarExtensionsAction final : public kit::ui::ConsumerWidget {
 public:
  explicit CalendarExtensionsAction(std::function<void()> onPressed) : onPressed(std::move(onPressed)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::function<void()> onPressed;
};

class CalendarRoute final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::calendar
