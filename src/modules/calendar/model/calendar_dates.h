// Calendar dates (midnight values read by their own fields), the window a calendar view shows and the
// scope it was built in, and the display modes with the window and the moves of each.
//
//   const auto [from, until] = talvaris::calendar::calendarDateWindow(selected, CalendarDisplayMode::week);
//   if (!talvaris::calendar::isValidCalendarDateRange(from, until)) return;
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "kit/time/date_time.h"
#include "src/organizations/scope_record.h"

namespace talvaris::calendar {

// The days from 1970-01-01 to the date of `date`'s own fields (UTC or local, as it is read).
std::int64_t calendarDateOrdinal(const kit::DateTime& date);
// Midnight with no seconds or fractions, in the value's own reading.
bool isCalendarDate(const kit::DateTime& date);
// Both calendar dates, `from` before `until`, at most 31 days apart.
bool isValidCalendarDateRange(const kit::DateTime& from, const kit::DateTime& until);
// Local midnight of the date's fields shifted by whole days (never by 24-hour steps).
kit::DateTime calendarShiftDays(const kit::DateTime& date, int days);
// The date as YYYY-MM-DD from its own fields.
std::string calendarDayText(const kit::DateTime& date);

// The dates a calendar view shows, [from, until), and the scope it was built in.
struct CalendarWindow {
  kit::DateTime from;
  kit::DateTime until;
  ScopeRecord scope;

  // `day` is a calendar date with from <= day < until.
  bool contains(const kit::DateTime& day) const;

  friend bool operator==(const CalendarWindow&, const CalendarWindow&) = default;
};

struct CalendarWindowHash {
  std::size_t operator()(const CalendarWindow& window) const;
};

enum class CalendarDisplayMode { day, week, agenda };

// The selected day alone, or the Monday-to-Monday week around it.
std::pair<kit::DateTime, kit::DateTime> calendarDateWindow(const kit::DateTime& selected,
                                                           CalendarDisplayMode mode);
// One step is a day in `day` mode, a week otherwise.
kit::DateTime shiftCalendarSelection(const kit::DateTime& selected, CalendarDisplayMode mode, int steps);

}  // namespace talvaris::calendar

// The contract's names as the contributing modules use them.
namespace talvaris {
using calendar::calendarDateOrdinal;
using calendar::calendarShiftDays;
using calendar::CalendarWindow;
using calendar::CalendarWindowHash;
using calendar::isCalendarDate;
using calendar::isValidCalendarDateRange;
}  // namespace talvaris
