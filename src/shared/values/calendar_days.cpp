// Calendar days of the local zone.
#include "src/shared/values/calendar_days.h"

namespace talvaris {

kit::Date localCalendarDay(const kit::DateTime& moment) {
  return moment.toLocal().date();
}

kit::DateTime localMidnight(const kit::Date& day) {
  return kit::DateTime::local(day.year(), day.month(), day.day());
}

kit::DateTime localMidnightAfterDays(const kit::DateTime& moment, std::int64_t days) {
  // The time of day is dropped before the days are added, so zero days gives the midnight that
  // begins the moment's own local day, not the moment itself.
  return localMidnight(localCalendarDay(moment).addDays(days));
}

std::int64_t calendarDaysBetween(const kit::DateTime& from, const kit::DateTime& to) {
  return kit::daysBetween(localCalendarDay(from), localCalendarDay(to));
}

}  // namespace talvaris
