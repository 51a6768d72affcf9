// The work-order sections' bindings: the schedule loader asks the backend only with both modules open and
// "calendar.view", the calendar gets the schedule only while the work-order module is open, and the details
// page gets its three hosted sections.
#include "src/modules/work_orders/work_orders_bindings.h"

#include <gtest/gtest.h>

#include <map>

#include "kit/backend/testing/fake_backend.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/platform/module_access_decision.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

using kit::Json;

struct SectionBindingsWorld : testing::OrganizationContextTestWorld {
  explicit SectionBindingsWorld(std::map<std::string, bool> open)
      : testing::OrganizationContextTestWorld(overridesFor(open)) {
    backend->onRpc("get_my_calendar_service_schedule_v1", [](const Json&, const auto&) {
      return Json{{"timeZone", nullptr}};
    });
    backend->onRpc("get_organization_machine_service_work_order_schedule",
                   [](const Json&, const auto&) { return Json::array(); });
    signIn("p1");
  }
  static std::vector<kit::Override> overridesFor(std::map<std::string, bool> open) {
    std::vector<kit::Override> overrides{
        currentModuleAccessProvider.overrideWith([open](kit::Ref&, const ModuleKey& key) {
          const auto found = open.find(key.value());
          return kit::Future<ModuleAccessDecision>::ready(
              found != open.end() && found->second
                  ? ModuleAccessDecision::allowed()
                  : ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
        })};
    for (kit::Override& o : workOrderSectionProviderOverrides()) overrides.push_back(std::move(o));
    return overrides;
  }
  std::string load(const std::string& organization) {
    auto loader = container.read(workOrderCalendarScheduleLoaderProvider);
    auto week = loader->getForRange(OrganizationId::require(organization), kit::DateTime::local(2026, 3, 2),
                                    kit::DateTime::local(2026, 3, 9));
    loop.runUntilIdle();
    if (!week.hasError()) return "";
    try {
      std::rethrow_exception(week.error());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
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
      {"another organization than the active one", true, true, "owner", {}, "o2", "Calendar unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SectionBindingsWorld world({{"calendar", c.calendar}, {"machine_service_work_orders", c.workOrders}});
    world.capabilityKeys["o1"] = c.keys;
    world.setContext(world.context("o1", c.role));
    EXPECT_EQ(world.load(c.organization), c.error);
    EXPECT_EQ(world.scheduleCalls(), c.error.empty() ? 1u : 0u);
  }
}

TEST(WorkOrderSectionBindings, TheCalendarGetsTheScheduleWhileTheWorkOrderModuleIsOpen) {
  for (bool open : {true, false}) {
    SectionBindingsWorld world({{"calendar", true}, {"machine_service_work_orders", open}});
    world.setContext(world.context("o1", "owner"));
    auto sub = world.container.listen(calendarWeekContributionsProvider, [](const auto*, const auto&) {});
    world.loop.runUntilIdle();
    const std::vector<CalendarWeekContribution> contributions =
        world.container.read(calendarWeekContributionsProvider);
    ASSERT_EQ(contributions.size(), open ? 1u : 0u);
    if (open) {
      EXPECT_EQ(contributions[0].key, "machine_service_work_orders");
    }
  }
  SectionBindingsWorld world({});
  const WorkOrderDetailsHostedSections hosted = world.container.read(workOrderDetailsHostedSectionsProvider);
  EXPECT_TRUE(hosted.partsUsed && hosted.completionReport && hosted.billingSummary);
}

}  // namespace
}  // namespace talvaris
