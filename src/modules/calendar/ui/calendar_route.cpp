// The "/calendar" route.
#include "src/modules/calendar/ui/calendar_route.h"

#include "src/modules/calendar/ui/calendar_page.h"

namespace talvaris::calendar {

// Hands the page an optional header action taken from a watched provider: the default builder is
// an empty function, so build tests it before calling, and an unbound slot becomes a null widget.
const kit::Provider<CalendarHeaderActionBuilder> calendarHeaderActionProvider =
    kit::Provider<CalendarHeaderActionBuilder>([](kit::Ref&) {
      return CalendarHeaderActionBuilder();
    }).named("calendarHeaderActionProvider");

kit::ui::WidgetPtr CalendarRoute::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  const CalendarHeaderActionBuilder& action = ref.watch(calendarHeaderActionProvider);
  return kit::ui::make<CalendarPage>(action ? action() : nullptr);
}

}  // namespace talvaris::calendar
