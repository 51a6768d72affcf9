// Tests of time zones: ids, offsets and the swappable local zone.
#include "kit/time/time_zone.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/time/date_time.h"
#include "kit/time/testing/scoped_local_time_zone.h"

namespace {

using kit::DateTime;
using kit::TimeZone;

// Checks zone lookup by id, offsets at chosen instants, rejection of unknown ids and a scoped
// change of the local zone. The instants are built with DateTime::utc, so the offset checks do not
// depend on the host's own zone.
TEST(TimeZone, GivesOffsetsOfIanaZones) {
  const TimeZone warsaw = TimeZone::fromId("Europe/Warsaw");
  EXPECT_EQ(warsaw.id(), "Europe/Warsaw");
  EXPECT_EQ(warsaw.offsetAt(DateTime::utc(2026, 1, 15).microsecondsSinceEpoch()), std::chrono::hours(1));
  EXPECT_EQ(warsaw.offsetAt(DateTime::utc(2026, 7, 15).microsecondsSinceEpoch()), std::chrono::hours(2));
  EXPECT_EQ(TimeZone::utc().offsetAt(DateTime::utc(2026, 7, 15).microsecondsSinceEpoch()), kit::Duration(0));
  const TimeZone kolkata = TimeZone::fromId("Asia/Kolkata");
  // Kolkata is 5 h 30 min ahead of UTC, so 10:00 UTC reads 15:30 there; this covers an offset that
  // is not a whole hour.
  EXPECT_EQ(DateTime::utc(2026, 3, 1, 10).fieldsIn(kolkata).minute, 30);
}

TEST(TimeZone, RejectsUnknownIds) {
  for (const char* id : {"", "Europe/Atlantis", "Mars/Olympus", "not a zone"}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(TimeZone::fromId(id), kit::ArgumentError);
  }
}

TEST(TimeZone, ScopedLocalZoneIsRestored) {
  const std::string before = TimeZone::local().id();
  {
    kit::testing::ScopedLocalTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(TimeZone::local().id(), "Asia/Tokyo");
    // 20:00 UTC is 05:00 the next day at UTC+9, so the date matches only if toLocal uses the
    // replaced zone.
    EXPECT_EQ(DateTime::utc(2026, 3, 1, 20).toLocal().date(), kit::Date(2026, 3, 2));
  }
  EXPECT_EQ(TimeZone::local().id(), before);
}

}  // namespace
