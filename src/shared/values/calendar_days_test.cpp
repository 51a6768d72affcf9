// Calendar-day arithmetic across daylight-saving changes.
#include "src/shared/values/calendar_days.h"

#include <gtest/gtest.h>

#include "kit/time/testing/scoped_local_time_zone.h"

namespace talvaris {
namespace {

TEST(CalendarDaysTest, CountsCalendarDaysAcrossDaylightSavingChanges) {
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  struct Case {
    const char* name;
    kit::DateTime now;
    std::int64_t days;
    kit::Date expected;
  };
  const std::vector<Case> cases = {
      // 90 x 24 h from 23:30 on 1 Jan lands on 1 Apr 00:30 summer time; the day is still 1 Apr.
      {"late evening across spring change", kit::DateTime::local(2026, 1, 1, 23, 30), 90,
       kit::Date(2026, 4, 1)},
      // 90 x 24 h from 00:30 on 1 Sep would land at 23:30 on 29 Nov (an hour lost to the autumn change).
      {"just after midnight across autumn change", kit::DateTime::local(2026, 9, 1, 0, 30), 90,
       kit::Date(2026, 11, 30)},
      {"spring change day itself", kit::DateTime::local(2026, 3, 29, 12, 0), 1, kit::Date(2026, 3, 30)},
      {"leap day", kit::DateTime::local(2028, 2, 28, 8, 0), 1, kit::Date(2028, 2, 29)},
      {"a UTC moment counts by its local day", kit::DateTime::utc(2026, 6, 30, 23, 30), 0,
       kit::Date(2026, 7, 1)},
  };
  for (const Case& c : cases) {
    const kit::DateTime due = localMidnightAfterDays(c.now, c.days);
    EXPECT_EQ(due.toLocal().date(), c.expected) << c.name;
    EXPECT_EQ(due.toLocal().hour(), 0) << c.name;
    EXPECT_EQ(due.toLocal().minute(), 0) << c.name;
    EXPECT_EQ(calendarDaysBetween(c.now, due), c.days) << c.name;
  }
}

TEST(CalendarDaysTest, DaysBetweenIgnoresTheTimeOfDay) {
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  EXPECT_EQ(
      calendarDaysBetween(kit::DateTime::local(2026, 3, 28, 23, 59), kit::DateTime::local(2026, 3, 29, 0, 1)),
      1);
  EXPECT_EQ(calendarDaysBetween(kit::DateTime::local(2026, 10, 25, 0, 0),
                                kit::DateTime::local(2026, 10, 25, 23, 0)),
            0);
  EXPECT_EQ(calendarDaysBetween(kit::DateTime::local(2026, 10, 26, 0, 0),
                                kit::DateTime::local(2026, 10, 24, 12, 0)),
            -2);
}

}  // namespace
}  // namespace talvaris
