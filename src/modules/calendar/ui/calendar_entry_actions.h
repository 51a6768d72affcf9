// CalendarEntryActions: the row of actions of one calendar entry, one per bound action builder that has one
// for it (export to outside calendars among them); nothing when none has.
//
//   make<CalendarEntryActions>(window, entry);
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/calendar/logic/calendar_contributions.h"

namespace talvaris::calendar {

class CalendarEntryActions final : public kit::ui::ConsumerWidget {
 public:
  CalendarEntryActions(CalendarWindow window, CalendarDayEntry entry)
      : window(std::move(window)), entry(std::move(entry)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const CalendarWindow window;
  const CalendarDayEntry entry;
};

}  // namespace talvaris::calendar

namespace talvaris {
using calendar::CalendarEntryActions;
}  // namespace talvaris
