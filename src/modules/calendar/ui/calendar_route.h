// The route "/calendar": the calendar page with the header action the product binds into
// calendarHeaderActionProvider (the shortcut to the organization extensions page); none by default.
//
//   calendarHeaderActionProvider.overrideWithValue(CalendarHeaderActionBuilder([] { return shortcut(); }))
//   .page = [](const WorkspaceRouteArguments&) { return make<talvaris::calendar::CalendarRoute>(); }
#pragma once

#include <functional>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"

namespace talvaris::calendar {

using CalendarHeaderActionBuilder = std::function<kit::ui::WidgetPtr()>;
extern const kit::Provider<CalendarHeaderActionBuilder> calendarHeaderActionProvider;

class CalendarRoute final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::calendar
