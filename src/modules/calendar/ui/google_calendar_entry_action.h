// The calendar entry action "Add to Google Calendar": offered for exportable entries of the window's
// organization (calendarEntryExportable) while the person has access and the status allows an export;
// after a confirmation it sends the entry's day as an all-day date.
//
//   builders.push_back(&talvaris::calendar::googleCalendarEntryAction);
#pragma once

#include "kit/ui/widget.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar/model/calendar_day_entry.h"

namespace talvaris::calendar {

kit::ui::WidgetPtr googleCalendarEntryAction(kit::ui::BuildContext& context, const CalendarWindow& window,
                                             const CalendarDayEntry& entry);

}  // namespace talvaris::calendar
