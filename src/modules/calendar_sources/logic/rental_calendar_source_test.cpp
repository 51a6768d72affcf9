// The rentals' calendar source: who gets entries, the call's civil dates, and rights or a context that
// change during the call.
#include "src/modules/calendar_sources/logic/rental_calendar_source.h"

#include <gtest/gtest.h>

#include "src/modules/calendar_sources/testing/calendar_source_world.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::calendar_sources {
namespace {

using kit::Json;
using testing::CalendarSourcesWorld;
using testing::kOrg;

constexpr const char* kRpc = "get_my_rental_calendar_schedule_v1";

struct RentalSourceWorld : CalendarSourcesWorld {
  RentalSourceWorld() {
    // Every call is answered with the same three days from 9 March and one rental on the 10th,
    // whatever its parameters. The handler captures `this`, so the world has to stay where it was
    // built.
    backend->onRpc(kRpc, [this](const Json& params, const auto&) {
      sent.push_back(params);
      return testing::rentalReply(
          testing::warsawMarchDays(9, 3),
          Json::array({testing::rentalEntry("r-1", "2026-03-10T08:00:00Z", "2026-03-10T12:00:00Z")}));
    });
  }
  std::shared_ptr<RentalCalendarSource> source = std::make_shared<RentalCalendarSource>(reader());
  kit::Future<std::vector<CalendarDayEntry>> list(int days = 3) {
    return source->list(window(2026, 3, 9, days));
  }
  std::vector<Json> sent;
};

TEST(RentalCalendarSource, ListsOnlyWithBothRightsAndBothModules) {
  // The 1 is the number of entries a listed case gets: 08:00 to 12:00 UTC is 09:00 to 13:00 in
  // Warsaw, so the rental touches only 10 March. The count of sent parameters shows that a refused
  // case makes no call.
  testing::expectListedOnlyFor<RentalSourceWorld>(
      {
          {"an owner", "owner", {}, "", true},
          {"a member with both rights", "member", {"calendar.view", "rentals.view"}, "", true},
          {"a member without rentals.view", "member", {"calendar.view"}, "", false},
          {"the rentals module closed", "owner", {}, "rentals", false},
          {"the calendar module closed", "owner", {}, "calendar", false},
      },
      1, [](RentalSourceWorld&) {}, [](RentalSourceWorld& world) { return world.sent.size(); });
}

TEST(RentalCalendarSource, SendsTheWindowsCivilDatesAndRefusesALongWindow) {
  RentalSourceWorld world;
  ASSERT_EQ(world.outcome(world.list()), "");
  ASSERT_EQ(world.sent.size(), 1u);
  // The end date is exclusive: three days from 9 March cover the 9th, 10th and 11th, and the 12th
  // is sent.
  EXPECT_EQ(
      world.sent[0],
      (Json{{"organization_id_input", kOrg}, {"from_input", "2026-03-09"}, {"until_input", "2026-03-12"}}));
  // A window of 32 days is refused, and the unchanged count below shows that the refusal comes
  // before the call.
  EXPECT_EQ(world.outcome(world.list(32)), "Invalid calendar range");
  EXPECT_EQ(world.sent.size(), 1u);
}

TEST(RentalCalendarSource, RightsOrAContextChangedDuringTheCallFailAsAStaleContext) {
  struct Case {
    const char* name;
    std::function<void(RentalSourceWorld&)> meanwhile;
    std::string error;
  };
  // The first case is the control: it shows that holding and releasing the call does not itself
  // cause a failure. The second leaves the session alone and takes away one of the two rights.
  const std::vector<Case> cases = {
      {"nothing changes", [](RentalSourceWorld&) {}, ""},
      {"rentals.view is withdrawn", [](RentalSourceWorld& world) { world.grant({"calendar.view"}); },
       StaleActiveOrganizationContextException::text},
      {"the session changes", [](RentalSourceWorld& world) { world.bumpAuthEpoch(); },
       StaleActiveOrganizationContextException::text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RentalSourceWorld world;
    world.actAs("member", {"calendar.view", "rentals.view"});
    // The injected failure keeps the call pending until releasePending, so each change lands after
    // the first rights check and before the second.
    world.backend->inject("POST", std::string("/rest/v1/rpc/") + kRpc,
                          kit::backend::testing::InjectedFailure::timeout());
    auto listing = world.list();
    EXPECT_EQ(world.outcome(listing), "pending");
    c.meanwhile(world);
    world.backend->releasePending();
    EXPECT_EQ(world.outcome(listing), c.error);
  }
}

TEST(RentalCalendarSource, AnOrganizationWithoutTheTimeZoneGetsTheRequiredState) {
  RentalSourceWorld world;
  // Set after the constructor's handler, so this reply with a null time zone answers the call.
  world.backend->onRpc(kRpc, [](const Json&, const auto&) {
    return testing::rentalReply(Json::array(), Json::array(), nullptr);
  });
  auto listing = world.list();
  // The loop is run directly because outcome() gives only the failure's text, while this test
  // checks the exception's type.
  world.loop.runUntilIdle();
  ASSERT_TRUE(listing.hasError());
  EXPECT_THROW(std::rethrow_exception(listing.error()), calendar::CalendarSourceTimeZoneRequired);
}

}  // namespace
}  // namespace talvaris::calendar_sources
