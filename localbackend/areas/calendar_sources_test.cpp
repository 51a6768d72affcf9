// The calendar sources' area on the wire: who reads the two due-date views and the rental schedule, what
// the views hold of the demo plans and requests, and the schedule's days cut in the organization's zone.
#include <gtest/gtest.h>

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Exercises the views and the schedule through a real client call, with the loop drained before a
// result is read. Each ViewWorld seeds its own backend, so a grant removed or a table emptied for
// one case does not reach the next. Such changes are made before the caller signs in. What the
// views should hold is worked out from the backend's own tables, while the schedule's days are
// held against fixed instants around a known clock change.
constexpr const char* kMaintenanceView = "calendar_maintenance_dates_v1";
constexpr const char* kRequestView = "calendar_service_request_dates_v1";
constexpr const char* kSchedule = "get_my_rental_calendar_schedule_v1";

// The defaults form a valid window of seven days, 14 to 20 December, so a case about access cannot
// fail on its dates.
Json scheduleParams(const char* from = "2026-12-14", const char* until = "2026-12-21",
                    const char* organization = demo::kOrganizationId) {
  return Json{{"organization_id_input", organization}, {"from_input", from}, {"until_input", until}};
}

// One caller's session over the seeded areas; the caller is given by a short name such as "owner"
// or "anonymous".
struct ViewWorld {
  ViewWorld(std::string_view who,
            const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {}) {
    // An empty function tests as false, so cases without preparation sign in to the plain demo
    // data.
    if (prepare) prepare(*backend);
    signInAs(*backend, *client, loop, who);
  }
  // The rows of a view the caller sees, or the refusal's code.
  std::vector<Json> read(const char* view, const char* organization = demo::kOrganizationId) {
    // The owner has a second organization too, so the filter keeps its rows out of the result.
    auto result = client->from(view).select("*").eq("organization_id", organization).execute();
    loop.runUntilIdle();
    std::vector<Json> rows;
    // A caller without rights gets an empty list here, not an error; value() throws if the read
    // itself fails.
    for (const Json& row : result.value().data.elements()) rows.push_back(row);
    return rows;
  }
  // Meant for calls that should succeed: a refusal comes out of value() as an exception and fails
  // the test.
  Json schedule(Json params) {
    auto reply = client->rpc(kSchedule, std::move(params));
    loop.runUntilIdle();
    return reply.value();
  }
  // The order of these three members matters, as they are initialized from top to bottom: the
  // client is built from the backend. The constructor's body runs after that, so it can use them
  // all.
  kit::ManualEventLoop loop;
  std::shared_ptr<kit::backend::testing::FakeBackend> backend = seededAreas();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
};

// Takes the key from everyone who holds it, not from a single member, by writing the table back
// without those rows.
void withoutGrant(kit::backend::testing::FakeBackend& backend, const char* key) {
  backend.setTable(
      "organization_member_capabilities",
      Json::array(selectRows(backend, "organization_member_capabilities",
                             [key](const Json& row) { return textOf(row, "capability_key") != key; })));
}

TEST(CalendarSourcesArea, WhoReadsTheDueDateViews) {
  struct Case {
    const char* name;
    const char* who;
    std::function<void(kit::backend::testing::FakeBackend&)> prepare;
    bool maintenance;
    bool requests;
  };
  // The member normally sees both views, and each reduced case takes away one key, so a changed
  // result is due to that key. Losing calendar.view empties both views; losing either of the other
  // two empties just one.
  const std::vector<Case> cases = {
      {"the owner", "owner", {}, true, true},
      {"the member with their grants", "member", {}, true, true},
      {"a member without devices.view", "member",
       [](kit::backend::testing::FakeBackend& b) { withoutGrant(b, "devices.view"); }, false, true},
      {"a member without calendar.view", "member",
       [](kit::backend::testing::FakeBackend& b) { withoutGrant(b, "calendar.view"); }, false, false},
      {"a member without service_requests.view", "member",
       [](kit::backend::testing::FakeBackend& b) { withoutGrant(b, "service_requests.view"); }, true, false},
      {"the portal's customer", "portal", {}, false, false},
      {"a stranger", "stranger", {}, false, false},
      {"nobody signed in", "anonymous", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewWorld world(c.who, c.prepare);
    // Only whether rows come back is compared; what they hold is checked in the next test.
    EXPECT_EQ(!world.read(kMaintenanceView).empty(), c.maintenance);
    EXPECT_EQ(!world.read(kRequestView).empty(), c.requests);
  }
  // A view is read, never written.
  ViewWorld owner("owner");
  // Tried as the owner, who may read the view, so the refusal cannot come from missing read
  // access.
  auto write = owner.client->from(kMaintenanceView).insert(Json{{"id", "x"}}).execute();
  owner.loop.runUntilIdle();
  EXPECT_THROW(write.value(), kit::backend::BackendError);
}

TEST(CalendarSourcesArea, TheViewsHoldTheActivePlansAndTheOpenRequestsDueDates) {
  ViewWorld world("owner");
  const std::vector<Json> plans = world.read(kMaintenanceView);
  std::size_t activePlans = 0;
  // The view also drops plans without a due date, with an archived device or of another
  // organization. The counts agree only while each active demo plan has a date and a live device
  // in this organization, so new demo plans have to keep to that.
  for (const Json& plan : world.backend->rows("maintenance_plans").elements()) {
    if (plan["is_active"] == Json(true)) ++activePlans;
  }
  EXPECT_EQ(plans.size(), activePlans);
  for (const Json& row : plans) {
    EXPECT_EQ(textOf(row, "organization_id"), demo::kOrganizationId);
    EXPECT_FALSE(textOf(row, "device_id").empty());
    EXPECT_NO_THROW((void)kit::parseIsoDate(textOf(row, "day")));
  }
  const std::vector<Json> requests = world.read(kRequestView);
  ASSERT_FALSE(requests.empty());
  std::set<std::string> shown;
  for (const Json& row : requests) shown.insert(textOf(row, "id"));
  // Checks both directions: an open request must be shown and any other must not. As the view was
  // read for one organization, an open demo request of another would fail here.
  for (const Json& request : world.backend->rows("service_requests").elements()) {
    const std::string status = textOf(request, "status");
    const bool open = request["due_date"].isString() && status != "completed" && status != "cancelled";
    EXPECT_EQ(shown.count(textOf(request, "id")) == 1, open) << textOf(request, "title");
  }
  // Something falls due today, so the current week shows both sources.
  const std::string today = localSeedDay().toIsoString();
  auto dueToday = [&today](const std::vector<Json>& rows) {
    return std::any_of(rows.begin(), rows.end(),
                       [&today](const Json& r) { return textOf(r, "day") == today; });
  };
  EXPECT_TRUE(dueToday(plans));
  EXPECT_TRUE(dueToday(requests));
}

TEST(CalendarSourcesArea, WhoReadsTheRentalSchedule) {
  // A caller who is not signed in gets PGRST301 here, though the views simply show them no rows.
  // 2026-12-01 to 2027-01-02 is 31 days of December and one of January, 32 in all, just past the
  // limit.
  expectCalls({
      {"the owner", "owner", kSchedule, scheduleParams(), "none"},
      {"the owner of the second organization", "owner", kSchedule,
       scheduleParams("2026-12-14", "2026-12-21", demo::kSecondOrganizationId), "none"},
      {"the member without rentals.view", "member", kSchedule, scheduleParams(), "42501"},
      {"the portal's customer", "portal", kSchedule, scheduleParams(), "42501"},
      {"a stranger", "stranger", kSchedule, scheduleParams(), "42501"},
      {"nobody signed in", "anonymous", kSchedule, scheduleParams(), "PGRST301"},
      {"a window of 32 days", "owner", kSchedule, scheduleParams("2026-12-01", "2027-01-02"), "22023"},
      {"an empty window", "owner", kSchedule, scheduleParams("2026-12-14", "2026-12-14"), "22023"},
      {"a day that does not exist", "owner", kSchedule, scheduleParams("2026-02-30", "2026-03-02"), "22023"},
  });
  // The counterpart of the member refused above: one added rentals.view grant is enough to open
  // the schedule.
  ViewWorld member("member", [](kit::backend::testing::FakeBackend& b) {
    appendRow(b, "organization_member_capabilities",
              Json{{"id", "rentals-view-grant"},
                   {"service_company_id", demo::kOrganizationId},
                   {"profile_id", demo::kMemberId},
                   {"capability_key", "rentals.view"}});
  });
  EXPECT_EQ(member.schedule(scheduleParams())["organizationId"], demo::kOrganizationId);
}

TEST(CalendarSourcesArea, TheScheduleCutsDaysInTheOrganizationsZone) {
  ViewWorld world("owner");
  // The spring change in Warsaw: a day of 23 hours between two of 24.
  const Json spring = world.schedule(scheduleParams("2026-03-28", "2026-03-31"));
  EXPECT_EQ(spring["timeZone"], "Europe/Warsaw");
  ASSERT_EQ(spring["days"].size(), 3u);
  EXPECT_EQ(spring["days"][0], (Json{{"day", "2026-03-28"},
                                     {"start", "2026-03-27T23:00:00.000Z"},
                                     {"end", "2026-03-28T23:00:00.000Z"}}));
  // 29 March starts at 23:00Z on the 28th and ends at 22:00Z, 23 hours later, because Warsaw moves
  // from one to two hours ahead of UTC. The next day has to start at that same instant, leaving no
  // gap or overlap.
  EXPECT_EQ(spring["days"][1]["end"], "2026-03-29T22:00:00.000Z");
  EXPECT_EQ(spring["days"][2]["start"], "2026-03-29T22:00:00.000Z");
  // The issued and the reserved demo rentals around the new year; drafts, returns and cancellations never.
  const Json winter = world.schedule(scheduleParams("2026-12-28", "2027-01-04"));
  std::set<std::string> statuses;
  for (const Json& entry : winter["entries"].elements()) statuses.insert(textOf(entry, "status"));
  // The set folds repeats, so equality asks for at least one rental of each status and none of any
  // other.
  EXPECT_EQ(statuses, (std::set<std::string>{"issued", "reserved"}));
  // Without a zone there is nothing to cut.
  ViewWorld zoneless("owner", [](kit::backend::testing::FakeBackend& b) {
    // The table stays but holds no rows, as for an organization that never chose a zone.
    b.setTable("organization_calendar_settings", Json::array());
  });
  // The whole reply is compared, which also pins the null zone and the presence of both empty
  // lists.
  EXPECT_EQ(zoneless.schedule(scheduleParams()), (Json{{"organizationId", demo::kOrganizationId},
                                                       {"timeZone", nullptr},
                                                       {"days", Json::array()},
                                                       {"entries", Json::array()}}));
}

}  // namespace
}  // namespace talvaris::localbackend
