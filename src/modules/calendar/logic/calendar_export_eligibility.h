// Which calendar entries an outside calendar (Google Calendar, Outlook) may receive: exportable
// entries of the exporting sources (never rentals) whose id is 1 to 200 of [A-Za-z0-9_.:/-], of the
// window's organization, on a calendar date inside the window.
//
//   if (!talvaris::calendar::calendarEntryExportable(window, entry)) return nullptr;
#pragma once

#include <string_view>

#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar/model/calendar_day_entry.h"

namespace talvaris::calendar {

bool isExportableCalendarSource(std::string_view sourceKey);
bool isExportableCalendarEntryId(std::string_view entryId);
bool calendarEntryExportable(const CalendarWindow& window, const CalendarDayEntry& entry);

}  // namespace talvaris::calendar
