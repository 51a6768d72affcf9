// Tests of date formatting by skeleton and pattern, per language and zone.
#include "kit/intl/date_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/time/time_zone.h"

namespace {

using namespace kit::intl;
using kit::Date;
using kit::DateTime;

// 1 March 2026 is a Sunday, so the weekday columns can be checked against the calendar. The same
// skeleton gives a different field order, punctuation and month form per language: yMMMd puts the
// month first in English, and Polish shortens "marca" to "mar" while German keeps "März" whole.
TEST(DateFormat, FormatsAFixedDayBySkeletonPerLanguage) {
  struct Case {
    const char* skeleton;
    const char* pl;
    const char* en;
    const char* de;
  };
  const std::vector<Case> cases = {
      {"yMMMd", "1 mar 2026", "Mar 1, 2026", "1. März 2026"},
      {"yMd", "1.03.2026", "3/1/2026", "1.3.2026"},
      {"yMMMMd", "1 marca 2026", "March 1, 2026", "1. März 2026"},
      {"MMMMd", "1 marca", "March 1", "1. März"},
      {"EEEE", "niedziela", "Sunday", "Sonntag"},
      {"MEd", "niedz., 1.03", "Sun, 3/1", "So., 1.3."},
      {"yMMM", "mar 2026", "Mar 2026", "März 2026"},
      {"Hm", "00:00", "00:00", "00:00"},
  };
  // A Date has no time of day, so the Hm row expects midnight in all three languages.
  const Date day(2026, 3, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skeleton);
    EXPECT_EQ(formatDate(day, c.skeleton, "pl"), c.pl);
    EXPECT_EQ(formatDate(day, c.skeleton, "en"), c.en);
    EXPECT_EQ(formatDate(day, c.skeleton, "de"), c.de);
  }
  EXPECT_EQ(bestPattern("yMMMd", "de"), "d. MMM y");
}

// Both ends of the ISO range are checked, Monday as 1 and Sunday as 7, and then the nearest values
// outside it, 0 and 8, which must throw rather than wrap round to a neighbouring day.
TEST(DateFormat, NamesWeekdaysFromMondayToSunday) {
  EXPECT_EQ(weekdayName(1, "pl"), "poniedziałek");
  EXPECT_EQ(weekdayName(1, "en"), "Monday");
  EXPECT_EQ(weekdayName(1, "de"), "Montag");
  EXPECT_EQ(weekdayName(7, "pl"), "niedziela");
  EXPECT_EQ(weekdayName(7, "en"), "Sunday");
  EXPECT_EQ(weekdayName(7, "de"), "Sonntag");
  EXPECT_THROW(weekdayName(0, "pl"), kit::ArgumentError);
  EXPECT_THROW(weekdayName(8, "pl"), kit::ArgumentError);
}

TEST(DateFormat, FormatsInstantsInTheLocalOrAGivenZone) {
  // Pins the local zone for this test, because the overloads without a zone argument read it;
  // otherwise the expected hours would depend on the machine.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  const DateTime t = kit::parseIso8601("2026-03-05T08:07:00Z");
  EXPECT_EQ(formatDateTime(t, "dd.MM.yyyy, HH:mm", "pl", pattern), "05.03.2026, 09:07");
  // toLocal() keeps the instant, so the text matches the line above: 08:07Z is 09:07 in Warsaw's
  // winter time, UTC+1.
  EXPECT_EQ(formatDateTime(t.toLocal(), "dd.MM.yyyy, HH:mm", "de", pattern), "05.03.2026, 09:07");
  // The literal is split because a hex escape takes every hex digit after it: written in one
  // piece, the A of "AM" would become part of \xAF.
  EXPECT_EQ(formatDateTime(t, "jm", "en"),
            "9:07\xE2\x80\xAF"
            "AM");  // U+202F before AM
  EXPECT_EQ(formatDateTime(t, "jm", "de"), "09:07");
  // An explicit zone overrides the pinned local one: 08:07Z plus nine hours is 17:07 in Tokyo.
  EXPECT_EQ(formatDateTime(t, "Hm", "pl", kit::TimeZone::fromId("Asia/Tokyo")), "17:07");
  EXPECT_EQ(formatDateTime(t, "Hm", "pl", kit::TimeZone::utc()), "08:07");

  // Across the spring-forward change: 00:30Z is 01:30 winter time, 01:30Z is 03:30 summer time.
  EXPECT_EQ(formatDateTime(kit::parseIso8601("2026-03-29T00:30:00Z"), "Hm", "pl"), "01:30");
  EXPECT_EQ(formatDateTime(kit::parseIso8601("2026-03-29T01:30:00Z"), "Hm", "pl"), "03:30");
  // Late evening UTC is the next day in Tokyo.
  EXPECT_EQ(formatDateTime(kit::parseIso8601("2026-03-01T20:00:00Z"), "yMMMd", "en",
                           kit::TimeZone::fromId("Asia/Tokyo")),
            "Mar 2, 2026");
}

TEST(DateFormat, RejectsEmptyFormatsAndBadLanguages) {
  EXPECT_THROW(formatDate(Date(2026, 3, 1), "", "pl"), kit::ArgumentError);
  EXPECT_THROW(formatDate(Date(2026, 3, 1), "yMMMd", ""), kit::ArgumentError);
  EXPECT_THROW(formatDateTime(DateTime(), "yMMMd", "!!"), kit::ArgumentError);
}

}  // namespace
