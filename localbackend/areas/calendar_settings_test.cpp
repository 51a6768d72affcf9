// The calendar time zone on the wire, signed in as the demo people: staff read it, the owner sets it against
// the revision read, and unknown names, stale revisions and other callers are refused.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Installs the accounts and calendar settings areas, then drops the first demo organization's
// settings row, so that tests start there from revision 0 while the second organization keeps its
// seeded row. A test signs in first and then uses set and read, which both go through call: it
// sends the RPC, drains the loop and turns the outcome into a string, empty for success. The last
// test works without this world, from a table of callers, and counts on the seeded row at revision
// 1.
struct CalendarAreaWorld : talvaris::testing::TestWorld {
  CalendarAreaWorld() {
    // Has to come before the table is replaced: the filter below keeps rows that the seeding put
    // there.
    installLocalAreas(*backend, {"accounts", "calendar_settings"});
    // The demo organization before its zone is first set.
    backend->setTable("organization_calendar_settings",
                      Json::array(selectRows(*backend, "organization_calendar_settings", [](const Json& row) {
                        return textOf(row, "service_company_id") != demo::kOrganizationId;
                      })));
  }
  void signInOnTheWire(const char* email, const char* password) {
    // The qualifier is needed: inside the struct the plain name finds this method, which hides the
    // free function.
    localbackend::signInOnTheWire(*client, loop, email, password);
  }
  // The reply, or the refusal's code.
  std::string call(const char* rpc, Json params, Json* reply = nullptr) {
    kit::Future<Json> answer = client->rpc(rpc, std::move(params));
    // The answer settles while the loop runs. If it is still open afterwards, "pending" shows up
    // as an ordinary mismatch in the test.
    loop.runUntilIdle();
    if (!answer.isReady()) return "pending";
    if (!answer.hasError()) {
      // Written on success only; after a refusal the caller's Json stays as it was.
      if (reply) *reply = answer.value();
      return "";
    }
    try {
      // Rethrowing is how the stored exception gets its type back. The BackendError handler stands
      // before the general one, so a refusal yields its code and not its message.
      std::rethrow_exception(answer.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  std::string set(const std::string& zone, std::int64_t revision) {
    return call("set_my_calendar_time_zone_v1", Json{{"organization_id_input", demo::kOrganizationId},
                                                     {"time_zone_input", zone},
                                                     {"expected_revision_input", revision}});
  }
  Json read(const char* organization = demo::kOrganizationId) {
    Json reply;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. After a refusal the default Json is returned and the test goes on.
    EXPECT_EQ(call("get_my_calendar_time_zone_v1", Json{{"organization_id_input", organization}}, &reply),
              "");
    return reply;
  }
};

TEST(CalendarSettingsArea, TheOwnerSetsTheZoneAgainstTheRevisionRead) {
  CalendarAreaWorld world;
  world.signInOnTheWire("owner@demo.talvaris.test", "demo-owner-1");
  EXPECT_EQ(world.read(), (Json{{"timeZone", nullptr}, {"revision", 0}}));
  struct Case {
    const char* zone;
    std::int64_t revision;
    const char* code;
  };
  // The order matters, as the cases share one world. The first three are refused and leave
  // revision 0, the fourth saves and makes it 1, so the same 0 is stale in the fifth; the sixth
  // expects 1 and leaves 2.
  const Case cases[] = {
      {"Warsaw", 0, "22023"},          // not a full name
      {"Europe/Nowhere", 0, "22023"},  // unknown to the database
      {"Europe/Warsaw", 3, "40001"},   // another revision
      {"Europe/Warsaw", 0, ""},        // saved: revision 1
      {"Europe/Berlin", 0, "40001"},   // the revision moved on
      {"Europe/Berlin", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(world.set(c.zone, c.revision), c.code) << c.zone << " " << c.revision;
  EXPECT_EQ(world.read(), (Json{{"timeZone", "Europe/Berlin"}, {"revision", 2}}));
  // Stored for the organization alone: the other one keeps its zone and revision.
  expectColumns(
      storedRow(*world.backend, "organization_calendar_settings", std::string("c1-") + demo::kOrganizationId),
      {{"service_company_id", demo::kOrganizationId}, {"time_zone", "Europe/Berlin"}, {"revision", 2}});
  // A write that matched rows too widely would show here as a changed zone or a revision other
  // than 1.
  expectColumns(
      storedRow(*world.backend, "organization_calendar_settings", "c1000000-0000-4000-8000-000000000002"),
      {{"service_company_id", demo::kSecondOrganizationId}, {"time_zone", "Europe/Warsaw"}, {"revision", 1}});
}

TEST(CalendarSettingsArea, AMemberReadsButDoesNotSetAndAPortalUserDoesNeither) {
  CalendarAreaWorld world;
  world.signInOnTheWire("member@demo.talvaris.test", "demo-member-1");
  EXPECT_EQ(world.read()["revision"], Json(0));
  // The owner could save with these same arguments, so the refusal rests on the role alone.
  EXPECT_EQ(world.set("Europe/Warsaw", 0), "42501");

  // A world of its own, so nothing of the member's session carries over to the portal user.
  CalendarAreaWorld portal;
  portal.signInOnTheWire("portal@demo.talvaris.test", "demo-portal-1");
  EXPECT_EQ(
      portal.call("get_my_calendar_time_zone_v1", Json{{"organization_id_input", demo::kOrganizationId}}),
      "42501");
}

TEST(CalendarSettingsArea, TheCallsRefuseWhomTheyMust) {
  // A null revision leaves the key out of the parameters altogether, which gives the case of a
  // caller who never sent one.
  auto zone = [](kit::Json revision, const char* name) {
    kit::JsonObjectBuilder params;
    params.set("organization_id_input", demo::kOrganizationId);
    params.set("time_zone_input", name);
    if (!revision.isNull()) params.set("expected_revision_input", revision);
    return params.build();
  };
  const kit::Json organization{{"organization_id_input", demo::kOrganizationId}};
  // Each row names the case, the caller, the RPC, its parameters and the expected code, "none" for
  // success. The refused owner calls each have one thing wrong: 18446744073709551615, for
  // instance, is above the signed 64-bit maximum of 9223372036854775807, while its zone is valid.
  expectCalls({
      {"a stranger reads no zone", "stranger", "get_my_calendar_time_zone_v1", organization, "42501"},
      {"a portal member reads no zone", "portal", "get_my_calendar_time_zone_v1", organization, "42501"},
      {"a member reads the zone", "member", "get_my_calendar_time_zone_v1", organization, "none"},
      {"a member sets no zone", "member", "set_my_calendar_time_zone_v1", zone(kit::Json(1), "Europe/Berlin"),
       "42501"},
      {"a zone without the revision read", "owner", "set_my_calendar_time_zone_v1",
       zone(kit::Json(), "Europe/Berlin"), "22023"},
      {"a revision past the 64-bit range", "owner", "set_my_calendar_time_zone_v1",
       zone(kit::Json::parse("18446744073709551615"), "Europe/Berlin"), "22023"},
      {"an unknown zone", "owner", "set_my_calendar_time_zone_v1", zone(kit::Json(1), "Europe/Atlantis"),
       "22023"},
      {"a stale revision", "owner", "set_my_calendar_time_zone_v1", zone(kit::Json(0), "Europe/Berlin"),
       "40001"},
      {"the owner sets the zone", "owner", "set_my_calendar_time_zone_v1",
       zone(kit::Json(1), "Europe/Berlin"), "none"},
  });
}

}  // namespace
}  // namespace talvaris::localbackend
