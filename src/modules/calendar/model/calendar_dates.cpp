// Calendar dates, windows and the display modes' windows.
#include "src/modules/calendar/model/calendar_dates.h"

#include <cstdio>

#include "kit/state/provider.h"

namespace talvaris::calendar {

// Reduces date-times to whole days through their own calendar fields, so a day counts as one step
// even where a clock change makes it 23 or 25 hours long. Range checks and window membership
// compare the resulting day numbers, while shifts rebuild a local midnight from the fields. The
// display-mode windows and selection moves rest on that shift, so they give local midnights
// whatever time of day went in.
std::int64_t calendarDateOrdinal(const kit::DateTime& date) {
  const kit::CivilTime f = date.fields();
  return kit::Date(f.year, f.month, f.day).daysSinceEpoch();
}

bool isCalendarDate(const kit::DateTime& date) {
  const kit::CivilTime f = date.fields();
  return f.hour == 0 && f.minute == 0 && f.second == 0 && f.microsecond == 0;
}

bool isValidCalendarDateRange(const kit::DateTime& from, const kit::DateTime& until) {
  if (!isCalendarDate(from) || !isCalendarDate(until)) return false;
  const std::int64_t start = calendarDateOrdinal(from);
  const std::int64_t end = calendarDateOrdinal(until);
  // From 1 March to 1 April the difference is 31 and passes; to 2 April it is 32 and fails.
  return start < end && end - start <= 31;
}

kit::DateTime calendarShiftDays(const kit::DateTime& date, int days) {
  const kit::CivilTime f = date.fields();
  const kit::Date shifted = kit::Date(f.year, f.month, f.day).addDays(days);
  return kit::DateTime::local(shifted.year(), shifted.month(), shifted.day());
}

std::string calendarDayText(const kit::DateTime& date) {
  const kit::CivilTime f = date.fields();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.year, f.month, f.day);
  return text;
}

bool CalendarWindow::contains(const kit::DateTime& day) const {
  // A value with a time of day is outside even when it lies between the bounds.
  if (!isCalendarDate(day)) return false;
  const std::int64_t ordinal = calendarDateOrdinal(day);
  return calendarDateOrdinal(from) <= ordinal && ordinal < calendarDateOrdinal(until);
}

std::size_t CalendarWindowHash::operator()(const CalendarWindow& window) const {
  return kit::hashValues(window.from.microsecondsSinceEpoch(), window.until.microsecondsSinceEpoch(),
                         ScopeRecordHash()(window.scope));
}

std::pair<kit::DateTime, kit::DateTime> calendarDateWindow(const kit::DateTime& selected,
                                                           CalendarDisplayMode mode) {
  // A shift by zero drops the time of day, so 15:20 on 6 March becomes that day's midnight.
  kit::DateTime from = calendarShiftDays(selected, 0);
  if (mode == CalendarDisplayMode::day) return {from, calendarShiftDays(from, 1)};
  // Monday is weekday 1 and Sunday 7: Sunday 10 March 2024 moves by 1 - 7 = -6 to Monday 4 March.
  from = calendarShiftDays(from, 1 - from.weekday());
  return {from, calendarShiftDays(from, 7)};
}

kit::DateTime shiftCalendarSelection(const kit::DateTime& selected, CalendarDisplayMode mode, int steps) {
  return calendarShiftDays(selected, mode == CalendarDisplayMode::day ? steps : 7 * steps);
}

}  // namespace talvaris::calendar
