// CalendarPage: the organization's calendar at "/calendar": the entries of every registered source for one
// day, one week side by side or one week as a list, with moves, a date picker, each source's failure in
// its own place with a retry, and the entries' actions. Owners and members holding "calendar.view" see it;
// a new sign-in or organization starts a fresh view on today.
//
//   make<CalendarPage>(talvarisCalendarExtensionsAction(open));   // the header's action slot
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/calendar/logic/calendar_contributions.h"

namespace talvaris::calendar {

class CalendarPage final : public kit::ui::ConsumerWidget {
 public:
  explicit CalendarPage(kit::ui::WidgetPtr headerAction = nullptr) : headerAction(std::move(headerAction)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const kit::ui::WidgetPtr headerAction;
};

// The entries of every source on one day of a window (kit::FormatError "Calendar day is outside the host
// range" for a day outside a valid window); nothing once the window's scope is no longer the live one.
class CalendarDayEntries final : public kit::ui::ConsumerWidget {
 public:
  CalendarDayEntries(kit::DateTime day, CalendarWindow window) : day(day), window(std::move(window)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const kit::DateTime day;
  const CalendarWindow window;
};

}  // namespace talvaris::calendar
