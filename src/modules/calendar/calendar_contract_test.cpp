// Calendar dates and windows: what counts as a calendar date, the valid ranges and day shifts by fields.
#include "src/modules/calendar/calendar_contract.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/time/testing/scoped_local_time_zone.h"

namespace talvaris {
namespace {

using kit::DateTime;

// Checks the date helpers through a table of ranges and through single shifts, both under a fixed
// Europe/Warsaw zone, so local midnights and the March clock change do not depend on the machine.
// Ranges are tried at 1 and 31 days and just outside. The last test needs no zone, as it looks
// only at contribution keys.
TEST(CalendarDates, ValidRangesSpanOneToThirtyOneWholeDays) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  struct Case {
    const char* name;
    DateTime from;
    DateTime until;
    bool valid;
  };
  // The last row covers 47 real hours, since 29 March 2026 has 23 here, yet its day numbers differ
  // by 2. The fraction row is a single microsecond past midnight.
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
  for (const Case& c : cases) {
    // The row's name is printed on failure, as the loop gives every row the same source position.
    EXPECT_EQ(isValidCalendarDateRange(c.from, c.until), c.valid) << c.name;
  }
}

TEST(CalendarDates, ShiftsMoveByCalendarDaysToLocalMidnight) {
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  EXPECT_EQ(calendarShiftDays(DateTime::local(2026, 1, 31), 1), DateTime::local(2026, 2, 1));
  // 2026 is not a leap year, so the day before 1 March is the 28th.
  EXPECT_EQ(calendarShiftDays(DateTime::local(2026, 3, 1), -1), DateTime::local(2026, 2, 28));
  // 29 March has 23 hours here; the shift still lands on midnight.
  EXPECT_EQ(calendarShiftDays(DateTime::local(2026, 3, 29), 1), DateTime::local(2026, 3, 30));
  // A UTC date keeps its fields and becomes local.
  EXPECT_EQ(calendarShiftDays(DateTime::utc(2026, 12, 31), 1), DateTime::local(2027, 1, 1));
}

TEST(CalendarDates, WeekContributionKeysAreNonBlankAndUnique) {
  EXPECT_NO_THROW(requireUniqueCalendarWeekContributions({{.key = "a"}, {.key = "b"}}));
  EXPECT_THROW(requireUniqueCalendarWeekContributions({{.key = "a"}, {.key = "a"}}), kit::StateError);
  // Two spaces are not an empty string; the key is refused only because it is trimmed first.
  EXPECT_THROW(requireUniqueCalendarWeekContributions({{.key = "  "}}), kit::StateError);
}

}  // namespace
}  // namespace talvaris
