// The calendar sources' backend reads: the due-date views' query and row rules, the rental schedule's
// parameters, and the fault matrix over the two views and the schedule RPC.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/calendar_sources/data/due_calendar_rows.h"
#include "src/modules/calendar_sources/data/rental_calendar_schedule.h"
#include "src/modules/calendar_sources/logic/rental_calendar_projection.h"

namespace talvaris::calendar_sources {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Checks that the due-date and rental reads ask for the right rows and refuse a whole reply when
// one part of it is wrong. row and may supply a valid row and a seven-day window, which the cases
// then bend in one place. Two tests hand rows straight to the parser through refusalOf and compare
// the text of the refusal; the other two go through the fake backend of StoreTestWorld, one for
// the query and one for the fault matrix. The refusal texts are compared literally, so rewording
// one in the parser breaks these tests.
constexpr const char* kReadsOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
// Differs from the organization the reads ask for, so a row or reply carrying it must be refused.
constexpr const char* kOther = "6c2a1d3b-8e4f-4b72-8d9c-3f5a7b9e1d02";

// Valid by default. Device and title are Json rather than strings so that a case can pass null.
Json row(const std::string& id, const std::string& day, const std::string& org = kReadsOrg,
         Json device = "d-1", Json title = "Przegląd kotła") {
  return Json{{"id", id},
              {"organization_id", org},
              {"device_id", std::move(device)},
              {"title", std::move(title)},
              {"day", day}};
}

// The end is exclusive: from 4 May plus 7 days gives until 11 May, so the last day inside is the
// 10th. The query test expects the same bounds as gte.2026-05-04 and lt.2026-05-11.
CalendarWindow may() {
  const kit::DateTime from = kit::DateTime::local(2026, 5, 4);
  return CalendarWindow{.from = from, .until = calendarShiftDays(from, 7)};
}

// Returns "" when the rows are accepted. An exception of another type is not caught and fails the
// test.
std::string refusalOf(const Json& rows, const DueCalendarView& view) {
  try {
    (void)dueCalendarEntries(rows, view, OrganizationId::require(kReadsOrg));
  } catch (const kit::FormatError& e) {
    return e.what();
  }
  return "";
}

TEST(DueCalendarRows, AskTheViewForTheWindowByDayAndIdWithOneRowToSpare) {
  talvaris::testing::StoreTestWorld world;
  world.fake->setTable("calendar_maintenance_dates_v1", Json::array({row("m-1", "2026-05-04")}));
  auto read =
      readDueCalendarRows(world.client, kMaintenanceDueView, may(), OrganizationId::require(kReadsOrg));
  // Runs the read to its end; value() below needs a finished future.
  world.settle(read);
  ASSERT_EQ(read.value().size(), 1u);
  const auto calls = world.fake->callsTo("GET", "/rest/v1/calendar_maintenance_dates_v1");
  // ASSERT, not EXPECT, because calls[0] is read next and must exist.
  ASSERT_EQ(calls.size(), 1u);
  const std::string& url = calls[0].url;
  // The parts are matched in the encoded URL, where %2C is a comma, and their order does not
  // matter. The limit of 501 makes an overfull range visible: a 501st row tells the parser that
  // there are too many, where a limit of 500 would cut the list silently.
  for (const char* part : {"select=id%2Cdevice_id%2Ctitle%2Cday%2Corganization_id",
                           "organization_id=eq.5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01", "day=gte.2026-05-04",
                           "day=lt.2026-05-11", "order=day.asc%2Cid.asc", "limit=501"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(url.find(part), std::string::npos) << url;
  }
}

TEST(DueCalendarRows, OneBadRowRefusesTheWholeRead) {
  struct Case {
    const char* name;
    Json rows;
    // The view sets the rules for a row: a null device is refused under kMaintenanceDueView and
    // accepted under kServiceRequestDueView.
    const DueCalendarView* view;
    std::string refusal;
  };
  kit::JsonArrayBuilder fiveHundredOne;
  // The ids run from m-0 to m-500 and each row is valid by itself, so the number of rows is the
  // sole ground for refusal.
  for (int n = 0; n < 501; ++n) fiveHundredOne.push(row("m-" + std::to_string(n), "2026-05-04"));
  const Json tooMany = std::move(fiveHundredOne).build();
  // Two texts tell the failures apart. "Value" stands for a blank, missing or wrongly shaped
  // field, "projection" for a filled one that does not fit: a blank day gives the first,
  // 2026-02-30 the second.
  const std::vector<Case> cases = {
      {"a plain row", Json::array({row("m-1", "2026-05-04")}), &kMaintenanceDueView, ""},
      {"501 rows", tooMany, &kMaintenanceDueView, "Due calendar range too dense"},
      {"a blank device", Json::array({row("m-1", "2026-05-04", kReadsOrg, "  ")}), &kMaintenanceDueView,
       "Invalid due calendar value"},
      {"no device", Json::array({row("m-1", "2026-05-04", kReadsOrg, nullptr)}), &kMaintenanceDueView,
       "Invalid due calendar value"},
      {"a service request needs no device", Json::array({row("s-1", "2026-05-04", kReadsOrg, nullptr)}),
       &kServiceRequestDueView, ""},
      {"a blank title", Json::array({row("m-1", "2026-05-04", kReadsOrg, "d-1", " ")}), &kMaintenanceDueView,
       "Invalid due calendar value"},
      {"a blank day", Json::array({row("m-1", " ")}), &kMaintenanceDueView, "Invalid due calendar value"},
      {"the 30th of February", Json::array({row("m-1", "2026-02-30")}), &kMaintenanceDueView,
       "Invalid due calendar projection"},
      {"a day without dashes", Json::array({row("m-1", "20260504")}), &kMaintenanceDueView,
       "Invalid due calendar projection"},
      {"a day with a time", Json::array({row("m-1", "2026-05-04T00:00:00")}), &kMaintenanceDueView,
       "Invalid due calendar projection"},
      {"a row of another organization", Json::array({row("m-1", "2026-05-04", kOther)}), &kMaintenanceDueView,
       "Invalid due calendar projection"},
      {"rows that are no list", Json{{"id", "m-1"}}, &kMaintenanceDueView, "Invalid due calendar value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusalOf(c.rows, *c.view), c.refusal);
  }
}

// Each column a day entry is made of is required: a row without it, with null, with another kind or with a
// blank text refuses the read, never shows an entry without its id, title, day or device.
TEST(DueCalendarRows, EveryColumnOfAnEntryIsRequired) {
  using kit::testing::RequiredKind;
  // organization_id expects the projection text even when it is missing, the same refusal as for a
  // row of another organization; the other columns expect the value text.
  const char* value = "Invalid due calendar value";
  const char* projection = "Invalid due calendar projection";
  kit::testing::expectFieldsRequired(
      row("m-1", "2026-05-04"),
      {{{"id"}, RequiredKind::text, value},
       {{"organization_id"}, RequiredKind::text, projection},
       {{"device_id"}, RequiredKind::text, value},
       {{"title"}, RequiredKind::text, value},
       {{"day"}, RequiredKind::text, value}},
      [](const Json& one) { return refusalOf(Json::array({one}), kMaintenanceDueView); });
}

TEST(CalendarSourceReads, RunTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->setTable("calendar_maintenance_dates_v1", Json::array({row("m-1", "2026-05-04")}));
  world.fake->setTable("calendar_service_request_dates_v1", Json::array({row("s-1", "2026-05-04")}));
  // May in Warsaw: UTC+2.
  kit::JsonArrayBuilder days;
  // Gives the seven days of may(), 4 to 10 May.
  for (int d = 4; d < 11; ++d) {
    char day[16];
    std::snprintf(day, sizeof day, "2026-05-%02d", d);
    // Local midnight written in UTC: for 4 May the start is 3 May 22:00 and the end 4 May 22:00,
    // which is also the start of 5 May, so the days join without a gap.
    days.push(Json{{"day", day},
                   {"start", (kit::DateTime::utc(2026, 5, d) - std::chrono::hours(2)).toIso8601()},
                   {"end", (kit::DateTime::utc(2026, 5, d + 1) - std::chrono::hours(2)).toIso8601()}});
  }
  const Json week = std::move(days).build();
  world.fake->onRpc("get_my_rental_calendar_schedule_v1", [week](const Json&, const auto&) {
    return Json{{"organizationId", kReadsOrg},
                {"timeZone", "Europe/Warsaw"},
                {"days", week},
                {"entries", Json::array()}};
  });
  // Differs from the good reply in organizationId alone, so the refusal must come from the scope.
  const Json foreignRental{
      {"organizationId", kOther}, {"timeZone", "Europe/Warsaw"}, {"days", week}, {"entries", Json::array()}};
  // Makes a callable for a view, not a future, so that each call sends a new request.
  auto view = [&world](const DueCalendarView& due) {
    return [&world, &due] {
      return talvaris::testing::discard(
          readDueCalendarRows(world.client, due, may(), OrganizationId::require(kReadsOrg)));
    };
  };
  // The schedule's reply as the source reads it: the call, then the projection.
  auto schedule = [&world]() -> kit::Future<void> {
    const Json reply = co_await fetchRentalCalendarSchedule(world.client, OrganizationId::require(kReadsOrg),
                                                            may().from, may().until);
    (void)projectRentalCalendar(reply, may(), OrganizationId::require(kReadsOrg));
  };
  // Each entry pairs a read with the refusal expected for its foreign reply: the two views share
  // the projection text, the schedule has its own. The paths must match the tables and the RPC set
  // up above.
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "maintenance view",
                .method = "GET",
                .path = "/rest/v1/calendar_maintenance_dates_v1",
                .foreignReply = Json::array({row("m-1", "2026-05-04", kOther)}),
                .call = view(kMaintenanceDueView)},
               talvaris::testing::passThroughFaults(
                   FaultOutcome::throws<kit::FormatError>("Invalid due calendar projection"))},
              {{.name = "service request view",
                .method = "GET",
                .path = "/rest/v1/calendar_service_request_dates_v1",
                .foreignReply = Json::array({row("s-1", "2026-05-04", kOther)}),
                .call = view(kServiceRequestDueView)},
               talvaris::testing::passThroughFaults(
                   FaultOutcome::throws<kit::FormatError>("Invalid due calendar projection"))},
              {{.name = "rental schedule",
                .method = "POST",
                .path = "/rest/v1/rpc/get_my_rental_calendar_schedule_v1",
                .foreignReply = foreignRental,
                .call = schedule},
               talvaris::testing::passThroughFaults(
                   FaultOutcome::throws<kit::FormatError>("Invalid rental calendar scope"))}});
}

}  // namespace
}  // namespace talvaris::calendar_sources
