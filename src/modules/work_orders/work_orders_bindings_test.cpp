// The work-order sections' bindings: the schedule loader asks the backend only for the current organization
// with both modules open and "calendar.view", and discards a read when they went during it; the calendar
// gets the schedule unless the work-order module is known to be closed; the details page gets its three
// hosted sections.
#include "src/modules/work_orders/work_orders_bindings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "kit/async/completer.h"

#include "kit/backend/testing/fake_backend.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/platform/module_access_decision.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::work_orders {
namespace {

using kit::Json;

using Access = std::map<std::string, std::optional<bool>>;  // none: the decision stays loading

// The decisions kept loading; outlives the world's container, so nothing it holds keeps the container's
// builds alive.
struct HeldDecisions {
  // One entry is added for each loading decision that is read. Keeping the completer here leaves
  // its future unsettled, since nothing in this test ever completes it; a waiting read moves on
  // only when setAccess makes the decision be read again.
  std::vector<kit::Completer<ModuleAccessDecision>> held;
};

// Bases are built in the order written, so HeldDecisions has to come first: overridesFor takes a
// reference to held while the second base is still being constructed. Swapping the two would hand
// out a reference to a vector that doesn't exist yet, and would destroy it before the container.
struct SectionBindingsWorld : HeldDecisions, talvaris::testing::OrganizationContextTestWorld {
  // Moves the map behind a shared pointer before the bases are built, so the override and the
  // access member work on one map and setAccess can change what the override answers.
  explicit SectionBindingsWorld(Access open)
      : SectionBindingsWorld(std::make_shared<Access>(std::move(open)), 0) {}
  // The unused int keeps this overload out of one-argument calls such as world({}), where the
  // empty braces could also make a null pointer.
  SectionBindingsWorld(std::shared_ptr<Access> open, int)
      : talvaris::testing::OrganizationContextTestWorld(overridesFor(open, held)), access(open) {
    // Both RPCs get the smallest answer the loader accepts, so a read that passes its checks ends
    // without an error.
    backend->onRpc("get_my_calendar_service_schedule_v1", [](const Json&, const auto&) {
      return Json{{"timeZone", nullptr}};
    });
    backend->onRpc("get_organization_machine_service_work_order_schedule",
                   [](const Json&, const auto&) { return Json::array(); });
    signIn(talvaris::testing::testProfile("p1"));
  }
  static std::vector<kit::Override> overridesFor(std::shared_ptr<Access> open,
                                                 std::vector<kit::Completer<ModuleAccessDecision>>& held) {
    // Three answers for a module key: a present true is allowed, a present false or a key not in
    // the map is denied, and a present nullopt stays loading. A world built from {} therefore
    // denies every module.
    std::vector<kit::Override> overrides{
        currentModuleAccessProvider.overrideWith([open, &held](kit::Ref&, const ModuleKey& key) {
          const auto found = open->find(key.value());
          // This tests whether the optional is empty, not whether it holds false; a stored false
          // goes on to the denial below.
          if (found != open->end() && !found->second) return held.emplace_back().future();
          return kit::Future<ModuleAccessDecision>::ready(
              found != open->end() && *found->second
                  ? ModuleAccessDecision::allowed()
                  : ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
        })};
    // Adds the bindings under test beside the faked decisions, so the real loader and
    // contributions run against the map.
    for (kit::Override& o : workOrderSectionProviderOverrides()) overrides.push_back(std::move(o));
    return overrides;
  }
  // Starts a read over the seven days from 2 March 2026 without running the loop, so a test can
  // change the world before the read settles.
  kit::Future<WorkOrderCalendarSchedule> start(const std::string& organization) {
    auto loader = container.read(workOrderCalendarScheduleLoaderProvider);
    return loader->getForRange(OrganizationId::require(organization), kit::DateTime::local(2026, 3, 2),
                               kit::DateTime::local(2026, 3, 9));
  }
  // Sums up a read as one string that the case tables can compare: empty for success, "pending"
  // while it is open, otherwise the exception's message. It runs the loop first, and may be called
  // again on the same future after the world has changed.
  std::string outcome(const kit::Future<WorkOrderCalendarSchedule>& week) {
    loop.runUntilIdle();
    if (!week.hasError()) return week.isReady() ? "" : "pending";
    try {
      std::rethrow_exception(week.error());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  std::string load(const std::string& organization) { return outcome(start(organization)); }
  // Changes the decisions the next reads get.
  void setAccess(const std::string& module, std::optional<bool> open) {
    (*access)[module] = open;
    // Makes the override run again and look at the changed map; a decision already given would
    // otherwise stand.
    container.invalidate(currentModuleAccessProvider);
  }
  std::shared_ptr<Access> access;
  // Counts only the calendar RPC, which is enough to tell whether the loader got as far as the
  // backend.
  std::size_t scheduleCalls() const {
    return backend->callsTo("POST", "/rest/v1/rpc/get_my_calendar_service_schedule_v1").size();
  }
};

TEST(WorkOrderSectionBindings, TheScheduleLoaderNeedsBothModulesAndTheCalendarView) {
  struct Case {
    const char* name;
    bool calendar;
    bool workOrders;
    std::string role;
    std::vector<std::string> keys;
    std::string organization;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"an owner with both modules", true, true, "owner", {}, "o1", ""},
      {"a member with the calendar view", true, true, "member", {"calendar.view"}, "o1", ""},
      {"a member without it", true, true, "member", {"customers.view"}, "o1", "Calendar unavailable"},
      {"the calendar module closed", false, true, "owner", {}, "o1", "Calendar unavailable"},
      {"the work-order module closed", true, false, "owner", {}, "o1", "Calendar unavailable"},
      {"another organization than the active one",
       true,
       true,
       "owner",
       {},
       "o2",
       StaleActiveOrganizationContextException::text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so the call count starts at zero.
    SectionBindingsWorld world({{"calendar", c.calendar}, {"machine_service_work_orders", c.workOrders}});
    world.capabilityKeys["o1"] = c.keys;
    // The context is for "o1" in each case. In the last case both modules are open and the role is
    // owner, so only the requested "o2" can cause the refusal.
    world.setContext(world.context(talvaris::testing::testOrganization("o1"), c.role));
    EXPECT_EQ(world.load(c.organization), c.error);
    // A refused case must make no call at all: the checks come before the request, not just before
    // the result is handed over.
    EXPECT_EQ(world.scheduleCalls(), c.error.empty() ? 1u : 0u);
  }
}

TEST(WorkOrderSectionBindings, AReadIsDiscardedWhenTheRightsOrTheContextChangeDuringIt) {
  struct Case {
    const char* name;
    std::function<void(SectionBindingsWorld&)> meanwhile;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"nothing changes", [](SectionBindingsWorld&) {}, ""},
      {"the calendar module is closed",
       [](SectionBindingsWorld& world) { world.setAccess("calendar", false); }, "Calendar unavailable"},
      {"the work-order module is closed",
       [](SectionBindingsWorld& world) { world.setAccess("machine_service_work_orders", false); },
       "Calendar unavailable"},
      {"another organization becomes active",
       [](SectionBindingsWorld& world) {
         world.setContext(world.context(talvaris::testing::testOrganization("o2"), "owner"));
       },
       StaleActiveOrganizationContextException::text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionBindingsWorld world({{"calendar", true}, {"machine_service_work_orders", true}});
    // Gives "o2" the same configuration as "o1", so the switch of organization is the only
    // difference in the last case.
    world.configurations["o2"] = world.configurations["o1"];
    world.setContext(world.context(talvaris::testing::testOrganization("o1"), "owner"));
    // The injected timeout holds the call open until releasePending, which leaves a gap to change
    // the world in. In the first case nothing changes and the released call still succeeds.
    world.backend->inject("POST", "/rest/v1/rpc/get_my_calendar_service_schedule_v1",
                          kit::backend::testing::InjectedFailure::timeout());
    auto week = world.start("o1");
    // This also runs the loop, so the checks before the read have passed and the call is waiting
    // when the change is made.
    EXPECT_EQ(world.outcome(week), "pending");
    c.meanwhile(world);
    world.backend->releasePending();
    EXPECT_EQ(world.outcome(week), c.error);
  }
}

TEST(WorkOrderSectionBindings, TheCalendarLeavesTheScheduleOutOnlyOnceTheWorkOrderModuleIsRefused) {
  struct Case {
    const char* name;
    std::optional<bool> open;
    std::size_t contributions;
  };
  const std::vector<Case> cases = {
      {"allowed", true, 1}, {"refused", false, 0}, {"still loading", std::nullopt, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionBindingsWorld world({{"calendar", true}, {"machine_service_work_orders", c.open}});
    world.setContext(world.context(talvaris::testing::testOrganization("o1"), "owner"));
    // Listening starts the provider before the loop runs, and sub stays in scope until the settled
    // list has been read.
    auto sub = world.container.listen(calendarWeekContributionsProvider, [](const auto*, const auto&) {});
    world.loop.runUntilIdle();
    const std::vector<CalendarWeekContribution> contributions =
        world.container.read(calendarWeekContributionsProvider);
    // Asserted, not expected, because the next check indexes the first element.
    ASSERT_EQ(contributions.size(), c.contributions);
    if (c.contributions == 1) {
      EXPECT_EQ(contributions[0].key, "machine_service_work_orders");
    }
  }
  // While the decision loads, a read waits for it and is refused when it turns out closed.
  SectionBindingsWorld loading({{"calendar", true}, {"machine_service_work_orders", std::nullopt}});
  loading.setContext(loading.context(talvaris::testing::testOrganization("o1"), "owner"));
  auto week = loading.start("o1");
  EXPECT_EQ(loading.outcome(week), "pending");
  // The held decision is replaced by an open one, and the read started before that goes on and
  // ends without an error.
  loading.setAccess("machine_service_work_orders", true);
  EXPECT_EQ(loading.outcome(week), "");
  // With every module denied the three sections are still there: they come from the overrides and
  // don't depend on a decision.
  SectionBindingsWorld world({});
  const WorkOrderDetailsHostedSections hosted = world.container.read(workOrderDetailsHostedSectionsProvider);
  EXPECT_TRUE(hosted.partsUsed && hosted.completionReport && hosted.billingSummary);
}

}  // namespace
}  // namespace talvaris::work_orders
