// The rental calendar's projection: rentals intersected with the reply's days as instants, daylight-saving
// days taken as they come, the time-zone-required state, and one table of the replies it refuses.
#include "src/modules/calendar_sources/logic/rental_calendar_projection.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar_sources/data/rental_calendar_schedule.h"
#include "src/modules/calendar_sources/testing/calendar_source_world.h"

namespace talvaris::calendar_sources {
namespace {

using kit::Json;
using testing::kOrg;
using testing::rentalEntry;
using testing::rentalReply;
using testing::scheduleDay;
using testing::warsawMarchDays;

// Checks the projection on small hand-made replies: a valid one gives entries, a broken one gives
// the text of its refusal. The replies come from shared builders for Warsaw days and rentals, and
// the window is chosen to match the days, since a mismatch is itself refused. Most dates are in
// March 2026 before the clocks change, so a Warsaw day there starts at 23:00 UTC the evening
// before; the clock changes have a test of their own.
constexpr const char* kRental = "e4f6a8b0-2c3d-4000-8000-000000000001";

// The end is exclusive: (9, 7) covers 9 to 15 March and ends at midnight on the 16th.
CalendarWindow marchWindow(int firstDay, int days) {
  const kit::DateTime from = kit::DateTime::local(2026, 3, firstDay);
  return CalendarWindow{.from = from, .until = calendarShiftDays(from, days)};
}

// Makes refusals comparable in a table: empty for a reply that passes, otherwise the message. The
// missing time zone is caught by its type and gets a fixed text, so the table does not depend on
// that exception's wording.
std::string failureOf(const Json& reply, const CalendarWindow& window) {
  try {
    (void)projectRentalCalendar(reply, window, OrganizationId::require(kOrg));
  } catch (const calendar::CalendarSourceTimeZoneRequired&) {
    return "time zone required";
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Keeps the order of the entries, so a comparison checks the sorting as well as the ids.
std::vector<std::string> idsOf(const std::vector<CalendarDayEntry>& entries) {
  std::vector<std::string> ids;
  for (const CalendarDayEntry& entry : entries) ids.push_back(entry.entryId);
  return ids;
}

TEST(RentalCalendarProjection, ARentalIsOnEveryDayItTouchesAndNotOnADayItEndsAt) {
  // 14:00 on the 10th to 10:00 on the 12th, Warsaw time (UTC+1).
  const Json reply =
      rentalReply(warsawMarchDays(9, 7),
                  Json::array({rentalEntry(kRental, "2026-03-10T13:00:00Z", "2026-03-12T09:00:00Z"),
                               rentalEntry("r-2", "2026-03-13T08:00:00+01:00", "2026-03-14T00:00:00+01:00",
                                           "reserved", nullptr, "NAJ/2026/102")}));
  const std::vector<CalendarDayEntry> entries =
      projectRentalCalendar(reply, marchWindow(9, 7), OrganizationId::require(kOrg));
  // The first rental is written in UTC and the second with an offset, and both land on Warsaw days
  // because instants are compared. The second ends at midnight, the very start of the 14th, and so
  // stays on the 13th alone.
  EXPECT_EQ(idsOf(entries), (std::vector<std::string>{
                                std::string(kRental) + ":2026-03-10", std::string(kRental) + ":2026-03-11",
                                std::string(kRental) + ":2026-03-12", "r-2:2026-03-13"}));
  const CalendarDayEntry& first = entries[0];
  EXPECT_EQ(first.sourceKey, "rentals");
  EXPECT_EQ(first.organizationId, kOrg);
  EXPECT_EQ(first.day, kit::DateTime::local(2026, 3, 10));
  EXPECT_EQ(first.title, "Koparka CAT 301");
  EXPECT_EQ(first.detail, "NAJ/2026/101");
  EXPECT_EQ(first.presentationKey, "issued");
  EXPECT_EQ(first.targetId, kRental);
  // The projection does not set this field, so the entry's default is what is checked here.
  EXPECT_FALSE(first.exportable);
  // Without a resource name the number is the title.
  EXPECT_EQ(entries[3].title, "NAJ/2026/102");
  EXPECT_EQ(entries[3].detail, "");
}

TEST(RentalCalendarProjection, DaysOfTwentyThreeAndTwentyFiveHoursPassWhenContiguous) {
  struct Case {
    const char* name;
    Json days;
    int month;
    int first;
  };
  // The middle day is the unusual one. On 30 March 2025 it runs from 23:00 UTC to 22:00 UTC, 23
  // hours; on 26 October from 22:00 UTC to 23:00 UTC the next day, 25 hours. In both cases each
  // day starts at the instant the one before ended, which is all the projection asks of their
  // length.
  const std::vector<Case> cases = {
      {"spring forward",
       Json::array({scheduleDay("2025-03-29", "2025-03-28T23:00:00Z", "2025-03-29T23:00:00Z"),
                    scheduleDay("2025-03-30", "2025-03-29T23:00:00Z", "2025-03-30T22:00:00Z"),
                    scheduleDay("2025-03-31", "2025-03-30T22:00:00Z", "2025-03-31T22:00:00Z")}),
       3, 29},
      {"fall back",
       Json::array({scheduleDay("2025-10-25", "2025-10-24T22:00:00Z", "2025-10-25T22:00:00Z"),
                    scheduleDay("2025-10-26", "2025-10-25T22:00:00Z", "2025-10-26T23:00:00Z"),
                    scheduleDay("2025-10-27", "2025-10-26T23:00:00Z", "2025-10-27T23:00:00Z")}),
       10, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kit::DateTime from = kit::DateTime::local(2025, c.month, c.first);
    const CalendarWindow window{.from = from, .until = calendarShiftDays(from, 3)};
    // Occupies the changed day from its first to its last hour only.
    const Json reply =
        rentalReply(c.days, Json::array({rentalEntry(kRental, std::string(c.days[1]["start"].asString()),
                                                     std::string(c.days[1]["end"].asString()))}));
    const std::vector<CalendarDayEntry> entries =
        projectRentalCalendar(reply, window, OrganizationId::require(kOrg));
    // The rental starts where the first day ends and ends where the third begins. A comparison
    // that let equal instants overlap would give two or three entries.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].day, calendarShiftDays(from, 1));
  }
}

TEST(RentalCalendarProjection, RefusesRepliesThatBreakTheContract) {
  // The sound base of the table: 9, 10 and 11 March with one rental on the 10th. A case swaps out
  // one part of it, so its refusal can be traced to that part.
  const Json days = warsawMarchDays(9, 3);
  const Json one = Json::array({rentalEntry(kRental, "2026-03-10T08:00:00Z", "2026-03-10T12:00:00Z")});
  // Keeps the good rental and replaces the days; withEntry does the reverse. Both capture by
  // reference, which holds because the base values live to the end of the test.
  auto withDays = [&one](Json replaced) { return rentalReply(std::move(replaced), one); };
  auto withEntry = [&days](Json entry) { return rentalReply(days, Json::array({std::move(entry)})); };
  Json many = Json::array();
  {
    kit::JsonArrayBuilder rentals;
    // One more than the 500 allowed. The ids differ and the intervals are valid, so nothing but
    // the count can be refused.
    for (int n = 0; n < 501; ++n) {
      rentals.push(rentalEntry("r-" + std::to_string(n), "2026-03-10T08:00:00Z", "2026-03-10T09:00:00Z"));
    }
    many = std::move(rentals).build();
  }
  struct Case {
    const char* name;
    Json reply;
    std::string error;
  };
  // The valid reply comes first as a control. Swapped days keep the right count, so their order is
  // what fails. The gap is one hour: the 9th ends at 23:00 UTC and the next day starts at 00:00
  // UTC. The boundary without a zone is the same moment on this machine's clock, so the refusal
  // shows that the two spellings do not count as equal. The last rental is written out by hand to
  // give it a numeric number.
  const std::vector<Case> cases = {
      {"a valid reply", rentalReply(days, one), ""},
      {"no time zone and nothing", rentalReply(Json::array(), Json::array(), nullptr), "time zone required"},
      {"no time zone with days", rentalReply(days, Json::array(), nullptr),
       "Incomplete rental calendar window"},
      {"a day missing", withDays(warsawMarchDays(9, 2)), "Incomplete rental calendar window"},
      {"days out of order", withDays(Json::array({days[1], days[0], days[2]})),
       "Invalid rental calendar day"},
      {"a gap between two days",
       withDays(Json::array(
           {days[0],
            scheduleDay("2026-03-10", "2026-03-10T00:00:00Z", std::string(days[1]["end"].asString())),
            days[2]})),
       "Invalid rental calendar day"},
      {"a day that ends where it starts",
       withDays(Json::array({days[0],
                             scheduleDay("2026-03-10", std::string(days[1]["start"].asString()),
                                         std::string(days[1]["start"].asString())),
                             days[2]})),
       "Invalid rental calendar day"},
      {"a day written with its time",
       withDays(Json::array({scheduleDay("2026-03-09T00:00:00", std::string(days[0]["start"].asString()),
                                         std::string(days[0]["end"].asString())),
                             days[1], days[2]})),
       "Invalid rental calendar day"},
      {"a day that does not exist",
       withDays(Json::array({days[0],
                             scheduleDay("2026-02-30", std::string(days[1]["start"].asString()),
                                         std::string(days[1]["end"].asString())),
                             days[2]})),
       "Invalid rental calendar day"},
      {"a day boundary with and one without a zone",
       withDays(Json::array(
           {days[0],
            scheduleDay("2026-03-10",
                        kit::parseIso8601(days[0]["end"].asString()).toLocal().toIso8601WallTime(),
                        std::string(days[1]["end"].asString())),
            days[2]})),
       "Invalid rental calendar day"},
      {"a returned rental",
       withEntry(rentalEntry(kRental, "2026-03-10T08:00:00Z", "2026-03-10T12:00:00Z", "returned")),
       "Invalid rental calendar entry"},
      {"a repeated id",
       rentalReply(
           days, Json::array({one[0], rentalEntry(kRental, "2026-03-11T08:00:00Z", "2026-03-11T12:00:00Z")})),
       "Invalid rental calendar entry"},
      {"an empty id", withEntry(rentalEntry("", "2026-03-10T08:00:00Z", "2026-03-10T12:00:00Z")),
       "Invalid rental calendar entry"},
      {"an interval that ends before it starts",
       withEntry(rentalEntry(kRental, "2026-03-10T12:00:00Z", "2026-03-10T08:00:00Z")),
       "Invalid rental calendar entry"},
      {"an unreadable start", withEntry(rentalEntry(kRental, "yesterday", "2026-03-10T08:00:00Z")),
       "Invalid rental calendar entry"},
      {"a number that is no text",
       withEntry(Json{{"id", kRental},
                      {"startsAt", "2026-03-10T08:00:00Z"},
                      {"endsAt", "2026-03-10T09:00:00Z"},
                      {"status", "issued"},
                      {"resourceName", nullptr},
                      {"number", 7}}),
       "Invalid rental calendar entry"},
      {"501 rentals", rentalReply(days, many), "Invalid rental calendar scope"},
      {"another organization", rentalReply(days, one, "Europe/Warsaw", testing::kOtherOrg),
       "Invalid rental calendar scope"},
      {"entries that are no list", rentalReply(days, Json{{"id", kRental}}), "Invalid rental calendar reply"},
      {"a day that is no object", withDays(Json::array({"2026-03-09", days[1], days[2]})),
       "Invalid rental calendar reply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share the three-day window, so the reply with two days is short by one.
    EXPECT_EQ(failureOf(c.reply, marchWindow(9, 3)), c.error);
  }
}

TEST(RentalCalendarProjection, StopsAtFiveThousandEntries) {
  // 500 rentals over ten days each: exactly 5000 entries; one day more for one of them is too many.
  const Json days = warsawMarchDays(1, 20);
  // Builds 500 rentals, the most a reply may hold, so both limits are reached at once. With
  // oneMore the first rental gets an eleventh day. The schedule has twenty days, so the window
  // does not cut that day off.
  auto reply = [&days](bool oneMore) {
    kit::JsonArrayBuilder rentals;
    for (int n = 0; n < 500; ++n) {
      // 22:00 UTC on the 10th is 23:00 in Warsaw, still the tenth day. 01:00 UTC on the 11th is
      // 02:00 in Warsaw, one day further.
      const std::string end = n == 0 && oneMore ? "2026-03-11T01:00:00Z" : "2026-03-10T22:00:00Z";
      rentals.push(rentalEntry("r-" + std::to_string(n), "2026-03-01T00:00:00Z", end));
    }
    return rentalReply(days, std::move(rentals).build());
  };
  // 500 times 10 is exactly the limit and passes.
  EXPECT_EQ(projectRentalCalendar(reply(false), marchWindow(1, 20), OrganizationId::require(kOrg)).size(),
            5000u);
  // 11 + 499 * 10 = 5001. The sum stands at 4991 before the last rental, so it is that one which
  // goes over.
  EXPECT_EQ(failureOf(reply(true), marchWindow(1, 20)), "Rental calendar projection limit exceeded");
}

TEST(RentalCalendarProjection, CivilDatesAreWrittenFromTheirOwnFields) {
  // A local midnight east of Greenwich is the evening before in UTC; its date stays its own.
  EXPECT_EQ(rentalCivilDate(kit::DateTime::local(2026, 3, 1)), "2026-03-01");
  // This instant is already midnight on 1 March in Warsaw, yet a UTC value is written with its UTC
  // date. Converting it first would move it to the next day.
  EXPECT_EQ(rentalCivilDate(kit::DateTime::utc(2026, 2, 28, 23)), "2026-02-28");
  EXPECT_EQ(rentalCivilDate(kit::DateTime::local(2024, 12, 31)), "2024-12-31");
}

}  // namespace
}  // namespace talvaris::calendar_sources
