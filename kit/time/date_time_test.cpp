// Tests of DateTime: ISO-8601 parsing and round trips, fields, arithmetic and local time.
#include "kit/time/date_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/time/testing/scoped_local_time_zone.h"

namespace {

using kit::DateTime;
using std::chrono::minutes;

// Checks DateTime's parsing, formatting, field reading, arithmetic and local-zone behaviour,
// mostly through tables of cases. Expected values are largely built with the factories and
// compared with ==, which covers the UTC flag as well as the instant. Tests that need particular
// local offsets install Europe/Warsaw through ScopedLocalTimeZone; the others are written to hold
// in whatever zone the machine uses. SCOPED_TRACE names the failing case inside the loops.
TEST(DateTimeParse, ReadsTheBackendForms) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  // Offsets are taken off to reach UTC: 10:15:30+0530 is 04:45:30, and 10:15:30-03 is 13:15:30.
  // The +01:00 case at 00:15:30 also steps back over a month end, to 28 February. Seven nines stay
  // at 999999 because extra digits are cut, not rounded into the next second.
  const std::vector<Case> cases = {
      {"2026-03-01T10:15:30.123456+00:00", DateTime::utc(2026, 3, 1, 10, 15, 30, 123456)},
      {"2026-03-01T10:15:30Z", DateTime::utc(2026, 3, 1, 10, 15, 30)},
      {"2026-03-01 10:15:30.123+02:00", DateTime::utc(2026, 3, 1, 8, 15, 30, 123000)},
      {"2026-03-01T10:15:30.1Z", DateTime::utc(2026, 3, 1, 10, 15, 30, 100000)},
      {"2026-03-01T10:15:30.123456789Z", DateTime::utc(2026, 3, 1, 10, 15, 30, 123456)},
      {"2026-03-01T10:15:30.9999999Z", DateTime::utc(2026, 3, 1, 10, 15, 30, 999999)},
      {"2026-03-01T10:15:30+0530", DateTime::utc(2026, 3, 1, 4, 45, 30)},
      {"2026-03-01T10:15:30-03", DateTime::utc(2026, 3, 1, 13, 15, 30)},
      {"2026-03-01T00:15:30+01:00", DateTime::utc(2026, 2, 28, 23, 15, 30)},
      {"1969-12-31T23:59:59.999999Z", DateTime::fromMicrosecondsSinceEpoch(-1, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DateTime parsed = kit::parseIso8601(c.text);
    EXPECT_EQ(parsed, c.expected);
    EXPECT_TRUE(parsed.isUtc());
  }
}

TEST(DateTimeParse, RejectsMalformedTextAndImpossibleFields) {
  // The last four sit at the edges of the range once their offset is removed:
  // 00:59:59.999999+01:00 falls one microsecond before year 1, and 9999-12-31T23:00:00-0100 lands
  // exactly on the first instant of year 10000.
  const std::vector<const char*> cases = {
      "2026-02-30T10:00:00Z",
      "2025-02-29T10:00:00Z",
      "2026-13-01T10:00:00Z",
      "2026-00-01T10:00:00Z",
      "2026-03-01T24:00:00Z",
      "2026-03-01T10:60:00Z",
      "2026-03-01T10:00:60Z",
      "2026-03-01T10:15Z",
      "2026-03-01",
      "2026-3-01T10:00:00Z",
      "2026-03-01t10:00:00Z",
      "2026-03-01T10:00:00z",
      "2026-03-01T10:00:00.Z",
      "2026-03-01T10:00:00.1234567890Z",
      "2026-03-01T10:00:00+2:00",
      "2026-03-01T10:00:00+02:0",
      "2026-03-01T10:00:00+24:00",
      "2026-03-01T10:00:00+02:60",
      "2026-03-01T10:00:00Z ",
      " 2026-03-01T10:00:00Z",
      "2026-03-01T10:00:00ZZ",
      "2026-03-01T10:00:00+",
      "",
      "0000-01-01T00:00:00Z",
      "2026-03-01T10:00:00.12a",
      // Valid texts of instants outside years 1..9999 in UTC, which no field reader could read.
      "0001-01-01T00:00:00+14",
      "0001-01-01T00:59:59.999999+01:00",
      "9999-12-31T23:59:59-14:00",
      "9999-12-31T23:00:00-0100",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Each text goes through both entry points, since one reports failure by throwing and the
    // other by an empty optional.
    EXPECT_THROW(kit::parseIso8601(text), kit::FormatError);
    EXPECT_FALSE(kit::tryParseIso8601(text).has_value());
  }
}

TEST(DateTimeParse, EveryPlaceOfTheDateAndTimeIsChecked) {
  // One character changed at each place of "YYYY-MM-DDTHH:MM:SS", and the text cut at each place: all
  // refused, however the rest of the text reads.
  const std::string good = "2026-03-01T10:15:30.123456+00:00";
  // Without this check the refusals below would prove nothing, as they would also hold if the
  // unchanged text were refused. ASSERT ends the test at once in that case.
  ASSERT_TRUE(kit::tryParseIso8601(good).has_value());
  for (std::size_t at = 0; at < 19; ++at) {
    // '/' and ':' are the bytes just below '0' and just above '9', the nearest misses for a digit
    // test. '\0' stays an ordinary byte, because std::string carries its own length.
    for (char replacement : {'x', '/', ':', '-', '.', 'T', '\0'}) {
      std::string text = good;
      // A place that already holds the replacement, such as '-' at 4 or 'T' at 10, would leave the
      // text valid, so it is skipped.
      if (text[at] == replacement) continue;
      text[at] = replacement;
      EXPECT_FALSE(kit::tryParseIso8601(text).has_value()) << text;
    }
    // Cuts of 0 to 18 characters are all shorter than the 19 that the date and time need.
    EXPECT_FALSE(kit::tryParseIso8601(good.substr(0, at))) << at;
  }
  // The ASSERT above showed that the right side has a value, so this cannot pass by comparing two
  // empty results.
  EXPECT_EQ(kit::tryParseIso8601("2026-03-01 10:15:30.123456+00:00"), kit::tryParseIso8601(good));
  // Both sides resolve the fields through the same local zone, so no particular zone has to be
  // installed.
  EXPECT_EQ(kit::parseIso8601("2026-03-01T10:15:30"), DateTime::local(2026, 3, 1, 10, 15, 30));
  // Fractions of one to nine digits: microseconds, the rest cut off.
  const std::vector<std::pair<const char*, int>> fractions = {
      {".1", 100000}, {".12", 120000}, {".123456", 123456}, {".1234567", 123456}, {".999999999", 999999}};
  for (const auto& [fraction, micros] : fractions) {
    EXPECT_EQ(kit::parseIso8601(std::string("2026-03-01T10:15:30") + fraction + "Z"),
              DateTime::utc(2026, 3, 1, 10, 15, 30, micros))
        << fraction;
  }
}

TEST(DateTimeFormat, RoundTripsTheCanonicalBackendText) {
  // Exact text comes back only because these already have six fraction digits and a +00:00 offset.
  // They include the instant just before the epoch, the last microsecond of year 9999 and a leap
  // day.
  for (const std::string text : {"2026-03-01T10:15:30.123456+00:00", "2026-03-01T00:00:00.000000+00:00",
                                 "1969-12-31T23:59:59.999999+00:00", "0001-01-01T00:00:00.000001+00:00",
                                 "9999-12-31T23:59:59.999999+00:00", "2024-02-29T12:00:00.500000+00:00"}) {
    SCOPED_TRACE(text);
    const DateTime parsed = kit::parseIso8601(text);
    EXPECT_EQ(parsed.toIso8601WithOffset(), text);
    // A second round trip, this time through the "Z" form; == holds because both texts give a
    // UTC-flagged value.
    EXPECT_EQ(kit::parseIso8601(parsed.toIso8601()), parsed);
  }
}

TEST(DateTimeFormat, WritesUtcWithZAndFixedOffsetsWithSign) {
  const DateTime t = DateTime::utc(2026, 3, 1, 10, 15, 30, 123456);
  EXPECT_EQ(t.toIso8601(), "2026-03-01T10:15:30.123456Z");
  EXPECT_EQ(DateTime::utc(2026, 3, 1, 10, 15, 30).toIso8601(), "2026-03-01T10:15:30.000000Z");
  EXPECT_EQ(t.toIso8601WithOffset(minutes(120)), "2026-03-01T12:15:30.123456+02:00");
  // -570 minutes is -09:30, and 10:15 less 9:30 is 00:45 on the same day.
  EXPECT_EQ(t.toIso8601WithOffset(minutes(-570)), "2026-03-01T00:45:30.123456-09:30");
  // Parsing does not keep the +02:00, so the offset has to be passed again to get the same wall
  // time back.
  EXPECT_EQ(kit::parseIso8601("2026-03-01 10:15:30.123+02:00").toIso8601WithOffset(minutes(120)),
            "2026-03-01T10:15:30.123000+02:00");
  // 1440 minutes is the first offset refused.
  EXPECT_THROW(t.toIso8601WithOffset(minutes(24 * 60)), kit::ArgumentError);
  // These cover whole and part hours on both sides of zero; 45 has no hours at all, and 840 is
  // +14:00.
  for (int offset : {-720, -150, 0, 45, 840}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(kit::parseIso8601(t.toIso8601WithOffset(minutes(offset))), t);
  }
}

TEST(DateTimeFormat, WritesTheChosenFractionDigits) {
  struct Case {
    const char* name;
    DateTime time;
    kit::IsoFraction fraction;
    const char* text;
  };
  const DateTime micros = DateTime::utc(2026, 3, 1, 10, 15, 30, 123456);
  const DateTime millis = DateTime::utc(2026, 3, 1, 10, 15, 30, 123000);
  const std::vector<Case> cases = {
      {"six digits", millis, kit::IsoFraction::microseconds, "2026-03-01T10:15:30.123000Z"},
      {"milliseconds cut", micros, kit::IsoFraction::milliseconds, "2026-03-01T10:15:30.123Z"},
      {"adaptive short", millis, kit::IsoFraction::adaptive, "2026-03-01T10:15:30.123Z"},
      {"adaptive long", micros, kit::IsoFraction::adaptive, "2026-03-01T10:15:30.123456Z"},
      {"adaptive zero", DateTime::utc(2026, 3, 1), kit::IsoFraction::adaptive, "2026-03-01T00:00:00.000Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.time.toIso8601(c.fraction), c.text);
    // The milliseconds form drops the last 456 microseconds of its case, so its text cannot give
    // back the same instant.
    if (c.fraction != kit::IsoFraction::milliseconds) {
      EXPECT_EQ(kit::parseIso8601(c.text), c.time);
    }
  }
  EXPECT_EQ(micros.toIso8601WithOffset(minutes(60), kit::IsoFraction::adaptive),
            "2026-03-01T11:15:30.123456+01:00");
  // For a UTC value the wall time is the UTC time, here written without the "Z".
  EXPECT_EQ(micros.toIso8601WallTime(kit::IsoFraction::milliseconds), "2026-03-01T10:15:30.123");
}

TEST(DateTimeFields, ReadsUtcFieldsAlsoBeforeTheEpoch) {
  // One microsecond before the epoch has to read as the last one of 1969, which fails if the day
  // is found by plain truncating division.
  const DateTime t = DateTime::fromMicrosecondsSinceEpoch(-1, true);
  EXPECT_EQ(t.fields(), (kit::CivilTime{1969, 12, 31, 23, 59, 59, 999999}));
  // 1 January 1970 was a Thursday, so the day before is Wednesday, number 3.
  EXPECT_EQ(t.weekday(), 3);
  EXPECT_EQ(t.date(), kit::Date(1969, 12, 31));
  EXPECT_THROW(DateTime::utc(2026, 2, 29), kit::ArgumentError);
  EXPECT_THROW(DateTime::utc(2026, 3, 1, 24), kit::ArgumentError);
  // 1,000,000 is the first microsecond value out of range; it is refused, not carried into the
  // seconds.
  EXPECT_THROW(DateTime::utc(2026, 3, 1, 0, 0, 0, 1'000'000), kit::ArgumentError);
}

TEST(DateTimeArithmetic, AddsDurationsAndOrdersByInstant) {
  const DateTime t = DateTime::utc(2026, 2, 28, 23, 30);
  EXPECT_EQ(t + std::chrono::hours(1), DateTime::utc(2026, 3, 1, 0, 30));
  EXPECT_EQ(t - std::chrono::microseconds(1), DateTime::utc(2026, 2, 28, 23, 29, 59, 999999));
  EXPECT_EQ(DateTime::utc(2026, 3, 1) - t, std::chrono::minutes(30));
  DateTime moved = t;
  // 365 days reach the same date a year later because no 29 February lies between the two.
  moved += std::chrono::hours(24 * 365);
  EXPECT_EQ(moved, DateTime::utc(2027, 2, 28, 23, 30));
  EXPECT_LT(t, moved);

  const DateTime local = t.toLocal();
  // The flag alone makes these unequal, while <=> below compares instants and calls them
  // equivalent.
  EXPECT_NE(local, t);
  EXPECT_TRUE(local.isAtSameMomentAs(t));
  EXPECT_TRUE((local <=> t) == 0);
  EXPECT_EQ(local.toUtc(), t);
}

TEST(DateTimeLocal, ReadsWarsawAcrossDaylightSavingTransitions) {
  // Must stay in scope for the whole test, as local values look up the zone each time their fields
  // are read.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  struct Case {
    const char* utc;
    int hour;
    int offsetMinutes;
    const char* localText;
  };
  // Warsaw changes its clocks at 01:00 UTC on both dates. In March the wall time jumps from 02:00
  // to 03:00; in October 02:30 comes twice, and only the offset, +02:00 and then +01:00, tells the
  // two apart.
  const std::vector<Case> cases = {
      {"2026-03-29T00:30:00Z", 1, 60, "2026-03-29T01:30:00.000000+01:00"},
      {"2026-03-29T01:30:00Z", 3, 120, "2026-03-29T03:30:00.000000+02:00"},
      {"2026-10-25T00:30:00Z", 2, 120, "2026-10-25T02:30:00.000000+02:00"},
      {"2026-10-25T01:30:00Z", 2, 60, "2026-10-25T02:30:00.000000+01:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc);
    const DateTime local = kit::parseIso8601(c.utc).toLocal();
    EXPECT_EQ(local.hour(), c.hour);
    EXPECT_EQ(local.offset(), std::chrono::minutes(c.offsetMinutes));
    EXPECT_EQ(local.toIso8601(), c.localText);
    // Parsing a text with an offset gives a UTC value, so toLocal is needed before == can match
    // the flag.
    EXPECT_EQ(kit::parseIso8601(local.toIso8601()).toLocal(), local);
  }
}

TEST(DateTimeLocal, BuildsFromWallClockFieldsInGapsAndRepeats) {
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  EXPECT_EQ(DateTime::local(2026, 7, 1, 12).toUtc(), DateTime::utc(2026, 7, 1, 10));
  EXPECT_EQ(DateTime::local(2026, 1, 1, 0, 30).date(), kit::Date(2026, 1, 1));
  // In winter Warsaw is one hour ahead, so 00:30 on New Year's Day is 23:30 UTC on the day before.
  EXPECT_EQ(DateTime::local(2026, 1, 1, 0, 30).toUtc().date(), kit::Date(2025, 12, 31));
  // 02:30 does not exist on 2026-03-29 and is read as 03:30 summer time.
  EXPECT_EQ(DateTime::local(2026, 3, 29, 2, 30).toUtc(), DateTime::utc(2026, 3, 29, 1, 30));
  // 02:30 happens twice on 2026-10-25; the first (summer time) is taken.
  EXPECT_EQ(DateTime::local(2026, 10, 25, 2, 30).toUtc(), DateTime::utc(2026, 10, 25, 0, 30));

  const DateTime summer = DateTime::local(2026, 7, 1, 12, 0, 0, 7);
  EXPECT_EQ(summer.toIso8601WallTime(), "2026-07-01T12:00:00.000007");
  // The text carries no offset and is read in the local zone again. It finds the same instant
  // because Warsaw is still installed and this wall time is neither skipped nor repeated.
  EXPECT_EQ(kit::parseIso8601(summer.toIso8601WallTime()), summer);

  const DateTime parsed = kit::parseIso8601("2026-07-01T12:00:00.25");
  EXPECT_FALSE(parsed.isUtc());
  EXPECT_EQ(parsed, DateTime::local(2026, 7, 1, 12, 0, 0, 250000));
  EXPECT_EQ(parsed.toUtc().hour(), 10);
}

}  // namespace
