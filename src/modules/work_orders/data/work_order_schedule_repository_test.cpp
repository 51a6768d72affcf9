// The work-order schedule on the wire: the two reply forms, dates sent as given, the strict reading and the
// fault matrix.
#include "src/modules/work_orders/data/work_order_schedule_repository.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris::work_orders {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Runs the schedule repository against a fake backend whose handlers record the parameters they
// get and answer with a reply the test can edit. A fixed Warsaw zone makes the local hours
// predictable. The tests cover both reply forms, the exact error texts of malformed replies, each
// required key, and transport faults on either RPC. A test changes the fixture's reply first and
// then starts the call, because the handler reads it when the call arrives.
Json scheduleEntry(const std::string& id, const std::string& status) {
  return Json{{"work_order_id", id},
              {"title", "Przegląd"},
              {"planned_start", "2026-03-02T08:00:00+00:00"},
              {"planned_end", "2026-03-02T10:00:00+00:00"},
              {"customer_name", "Klient"},
              {"device_name", "Sprężarka"},
              {"serial_number", "SN-1"},
              {"status", status},
              {"civilStart", "2026-03-02T09:00:00"}};
}

// The fixed +01:00 matches Warsaw's winter time, so it suits only dates outside summer time, such
// as the early March days used here.
Json calendarDay(const std::string& day) {
  return Json{{"day", day},
              {"start", day + "T00:00:00+01:00"},
              {"end", day + "T23:59:59+01:00"},
              {"workStart", day + "T08:00:00+01:00"},
              {"workEnd", day + "T16:00:00+01:00"}};
}

// The handlers capture the fixture and not a copy of the reply, so assigning to reply in a test is
// enough to change the next answer.
struct ScheduleFixture : ::testing::Test {
  talvaris::testing::StoreTestWorld world;
  WorkOrderScheduleRepository schedules{world.client};
  // Without a fixed zone, the expected hours and dates would depend on the machine running the
  // tests.
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};
  // A complete, valid reply. The status "odd" is deliberate: it has no table entry and lets a test
  // see the fallback to planned.
  Json reply = Json{
      {"timeZone", "Europe/Warsaw"},
      {"days", Json::array({calendarDay("2026-03-02"), calendarDay("2026-03-03")})},
      {"entries", Json::array({scheduleEntry("w-1", "waiting_for_parts"), scheduleEntry("w-2", "odd")})}};
  Json currentParams;
  Json olderParams;

  void SetUp() override {
    world.fake->onRpc("get_my_calendar_service_schedule_v1", [this](const Json& p, const auto&) {
      currentParams = p;
      return reply;
    });
    // Always answers with one entry under its own id, so finding "w-old" in a result proves that
    // it came from this RPC.
    world.fake->onRpc("get_organization_machine_service_work_order_schedule",
                      [this](const Json& p, const auto&) {
                        olderParams = p;
                        return Json::array({scheduleEntry("w-old", "completed")});
                      });
  }
  kit::Future<WorkOrderCalendarSchedule> week() {
    // The spaces around the id show that the trimmed form is what gets sent. The end, 00:30 on 3
    // March in Warsaw, is still 23:30 on 2 March in UTC, so a date taken after conversion to UTC
    // would be a day early and fail the parameter check.
    return schedules.getForRange(OrganizationId::require(" org-1 "), kit::DateTime::local(2026, 3, 1, 23, 30),
                                 kit::DateTime::local(2026, 3, 3, 0, 30));
  }
};

TEST_F(ScheduleFixture, ReadsTheCurrentFormWithLocalDatesSentAsGiven) {
  auto future = week();
  world.settle(future);
  // An empty failure text means success. Asserting it first prints the error itself and stops the
  // test before value() is used.
  ASSERT_EQ(talvaris::testing::failureText(future), "");
  EXPECT_EQ(currentParams, (Json{{"organization_id_input", "org-1"},
                                 {"from_input", "2026-03-01"},
                                 {"until_input", "2026-03-03"}}));
  const WorkOrderCalendarSchedule& schedule = future.value();
  EXPECT_EQ(schedule.timeZone, "Europe/Warsaw");
  ASSERT_EQ(schedule.days.size(), 2u);
  EXPECT_EQ(schedule.days[0].first, "2026-03-02");
  // The work day starts at 08:00 with offset +01:00, which is 07:00 in UTC.
  EXPECT_EQ(schedule.day("2026-03-03")->workStart.toUtc().hour(), 7);
  ASSERT_EQ(schedule.entries.size(), 2u);
  EXPECT_EQ(schedule.entries[0].status, WorkOrderStatus::waitingForParts);
  EXPECT_EQ(schedule.entries[1].status, WorkOrderStatus::planned);
  EXPECT_FALSE(schedule.entries[0].plannedStart.isUtc());
  // The entry starts at 08:00 UTC, shown as 09:00 in Warsaw.
  EXPECT_EQ(schedule.entries[0].plannedStart.hour(), 9);
  ASSERT_TRUE(schedule.entries[0].civilStart.has_value());
  EXPECT_TRUE(schedule.entries[0].civilStart->isUtc());
  // Also 9, but for another reason: the civil text already says 09:00 and must not be shifted. A
  // conversion to local time would give 10.
  EXPECT_EQ(schedule.entries[0].civilStart->hour(), 9);
  // The sample entry has no civilEnd, so this pins down that the key is optional.
  EXPECT_FALSE(schedule.entries[0].civilEnd.has_value());
}

TEST_F(ScheduleFixture, ANullTimeZoneFallsBackToTheOlderForm) {
  reply = Json{{"timeZone", nullptr}};
  auto future = week();
  world.settle(future);
  ASSERT_EQ(talvaris::testing::failureText(future), "");
  // The older RPC gets exact instants: 23:30 and 00:30 local time become 22:30 and 23:30 UTC, both
  // an hour back.
  EXPECT_EQ(olderParams, (Json{{"organization_id_input", "org-1"},
                               {"range_start", "2026-03-01T22:30:00.000000Z"},
                               {"range_end", "2026-03-02T23:30:00.000000Z"}}));
  EXPECT_EQ(future.value().entries.at(0).workOrderId, WorkOrderId::require("w-old"));
  EXPECT_FALSE(future.value().timeZone.has_value());
  EXPECT_TRUE(future.value().days.empty());
}

TEST_F(ScheduleFixture, RefusesBadRangesAndMalformedReplies) {
  const kit::DateTime at = kit::DateTime::utc(2026, 3, 1, 10);
  // Equal bounds are the edge case of the range check. The empty call list afterwards shows that
  // the refusal comes before any request.
  auto equal = schedules.getForRange(OrganizationId::require("org-1"), at, at);
  world.settle(equal);
  EXPECT_EQ(talvaris::testing::failureText(equal), "rangeEnd must be later than rangeStart");
  EXPECT_TRUE(world.fake->calls().empty());

  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    std::string error;
  };
  // Each case edits a valid reply and names the full error text, including the path to the faulty
  // member, so a change in wording or in reading order shows up here.
  const std::vector<Case> cases = {
      {"no time zone", [](Json& r) { r = kit::testing::jsonWithout(r, {"timeZone"}); },
       "Invalid Calendar time zone"},
      {"numeric time zone", [](Json& r) { r = kit::testing::jsonWith(r, {"timeZone"}, 1); },
       "Invalid Calendar time zone"},
      {"duplicate day",
       [](Json& r) { r = kit::testing::jsonAppended(r, {"days"}, calendarDay("2026-03-02")); },
       "Duplicate Calendar day"},
      {"days before entries",
       [](Json& r) {
         // Breaks a day and the entries in the same reply. Only the day's error may appear, which
         // fixes the order in which the two lists are read.
         r = kit::testing::jsonWithout(r, {"days", 1, "workEnd"});
         r = kit::testing::jsonWith(r, {"entries"}, 5);
       },
       "get_my_calendar_service_schedule_v1: days[1]: workEnd is required"},
      {"entries not a list", [](Json& r) { r = kit::testing::jsonWith(r, {"entries"}, Json::object()); },
       "get_my_calendar_service_schedule_v1: entries must be an array"},
      {"entry without serial",
       [](Json& r) {
         r = kit::testing::jsonWithout(r, {"entries", 0, "serial_number"});
       },
       "get_my_calendar_service_schedule_v1: entries[0]: serial_number is required"},
      {"entry with a blank order",
       [](Json& r) {
         // A blank id is present but unusable, and so has a different message from a missing key.
         r = kit::testing::jsonWith(r, {"entries", 1, "work_order_id"}, " ");
       },
       "get_my_calendar_service_schedule_v1: entries[1]: work_order_id must not be blank"},
      {"reply not an object", [](Json& r) { r = Json::array(); },
       "get_my_calendar_service_schedule_v1 must be an object"},
  };
  // The edits work on the fixture's own reply, so each round starts again from this copy;
  // otherwise the faults would pile up from case to case.
  const Json good = reply;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reply = good;
    c.change(reply);
    auto future = week();
    world.settle(future);
    EXPECT_EQ(talvaris::testing::failureText(future), c.error);
  }
}

// Each key of the current form, and of its days and entries, missing refuses the whole schedule.
TEST_F(ScheduleFixture, EveryRequiredKeyMustBeThere) {
  const std::string rpc = "get_my_calendar_service_schedule_v1";
  // The messages differ by how each key is read. A missing "days" is replaced by null and then
  // fails as a non-array, while "entries" goes through a reader that reports it as required.
  std::vector<kit::testing::RequiredMember> members{{"timeZone", "Invalid Calendar time zone"},
                                                    {"days", rpc + ": days must be an array"},
                                                    {"entries", rpc + ": entries is required"}};
  for (const char* key : {"day", "start", "end", "workStart", "workEnd"})
    members.push_back({{"days", 0, key}, rpc + ": days[0]: " + key + " is required"});
  // civilStart and civilEnd are left out of this list because an entry without them is still
  // valid.
  for (const char* key : {"work_order_id", "title", "planned_start", "planned_end", "customer_name",
                          "device_name", "serial_number"})
    members.push_back({{"entries", 0, key}, rpc + ": entries[0]: " + key + " is required"});
  const Json good = reply;  // the reply the fake answers changes row by row
  // The callback puts each altered reply in place, runs a fresh call and returns its failure text
  // for comparison with the expected one.
  kit::testing::expectMembersRequired(good, members, [&](const Json& value) {
    reply = value;
    auto future = week();
    world.settle(future);
    return talvaris::testing::failureText(future);
  });
}

TEST_F(ScheduleFixture, RunsTheFaultMatrix) {
  talvaris::testing::runStoreFaultMatrix(world,
                                         {.method = "POST",
                                          .path = "/rest/v1/rpc/get_my_calendar_service_schedule_v1",
                                          .foreignReply = reply,
                                          .call = [&] { return talvaris::testing::discard(week()); }},
                                         talvaris::testing::passThroughFaults(FaultOutcome::succeeds()));
}

// The older form is asked only after a current reply without a zone; its entries name no organization.
TEST_F(ScheduleFixture, TheOlderFormRunsTheFaultMatrix) {
  // The null zone makes the first RPC lead on to the second, so the faults strike the fallback
  // call.
  reply = Json{{"timeZone", nullptr}};
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_organization_machine_service_work_order_schedule",
       .foreignReply = Json::array({scheduleEntry("w-9", "completed")}),
       .call = [&] { return talvaris::testing::discard(week()); }},
      talvaris::testing::passThroughFaults(FaultOutcome::succeeds()));
}

}  // namespace
}  // namespace talvaris::work_orders
