// Tests of civil days: validation, arithmetic, weekdays and the ISO text form.
#include "kit/time/date.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/core/errors.h"

namespace {

using kit::Date;

// Checks the date functions against days known beforehand: leap years, refusals, weekdays, day
// arithmetic, order and ISO text. The first and last days of the range and days just before 1970
// come up in several tests, because day numbers turn negative or reach their limits there.
TEST(Date, KnowsLeapYears) {
  EXPECT_TRUE(kit::isLeapYear(2024));
  EXPECT_TRUE(kit::isLeapYear(2000));
  EXPECT_FALSE(kit::isLeapYear(2100));
  EXPECT_FALSE(kit::isLeapYear(2026));
  EXPECT_EQ(kit::daysInMonth(2024, 2), 29);
  EXPECT_EQ(kit::daysInMonth(1900, 2), 28);
  EXPECT_NO_THROW(Date(2024, 2, 29));
  EXPECT_THROW(Date(2026, 2, 29), kit::ArgumentError);
  EXPECT_EQ(kit::daysBetween(Date(2024, 2, 28), Date(2024, 3, 1)), 2);
  EXPECT_EQ(kit::daysBetween(Date(2023, 2, 28), Date(2023, 3, 1)), 1);
}

TEST(Date, RefusesDaysThatDoNotExist) {
  struct Case {
    const char* name;
    int year, month, day;
  };
  const std::vector<Case> cases = {
      {"February 30", 2026, 2, 30}, {"April 31", 2026, 4, 31}, {"month 13", 2026, 13, 1},
      {"month 0", 2026, 0, 1},      {"day 0", 2026, 1, 0},     {"year 0", 0, 1, 1},
      {"year 10000", 10000, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // isValid must answer false without throwing, even for months 0 and 13, while the constructor
    // throws for the same values.
    EXPECT_FALSE(Date::isValid(c.year, c.month, c.day));
    EXPECT_THROW(Date(c.year, c.month, c.day), kit::ArgumentError);
  }
}

TEST(Date, GivesIsoWeekdaysOfKnownDays) {
  struct Case {
    Date date;
    int weekday;
  };
  // 1969-12-29 and 0001-01-01 have negative day numbers (-3 and -719162) and check that the
  // weekday does not come out zero or negative.
  const std::vector<Case> cases = {
      {Date(1970, 1, 1), 4},   {Date(2000, 1, 1), 6}, {Date(2024, 1, 1), 1},   {Date(2026, 3, 1), 7},
      {Date(1969, 12, 29), 1}, {Date(1, 1, 1), 1},    {Date(9999, 12, 31), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.toIsoString());
    EXPECT_EQ(c.date.weekday(), c.weekday);
  }
}

TEST(Date, AddsDaysAcrossMonthsYearsAndTheEpoch) {
  EXPECT_EQ(Date(2026, 12, 31).addDays(1), Date(2027, 1, 1));
  EXPECT_EQ(Date(2024, 2, 28).addDays(1), Date(2024, 2, 29));
  EXPECT_EQ(Date(1970, 1, 1).addDays(-1), Date(1969, 12, 31));
  // No February 29 lies between these days, so 365 days back is the same day a year earlier.
  EXPECT_EQ(Date(2026, 3, 1).addDays(-365), Date(2025, 3, 1));
  // From the later day to the earlier one the count is negative: 31 days of January and 28 of
  // February.
  EXPECT_EQ(kit::daysBetween(Date(2026, 3, 1), Date(2026, 1, 1)), -59);
  for (const Date& d : {Date(1, 1, 1), Date(1969, 12, 31), Date(2026, 3, 1), Date(9999, 12, 31)}) {
    SCOPED_TRACE(d.toIsoString());
    // The two conversions must undo each other, at both limits of the range too.
    EXPECT_EQ(Date::fromDaysSinceEpoch(d.daysSinceEpoch()), d);
  }
  EXPECT_THROW(Date(9999, 12, 31).addDays(1), kit::ArgumentError);
  EXPECT_THROW(Date(1, 1, 1).addDays(-1), kit::ArgumentError);
}

TEST(Date, ComparesInCalendarOrder) {
  // Year outranks month and month outranks day: December 31 comes first here although its month
  // and day are the larger ones.
  EXPECT_LT(Date(2025, 12, 31), Date(2026, 1, 1));
  EXPECT_LT(Date(2026, 1, 31), Date(2026, 2, 1));
  EXPECT_EQ(Date(), Date(1970, 1, 1));
}

TEST(Date, ReadsAndWritesIsoText) {
  EXPECT_EQ(kit::parseIsoDate("2026-03-01"), Date(2026, 3, 1));
  EXPECT_EQ(Date(7, 3, 1).toIsoString(), "0007-03-01");
  EXPECT_EQ(kit::parseIsoDate("2024-02-29").toIsoString(), "2024-02-29");
  // The texts fail at different stages: "2026-3-1" by length, "2026/03/01" by separator,
  // "2026-03-0a" at a digit, and "2026-02-30" only when the day is looked up. All must end in the
  // same error type.
  for (const char* text : {"2026-02-30", "2026-13-01", "2026-3-1", "2026-03-01T00:00:00", " 2026-03-01",
                           "2026/03/01", "", "0000-01-01", "2026-03-0a"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(kit::parseIsoDate(text), kit::FormatError);
  }
}

}  // namespace
