// The calendar entry action "Add to Outlook": offered to the owner for exportable entries of the window's
// organization (calendarEntryExportable) while the calendar is usable and the Outlook connection says
// connected; after a confirmation it adds the entry's day to the connected mailbox as an all-day event.
//
//   builders.push_back(&talvaris::calendar::outlookEntryAction);   // after the Google Calendar action
#pragma once

#include "kit/ui/widget.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar/model/calendar_day_entry.h"

namespace talvaris::calendar {

kit::ui::WidgetPtr outlookEntryAction(kit::ui::BuildContext& context, const CalendarWindow& window,
                                      const CalendarDayEntry& entry);

}  // namespace talvaris::calendar
