// The work-order sections' area through the real client: the part usages of the organization's orders, the
// completion report read and written by the report controller, the schedule in both its forms (with and
// without the organization's calendar time zone) passing the client's checks, and the caller checks.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/data/work_order_schedule_repository.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/logic/work_order_report_controller.h"
#include "src/modules/work_orders/logic/work_order_service_schedule.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Runs the area behind the real client, repositories and controllers, with one signed-in owner and
// a set of installed demo areas. A call is started, the event loop is run until idle, and then the
// result or the backend's tables are inspected. The world built here fixes the local time zone,
// the ids of new rows and their creation time, so expected times can be written out as constants.
// The store override below lets service requests be read through the same client. The last test
// hands its calls to a shared table-driven helper instead of using this world.
std::vector<kit::Override> sectionsAreaStores() {
  return {service_requests::organizationServiceRequestReadStoreProvider.overrideWith([](kit::Ref& ref) {
    return std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore>(
        std::make_shared<service_requests::SupabaseOrganizationServiceRequestReadStore>(
            ref.watch(backendClientProvider)));
  })};
}

// Tests build a fresh world each, so rows changed by one do not reach another. The insert hook
// captures this, so a world must stay where it was constructed.
struct SectionsAreaWorld : testing::OrganizationContextTestWorld {
  // Kit's local dates follow this zone, not the machine's. It is set before the constructor body
  // runs, so seeding and sign-in already happen under it.
  kit::testing::ScopedLocalTimeZone zone{"Europe/Warsaw"};
  SectionsAreaWorld() : testing::OrganizationContextTestWorld(sectionsAreaStores()) {
    // The sections area needs its neighbors: its handlers read customers, devices, work orders and
    // calendar settings, which it does not seed itself.
    installLocalAreas(*backend, {"accounts", "devices", "inventory", "service_requests", "work_orders",
                                 "calendar_settings", "work_order_sections"});
    // As the stand-in's inserts do: a new row gets its id and creation time.
    backend->setInsertDefaults([this](const std::string&, Json row) {
      return kit::JsonObjectBuilder(row)
          .set("id", "d7e9f1a3-5b7c-4d9e-8f1a-00000000010" + std::to_string(++inserted))
          .set("created_at", "2026-01-17T12:00:00.000000Z")
          .build();
    });
    // The sign-in gives the client a session for the backend's caller checks, while setContext
    // tells the controllers which organization and role they work for. The tests need both.
    localbackend::signInOnTheWire(*client, loop, "owner@demo.talvaris.test", "demo-owner-1");
    setContext(context(talvaris::testing::testOrganization(demo::kOrganizationId), "owner"));
  }
  // Counts inserts into all tables together, not per table.
  int inserted = 0;
  // Returns an empty text on success, the code of a backend refusal, or the message of another
  // exception. A failed comparison thus shows what really happened.
  std::string codeOf(const std::string& rpc, Json params) {
    auto reply = client->rpc(rpc, std::move(params));
    loop.runUntilIdle();
    if (!reply.hasError()) return "";
    try {
      // The reply holds the error as an exception pointer; rethrowing it is the way to reach its
      // type and its code.
      std::rethrow_exception(reply.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  // Reads Monday 19 January up to, but not including, Monday 26 January 2026 through the
  // repository, which uses the zoned or the older form depending on the calendar settings.
  work_orders::WorkOrderCalendarSchedule week() {
    work_orders::WorkOrderScheduleRepository schedules(client);
    auto read = schedules.getForRange(OrganizationId::require(demo::kOrganizationId),
                                      kit::DateTime::local(2026, 1, 19), kit::DateTime::local(2026, 1, 26));
    loop.runUntilIdle();
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here
    // and an empty schedule is returned. Callers' own checks then still run.
    EXPECT_FALSE(read.hasError());
    return read.hasError() ? work_orders::WorkOrderCalendarSchedule{} : read.value();
  }
};

TEST(WorkOrderSectionsArea, PartUsagesAndReportsOfTheDemoOrdersLoad) {
  SectionsAreaWorld world;
  (void)world.container.read(work_orders::workOrderPartUsageControllerProvider);
  (void)world.container.read(work_orders::workOrderReportControllerProvider);
  // The reads above create the controllers and start their loading; the data arrives only while
  // the loop runs, so the state has to be read again afterwards.
  world.loop.runUntilIdle();
  const work_orders::WorkOrderPartUsageHistoryState usages =
      world.container.read(work_orders::workOrderPartUsageControllerProvider);
  ASSERT_EQ(usages.phase, kit::LoadPhase::ready);
  // All three seeded usages, over two orders, must come back, which also shows that both orders
  // are found through the organization's customers.
  EXPECT_EQ(usages.items().size(), 3u);
  const auto report = world.container.read(work_orders::workOrderReportControllerProvider.notifier())
                          ->reportFor(WorkOrderId::require(demo::kWorkOrderCompletedId));
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->laborMinutes, 330);

  // The in-progress order is completed with a report the stand-in stores, and only once.
  auto reports = world.container.read(work_orders::workOrderReportControllerProvider.notifier());
  // Starts from an order without a seeded report; the completed demo order already has one.
  work_orders::WorkOrderReport added{.workOrderId = WorkOrderId::require(demo::kWorkOrderInProgressId)};
  added.summary = "Naprawiono";
  added.actionsPerformed = "Wymiana zaworu";
  added.laborMinutes = 150;
  added.laborCost = kit::Decimal(300);
  auto done = reports->completeWorkOrder(added);
  world.loop.runUntilIdle();
  ASSERT_TRUE(done.isReady());
  // Rethrows the error to put its message into the test output, where a bare hasError check would
  // tell only that something failed.
  if (done.hasError()) {
    try {
      std::rethrow_exception(done.error());
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_TRUE(reports->reportFor(WorkOrderId::require(demo::kWorkOrderInProgressId)).has_value());
  // The same report is sent a second time. It must fail with the specific refusal, not with just
  // any error.
  auto again = reports->completeWorkOrder(added);
  world.loop.runUntilIdle();
  ASSERT_TRUE(again.hasError());
  EXPECT_EQ(work_orders::workOrderRefusalOf(again.error()), work_orders::WorkOrderRefusal::alreadyReported);
}

// The order a report is written for is completed in the same call, finished when the report was stored;
// a finish time already set stays, and a cancelled order stays cancelled.
TEST(WorkOrderSectionsArea, AStoredReportCompletesItsOrder) {
  // One row gives the order's state before the report and the state expected after it. The times
  // are texts because they are compared with the stored column as it stands.
  struct Case {
    const char* name;
    const char* status;      // of the order before the report
    const char* finishedAt;  // nullptr: none
    const char* statusAfter;
    const char* finishedAfter;  // nullptr: none
  };
  // The expected 12:00 is the creation time the world gives to the inserted report; 10:30 was on
  // the order before and must survive. The cancelled order keeps both its status and its empty
  // finish time.
  const Case cases[] = {
      {"an order in progress", "in_progress", nullptr, "completed", "2026-01-17T12:00:00.000000Z"},
      {"an order waiting for parts", "waiting_for_parts", nullptr, "completed",
       "2026-01-17T12:00:00.000000Z"},
      {"an order with its finish time", "in_progress", "2026-01-17T10:30:00.000000Z", "completed",
       "2026-01-17T10:30:00.000000Z"},
      {"a cancelled order", "cancelled", nullptr, "cancelled", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case is needed because a stored report would otherwise still be there
    // for the next one.
    SectionsAreaWorld world;
    // Puts the demo order into the case's starting state directly in the table. With no finish
    // time the column is set to JSON null, so these cases take the null branch of
    // completeReportedOrder, not the one for a missing column.
    updateRows(
        *world.backend, "work_orders",
        [](const Json& row) { return textOf(row, "id") == demo::kWorkOrderInProgressId; },
        [&](Json row) {
          row = withColumn(std::move(row), "status", Json(c.status));
          return withColumn(std::move(row), "finished_at", c.finishedAt ? Json(c.finishedAt) : Json());
        });
    // A copy of the other orders, compared at the end, catches an update that reaches more rows
    // than the reported one.
    const std::vector<Json> othersBefore = selectRows(*world.backend, "work_orders", [](const Json& row) {
      return textOf(row, "id") != demo::kWorkOrderInProgressId;
    });
    work_orders::WorkOrderReport report{.workOrderId = WorkOrderId::require(demo::kWorkOrderInProgressId)};
    report.summary = "Naprawiono";
    report.actionsPerformed = "Wymiana zaworu";
    // Uses the repository directly, without the report controller, so that the change of the order
    // comes from the insert hook.
    auto added = work_orders::WorkOrderReportRepository(world.client).addReport(report);
    world.loop.runUntilIdle();
    ASSERT_TRUE(added.isReady());
    // Holds for the cancelled order too: its report is stored without an error, and just the order
    // stays as it was.
    EXPECT_FALSE(added.hasError());
    const std::vector<Json> order = selectRows(*world.backend, "work_orders", [](const Json& row) {
      return textOf(row, "id") == demo::kWorkOrderInProgressId;
    });
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0]["status"], c.statusAfter);
    EXPECT_EQ(order[0]["finished_at"], c.finishedAfter ? Json(c.finishedAfter) : Json());
    EXPECT_EQ(selectRows(*world.backend, "work_orders",
                         [](const Json& row) { return textOf(row, "id") != demo::kWorkOrderInProgressId; }),
              othersBefore);
  }
}

// Completing through the report controller leaves the refreshed work-order list with the completed order.
TEST(WorkOrderSectionsArea, TheWorkOrderListShowsTheOrderCompletedByItsReport) {
  // The order list has to be loaded before the completion; otherwise a first load afterwards would
  // show the new status without proving any refresh.
  SectionsAreaWorld world;
  (void)world.container.read(work_orders::workOrderControllerProvider);
  (void)world.container.read(work_orders::workOrderReportControllerProvider);
  world.loop.runUntilIdle();
  auto orders = world.container.read(work_orders::workOrderControllerProvider.notifier());
  // Confirms the starting status, so that the check for completed below shows a real change. The
  // order must be in the loaded list, since the optional is dereferenced directly.
  ASSERT_EQ(orders->workOrderById(WorkOrderId::require(demo::kWorkOrderInProgressId))->status,
            work_orders::WorkOrderStatus::inProgress);
  work_orders::WorkOrderReport report{.workOrderId = WorkOrderId::require(demo::kWorkOrderInProgressId)};
  report.summary = "Naprawiono";
  report.actionsPerformed = "Wymiana zaworu";
  auto done = world.container.read(work_orders::workOrderReportControllerProvider.notifier())
                  ->completeWorkOrder(report);
  world.loop.runUntilIdle();
  ASSERT_TRUE(done.isReady());
  EXPECT_FALSE(done.hasError());
  // Asks the same notifier again without requesting a reload, so completing the order must itself
  // have led to the new list.
  const std::optional<work_orders::WorkOrder> completed =
      orders->workOrderById(WorkOrderId::require(demo::kWorkOrderInProgressId));
  ASSERT_TRUE(completed.has_value());
  EXPECT_EQ(completed->status, work_orders::WorkOrderStatus::completed);
  ASSERT_TRUE(completed->finishedAt.has_value());
  // Converted to UTC before comparing, so the check does not depend on the offset the parsed time
  // carries.
  EXPECT_EQ(completed->finishedAt->toUtc().toIso8601(), "2026-01-17T12:00:00.000000Z");
}

// The demo organization has its calendar zone: its schedule comes daily, not in the older form.
TEST(WorkOrderSectionsArea, TheDemoOrganizationsScheduleIsInWarsawsZone) {
  // The settings are left as the calendar area seeds them, so this covers the demo data itself.
  // The window from 19 to 26 January leaves out its last date and gives 7 days.
  SectionsAreaWorld world;
  const work_orders::WorkOrderCalendarSchedule week = world.week();
  EXPECT_EQ(week.timeZone, "Europe/Warsaw");
  EXPECT_EQ(week.days.size(), 7u);
}

TEST(WorkOrderSectionsArea, TheScheduleComesInTheOlderFormWithoutATimeZoneAndDailyWithOne) {
  SectionsAreaWorld world;
  // An organization whose zone was never set.
  world.backend->setTable("organization_calendar_settings", Json::array());
  // Must be the same dates as in week, because the validation checks a schedule against the window
  // it was requested for.
  const CalendarWindow window{kit::DateTime::local(2026, 1, 19), kit::DateTime::local(2026, 1, 26), {}};
  const work_orders::WorkOrderCalendarSchedule older = world.week();
  EXPECT_FALSE(older.timeZone.has_value());
  EXPECT_TRUE(older.days.empty());
  // Guards the count comparison further down: two empty schedules would also have equal sizes.
  EXPECT_FALSE(older.entries.empty());
  EXPECT_NO_THROW(work_orders::validateServiceSchedule(older, window));

  // Replaces the emptied table in the same world, so the zone setting is the one thing that
  // differs between the two reads.
  world.backend->setTable("organization_calendar_settings",
                          Json::array({Json{{"id", "z-1"},
                                            {"service_company_id", demo::kOrganizationId},
                                            {"time_zone", "Europe/Warsaw"},
                                            {"revision", 1}}}));
  const work_orders::WorkOrderCalendarSchedule zoned = world.week();
  EXPECT_EQ(zoned.timeZone, "Europe/Warsaw");
  EXPECT_EQ(zoned.days.size(), 7u);
  // Both forms must find the same orders. The local zone and the organization's zone are both
  // Warsaw, so the older range and the zoned days start at the same instant, 2026-01-18T23:00Z.
  EXPECT_EQ(zoned.entries.size(), older.entries.size());
  EXPECT_NO_THROW(work_orders::validateServiceSchedule(zoned, window));
  ASSERT_FALSE(zoned.entries.empty());
  // The wall-clock start is filled in by scheduleEntry when it is given a zone, so it marks an
  // entry of the zoned form.
  EXPECT_TRUE(zoned.entries[0].civilStart.has_value());
}

TEST(WorkOrderSectionsArea, EveryCallChecksItsCaller) {
  SectionsAreaWorld world;
  // Stands for an organization the signed-in owner is no member of. The other parameters are
  // valid, so the refusal must come from the membership check.
  const std::string stranger = "00000000-0000-4000-8000-0000000000ff";
  EXPECT_EQ(world.codeOf("get_work_order_part_usages_for_organization",
                         Json{{"organization_id_input", stranger}, {"work_order_ids_input", nullptr}}),
            "42501");
  EXPECT_EQ(world.codeOf("get_my_calendar_service_schedule_v1", Json{{"organization_id_input", stranger},
                                                                     {"from_input", "2026-01-19"},
                                                                     {"until_input", "2026-01-26"}}),
            "42501");
  EXPECT_EQ(world.codeOf("get_organization_machine_service_work_order_schedule",
                         Json{{"organization_id_input", stranger},
                              {"range_start", "2026-01-19T00:00:00Z"},
                              {"range_end", "2026-01-26T00:00:00Z"}}),
            "42501");
  // The caller is a member this time, so the refusal comes from the window: 1 January to 2
  // February is 32 days, one more than allowed.
  EXPECT_EQ(world.codeOf("get_my_calendar_service_schedule_v1",
                         Json{{"organization_id_input", demo::kOrganizationId},
                              {"from_input", "2026-01-01"},
                              {"until_input", "2026-02-02"}}),
            "22023");
  // The loop must run before the next call so that the sign-out has taken effect. The organization
  // is the owner's own again, so the different code shows that the missing session is refused, not
  // the membership.
  world.client->auth().signOut();
  world.loop.runUntilIdle();
  EXPECT_EQ(
      world.codeOf("get_work_order_part_usages_for_organization",
                   Json{{"organization_id_input", demo::kOrganizationId}, {"work_order_ids_input", nullptr}}),
      "PGRST301");
}

TEST(WorkOrderSectionsArea, TheCallsRefuseWhomTheyMust) {
  // Takes any JSON value for the ids, so that the table can also send null, a plain text and a
  // list of numbers.
  auto usages = [](kit::Json ids) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId}, {"work_order_ids_input", ids}};
  };
  // The zoned call takes plain dates, and the helper below serves the older call, which takes
  // instants. A text such as "soon" fails in either form.
  auto window = [](const char* from, const char* until) {
    return kit::Json{
        {"organization_id_input", demo::kOrganizationId}, {"from_input", from}, {"until_input", until}};
  };
  auto range = [](const char* start, const char* end) {
    return kit::Json{
        {"organization_id_input", demo::kOrganizationId}, {"range_start", start}, {"range_end", end}};
  };
  const char* kUsages = "get_work_order_part_usages_for_organization";
  const char* kSchedule = "get_my_calendar_service_schedule_v1";
  const char* kOlder = "get_organization_machine_service_work_order_schedule";
  // A row holds a label, the caller, the call, its parameters and the expected code, with "none"
  // for a call that must succeed. The list {1} passes the array check and fails the text check.
  // Equal dates span 0 days and 1 January to 2 February 32, just outside the allowed 1 to 31 on
  // both sides. The successful rows show that a member's valid call is not refused as well.
  expectCalls({
      {"usages: a portal member", "portal", kUsages, usages(kit::Json()), "42501"},
      {"usages: ids that are no list", "member", kUsages, usages(kit::Json("x")), "22023"},
      {"usages: ids that are no texts", "member", kUsages, usages(kit::Json::array({1})), "22023"},
      {"usages: some orders", "member", kUsages, usages(kit::Json::array({demo::kWorkOrderCompletedId})),
       "none"},
      {"schedule: a stranger", "stranger", kSchedule, window("2027-01-04", "2027-01-11"), "42501"},
      {"schedule: no day", "member", kSchedule, window("next monday", "2027-01-11"), "22023"},
      {"schedule: an empty window", "member", kSchedule, window("2027-01-11", "2027-01-11"), "22023"},
      {"schedule: a window past a month", "member", kSchedule, window("2027-01-01", "2027-02-02"), "22023"},
      {"schedule: a week", "member", kSchedule, window("2027-01-04", "2027-01-11"), "none"},
      {"older schedule: a portal member", "portal", kOlder,
       range("2027-01-04T00:00:00Z", "2027-01-11T00:00:00Z"), "42501"},
      {"older schedule: an end before the start", "member", kOlder,
       range("2027-01-11T00:00:00Z", "2027-01-04T00:00:00Z"), "22023"},
      {"older schedule: no time", "member", kOlder, range("soon", "2027-01-04T00:00:00Z"), "22023"},
      {"older schedule: a week", "member", kOlder, range("2027-01-04T00:00:00Z", "2027-01-11T00:00:00Z"),
       "none"},
  });
}

}  // namespace
}  // namespace talvaris::localbackend
