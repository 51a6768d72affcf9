// The rental calendar's projection: the schedule reply (data/rental_calendar_schedule.h) checked
// strictly and turned into one entry per rental and day it overlaps, by rental then day. Rentals and days
// are compared as instants; the reply's days are taken as they come, so a 23- or 25-hour day passes when
// each starts where the one before ended.
//
//   std::vector<CalendarDayEntry> entries = projectRentalCalendar(reply, window, organizationId);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar/model/calendar_day_entry.h"

namespace talvaris::calendar_sources {

inline constexpr std::size_t kRentalCalendarRentalLimit = 500;
inline constexpr std::size_t kRentalCalendarEntryLimit = 5000;

// The entries, by rental then day. CalendarSourceTimeZoneRequired when the organization has no calendar
// time zone and the reply is empty. kit::FormatError: "Invalid rental calendar reply" (entries or days not
// lists of objects), "Invalid rental calendar scope" (another organization, more than 500 rentals),
// "Incomplete rental calendar window" (no zone, or not one day per calendar day), "Invalid rental
// calendar day" (a day out of place, not a plain date, empty, or not starting where the day before ended),
// "Invalid rental calendar entry" (an empty or repeated id, an unreadable or empty interval, a status
// other than "reserved" or "issued"), "Rental calendar projection limit exceeded" (over 5000 entries).
std::vector<CalendarDayEntry> projectRentalCalendar(const kit::Json& reply, const CalendarWindow& window,
                                                    const OrganizationId& organizationId);

}  // namespace talvaris::calendar_sources
