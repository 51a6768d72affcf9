// Calendar days of the local zone: the day a moment falls on, its local midnight, and a day so many
// calendar days later, counted in days, never in 24-hour steps (a day across a daylight-saving change
// has 23 or 25 hours).
//
//   kit::DateTime due = talvaris::localMidnightAfterDays(now, 90);  // 00:00 local, 90 days on
#pragma once

#include <cstdint>

#include "kit/time/date.h"
#include "kit/time/date_time.h"

namespace talvaris {

// The local calendar day of `moment`.
kit::Date localCalendarDay(const kit::DateTime& moment);
// Local midnight of `day`.
kit::DateTime localMidnight(const kit::Date& day);
// Local midnight of the day `days` calendar days after the local day of `moment`.
kit::DateTime localMidnightAfterDays(const kit::DateTime& moment, std::int64_t days);
// Calendar days from the local day of `from` to that of `to` (positive when `to` is later).
std::int64_t calendarDaysBetween(const kit::DateTime& from, const kit::DateTime& to);

}  // namespace talvaris
