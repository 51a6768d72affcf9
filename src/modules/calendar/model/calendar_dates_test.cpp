// Calendar dates and windows: what counts as a calendar date, the valid ranges and day shifts by fields.
#include "src/modules/calendar/model/calendar_dates.h"

#include <gtest/gtest.h>

#include "kit/time/testing/scoped_local_time_zone.h"

namespace talvaris::calendar {
namespace {

using kit::DateTime;

// Checks the date helpers with the local time zone set to Europe/Warsaw in each test, so that
// local midnights and clock changes don't depend on the machine. The range and display-mode tests
// run tables of named rows, while the shift and ordinal tests compare single values. Rows around
// the last Sunday of March cover a 23-hour day, where counting in 24-hour steps would miss
// midnight.
TEST(CalendarDates, ValidRangesSpanOneToThirtyOneWholeDays) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  struct Case {
    const char* name;
    DateTime from;
    DateTime until;
    bool valid;
  };
  // The rows sit on both sides of each limit: 0, 1, 31 and 32 days, and a second or a microsecond
  // past midnight. The pair over the spring change spans only 47 hours but counts as two days, as
  // both ends are midnights by their fields.
  const std::vector<Case> cases = {
      {"one day", DateTime::local(2026, 3, 2), DateTime::local(2026, 3, 3), true},
      {"thirty-one days", DateTime::local(2026, 3, 1), DateTime::local(2026, 4, 1), true},
      {"thirty-two days", DateTime::local(2026, 3, 1), DateTime::local(2026, 4, 2), false},
      {"empty", DateTime::local(2026, 3, 2), DateTime::local(2026, 3, 2), false},
      {"backwards", DateTime::local(2026, 3, 3), DateTime::local(2026, 3, 2), false},
      {"a second past midnight", DateTime::local(2026, 3, 2, 0, 0, 1), DateTime::local(2026, 3, 3), false},
      {"a fraction past midnight", DateTime::local(2026, 3, 2), DateTime::local(2026, 3, 3, 0, 0, 0, 1),
       false},
      {"UTC dates", DateTime::utc(2026, 3, 2), DateTime::utc(2026, 3, 9), true},
      {"over the spring change", DateTime::local(2026, 3, 28), DateTime::local(2026, 3, 30), true},
  };
  // A failed EXPECT_EQ lets the loop go on, and the appended name tells which row failed.
  for (const Case& c : cases) {
    EXPECT_EQ(isValidCalendarDateRange(c.from, c.until), c.valid) << c.name;
  }
}

// The first two shifts cross a month's end in each direction; 2026 is not a leap year, so the day
// before 1 March is 28 February.
TEST(CalendarDates, ShiftsMoveByCalendarDaysToLocalMidnight) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  EXPECT_EQ(calendarShiftDays(DateTime::local(2026, 1, 31), 1), DateTime::local(2026, 2, 1));
  EXPECT_EQ(calendarShiftDays(DateTime::local(2026, 3, 1), -1), DateTime::local(2026, 2, 28));
  // 29 March has 23 hours here; the shift still lands on midnight.
  EXPECT_EQ(calendarShiftDays(DateTime::local(2026, 3, 29), 1), DateTime::local(2026, 3, 30));
  // A UTC date keeps its fields and becomes local.
  EXPECT_EQ(calendarShiftDays(DateTime::utc(2026, 12, 31), 1), DateTime::local(2027, 1, 1));
}

TEST(CalendarDates, OrdinalsCountDaysFromTheEpochByTheValuesOwnFields) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  EXPECT_EQ(calendarDateOrdinal(DateTime::utc(1970, 1, 1)), 0);
  EXPECT_EQ(calendarDateOrdinal(DateTime::utc(1970, 1, 2)), 1);
  EXPECT_EQ(calendarDateOrdinal(DateTime::utc(1969, 12, 31)), -1);
  // Local midnight in Warsaw on this date is 23:00 UTC on 9 March, so counting from the instant
  // would give one day less than the UTC date does.
  EXPECT_EQ(calendarDateOrdinal(DateTime::local(2024, 3, 10)),
            calendarDateOrdinal(DateTime::utc(2024, 3, 10)));
  EXPECT_EQ(calendarDayText(DateTime::local(2024, 3, 10)), "2024-03-10");
  EXPECT_EQ(calendarDayText(DateTime::utc(2024, 3, 10)), "2024-03-10");
}

TEST(CalendarDates, EachModeShowsItsWindowAndMovesByItsStep) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  struct Case {
    const char* name;
    DateTime selected;
    CalendarDisplayMode mode;
    DateTime from;
    DateTime until;
    DateTime next;
  };
  const DateTime sunday = DateTime::local(2024, 3, 10);
  // Sunday is the last day of its week, so its window starts six days earlier, on 4 March, while a
  // Monday starts its own. `next` keeps the weekday: a week's step from Sunday 10 March gives
  // Sunday 17 March, not the next window's Monday.
  const std::vector<Case> cases = {
      {"day on a Sunday", sunday, CalendarDisplayMode::day, sunday, DateTime::local(2024, 3, 11),
       DateTime::local(2024, 3, 11)},
      {"week on a Sunday", sunday, CalendarDisplayMode::week, DateTime::local(2024, 3, 4),
       DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 17)},
      {"list on a Sunday", sunday, CalendarDisplayMode::agenda, DateTime::local(2024, 3, 4),
       DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 17)},
      {"week on a Monday", DateTime::local(2024, 3, 4), CalendarDisplayMode::week,
       DateTime::local(2024, 3, 4), DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 11)},
      {"week over the spring change", DateTime::local(2024, 3, 31), CalendarDisplayMode::week,
       DateTime::local(2024, 3, 25), DateTime::local(2024, 4, 1), DateTime::local(2024, 4, 7)},
      {"a selection with a time of day", DateTime::local(2024, 3, 6, 15, 20), CalendarDisplayMode::day,
       DateTime::local(2024, 3, 6), DateTime::local(2024, 3, 7), DateTime::local(2024, 3, 7, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [from, until] = calendarDateWindow(c.selected, c.mode);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(until, c.until);
    // Windows of one and seven days both have to pass the 31-day range check.
    EXPECT_TRUE(isValidCalendarDateRange(from, until));
    EXPECT_EQ(calendarShiftDays(shiftCalendarSelection(c.selected, c.mode, 1), 0), c.next);
    // The step back is compared with a plain day shift: from Sunday 31 March 2024 a week back is
    // 24 March.
    EXPECT_EQ(calendarShiftDays(shiftCalendarSelection(c.selected, c.mode, -1), 0),
              calendarShiftDays(c.selected, c.mode == CalendarDisplayMode::day ? -1 : -7));
  }
}

}  // namespace
}  // namespace talvaris::calendar
