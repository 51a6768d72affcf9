// The completion report, part usage and cost summary reads against the fake backend: the checks of a
// completion in their order, a context change at every await of it, loads per capability and context, the
// store fault matrix, and the cost summary's sums, currency checks and texts.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/read_failure.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/data/customer_repository.h"
#include "src/modules/customers/testing/customer_row_json.h"
#include "src/modules/devices/data/device_repository.h"
#include "src/modules/devices/testing/device_row_json.h"
#include "src/modules/inventory/data/part_repository.h"
#include "src/modules/inventory/testing/inventory_rows.h"
#include "src/modules/work_orders/data/work_order_part_usage_repository.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/logic/work_order_billing_summary.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/logic/work_order_refusal.h"
#include "src/modules/work_orders/logic/work_order_report_controller.h"
#include "src/modules/work_orders/testing/work_order_sections_demo.h"
#include "src/modules/work_orders/testing/work_order_test_support.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::work_orders {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using testing::refused;

// Tests reports, part usages and the billing summary against one fake backend. The row builders
// produce the JSON that SectionsWorld stores as tables, and each order there is seeded to pass or
// fail one particular check. A test picks a role with actAs, starts a call, runs the event loop
// until idle and then reads provider state, the returned future or the backend's call log. The
// usages member is read by the RPC handler at call time, so changing it alters later replies.
// BillingWorld adds the repositories and in-memory orders that the billing loads take.
Json sectionCustomerRow(const std::string& id, Json archivedAt = nullptr) {
  return customers::testing::customerRowJson(
      {.id = id, .name = "Piekarnia " + id, .archivedAt = std::move(archivedAt)});
}

// The customer argument decides ownership, which the completion and the billing summary compare
// with the order's customer. A null archivedAt means the device is not archived.
Json sectionDeviceRow(const std::string& id, const std::string& customer, Json archivedAt = nullptr) {
  return devices::testing::deviceRowJson(
      {.id = id, .customer = customer, .manufacturer = "Atlas Copco", .archivedAt = std::move(archivedAt)});
}

// Only the ids and the status vary, so a refusal in a test can come only from those or from the
// rows they point to.
Json sectionOrderRow(const std::string& id, const std::string& customer, const std::string& device,
                     const std::string& status) {
  return testing::workOrderRowOf({.id = id,
                                  .customer = customer,
                                  .device = device,
                                  .status = status,
                                  .source = "manual",
                                  .serviceRequest = nullptr,
                                  .plannedStart = nullptr,
                                  .plannedEnd = nullptr,
                                  .title = "Przegląd " + id,
                                  .created = "2026-01-01T00:00:00Z",
                                  .description = "Roczny przegląd",
                                  .startedAt = nullptr,
                                  .laborMinutes = 90,
                                  .updated = "2026-01-02T00:00:00Z"});
}

// The three costs add up to 220 (200 + 15.5 + 4.5), the share of the report in the billing total.
// The creation time is a parameter because it decides which report counts as the newest.
Json sectionReportRow(const std::string& id, const std::string& order, const std::string& created) {
  return Json{{"id", id},
              {"work_order_id", order},
              {"summary", "Wymieniono filtr"},
              {"actions_performed", "Filtr, olej"},
              {"recommendations", nullptr},
              {"labor_minutes", 135},
              {"labor_cost", 200},
              {"manual_material_cost", 15.5},
              {"additional_cost", 4.5},
              {"created_at", created}};
}

// A row's line total is quantity times unit cost, for example 3 times 12.5 is 37.5.
Json sectionUsageRow(const std::string& id, const std::string& order, const std::string& part, int quantity,
                     double unitCost) {
  return Json{{"id", id},
              {"work_order_id", order},
              {"part_id", part},
              {"part_name", "Filtr"},
              {"quantity", quantity},
              {"unit_cost", unitCost},
              {"notes", nullptr},
              {"created_at", "2026-01-01T00:00:00Z"}};
}

// The test data gives the part a name other than the part_name in the usage rows, so an assertion
// can tell which of the two was read.
Json sectionPartRow(const std::string& id, const std::string& name) {
  return inventory::testing::partRowJson({.id = id, .name = name});
}

// Serves as the handler name, as the last segment of the RPC path and as the prefix of the
// out-of-range error text.
constexpr const char* kUsagesRpc = "get_work_order_part_usages_for_organization";

// A signed-in world with a fixed set of customers, devices, orders and reports. No context is
// active until a test calls actAs.
struct SectionsWorld : talvaris::testing::OrganizationContextTestWorld {
  // The two rows of w-open come to 58.5 (3 times 12.5 plus 2 times 10.5). The row of w-done keeps
  // the list larger than one order's usages.
  Json usages = Json::array({sectionUsageRow("u-1", "w-open", "p-1", 3, 12.5),
                             sectionUsageRow("u-2", "w-open", "p-1", 2, 10.5),
                             sectionUsageRow("u-3", "w-done", "p-2", 1, 99)});
  // Counts calls of the overridden refresh provider, so a test sees whether a completion got as
  // far as its last step.
  int listRefreshes = 0;
  // Numbers the generated report ids: the first insert becomes r-1.
  int inserted = 0;

  // Replaces the list refresh with a counter, so a completion does not need the real work-order
  // controller. The lambda captures this before listRefreshes is initialized, so it must not be
  // called until construction has finished.
  SectionsWorld()
      : OrganizationContextTestWorld({workOrderListRefreshProvider.overrideWithValue(
            std::function<kit::Future<void>(ActiveOrganizationContextSnapshot)>(
                [this](ActiveOrganizationContextSnapshot) {
                  ++listRefreshes;
                  return kit::Future<void>::ready();
                }))}) {
    // c-old is the archived customer: a completion refuses its orders, while the billing summary
    // still shows its name.
    backend->setTable("customers", Json::array({sectionCustomerRow("c-1"), sectionCustomerRow("c-2"),
                                                sectionCustomerRow("c-old", "2026-02-01T00:00:00Z")}));
    // d-2 belongs to another customer and d-gone is archived, while d-old is active, so an order
    // with d-old can fail only on its customer.
    backend->setTable("devices", Json::array({sectionDeviceRow("d-1", "c-1"), sectionDeviceRow("d-2", "c-2"),
                                              sectionDeviceRow("d-gone", "c-1", "2026-02-01T00:00:00Z"),
                                              sectionDeviceRow("d-old", "c-old")}));
    // Apart from w-open, which can be completed, and w-done, which already has reports, each order
    // breaks exactly one rule of a completion. Several broken rules in one row would hide which
    // check refused it.
    backend->setTable("work_orders",
                      Json::array({sectionOrderRow("w-open", "c-1", "d-1", "in_progress"),
                                   sectionOrderRow("w-done", "c-1", "d-1", "completed"),
                                   sectionOrderRow("w-cancelled", "c-1", "d-1", "cancelled"),
                                   sectionOrderRow("w-foreign-device", "c-1", "d-2", "planned"),
                                   sectionOrderRow("w-archived-device", "c-1", "d-gone", "planned"),
                                   sectionOrderRow("w-archived-customer", "c-old", "d-old", "planned")}));
    // Stored oldest first, so a list that merely kept this order would fail the newest-first test.
    backend->setTable("work_order_reports",
                      Json::array({sectionReportRow("r-old", "w-done", "2026-02-01T00:00:00Z"),
                                   sectionReportRow("r-new", "w-done", "2026-03-01T00:00:00Z")}));
    // Only p-1 exists. The usage row with p-2 and the later p-missing point to parts that cannot
    // be found.
    backend->setTable("parts", Json::array({sectionPartRow("p-1", "Filtr powietrza")}));
    // Ignores its arguments and answers with the current rows for whichever organization asks.
    backend->onRpc(kUsagesRpc, [this](const Json&, const auto&) { return usages; });
    // Plays the database defaults for id and creation time, which the insert leaves out. Without
    // them the reload after a completion would have no complete row to read.
    backend->setInsertDefaults([this](const std::string&, Json row) {
      kit::JsonObjectBuilder filled(std::move(row));
      filled.set("id", "r-" + std::to_string(++inserted));
      filled.set("created_at", "2026-04-01T00:00:00Z");
      return filled.build();
    });
    signIn(talvaris::testing::testProfile("p1"));
  }
  // The keys are stored before the context is set, so whatever reacts to the new context already
  // finds them. Leaving the keys out replaces earlier ones with none, which suits the owner role:
  // it passes the capability checks here without keys.
  void actAs(const std::string& organization, const std::string& role, std::vector<std::string> keys = {}) {
    capabilityKeys[organization] = std::move(keys);
    setContext(context(talvaris::testing::testOrganization(organization), role));
  }
  // Tests also call this only to bring the controller to life, then run the loop so that its first
  // load is over before they count or inject anything.
  std::shared_ptr<WorkOrderReportController> reports() {
    return container.read(workOrderReportControllerProvider.notifier());
  }
  std::shared_ptr<WorkOrderPartUsageController> usageController() {
    return container.read(workOrderPartUsageControllerProvider.notifier());
  }
  WorkOrderReport newReport(const std::string& order) {
    WorkOrderReport report{.id = WorkOrderReportId::require("1"), .workOrderId = WorkOrderId::require(order)};
    report.summary = "Gotowe";
    report.actionsPerformed = "Filtr";
    report.laborMinutes = 30;
    report.laborCost = kit::Decimal(100);
    return report;
  }
  // Runs one completion to its end and returns the shown failure text, or an empty string on
  // success, so a test compares a single value for both outcomes.
  std::string complete(const std::string& order) {
    auto done = reports()->completeWorkOrder(newReport(order));
    loop.runUntilIdle();
    EXPECT_TRUE(done.isReady());
    return done.hasError() ? testing::shownFailure(done.error()) : "";
  }
  // Counts attempted inserts, including those whose reply is still held back. Zero shows that a
  // refusal came before the write.
  std::size_t reportPosts() const { return backend->callsTo("POST", "/rest/v1/work_order_reports").size(); }
};

TEST(WorkOrderReports, TheListHoldsTheActiveCustomersReportsNewestFirst) {
  SectionsWorld world;
  world.actAs("o1", "owner");
  auto reports = world.reports();
  world.loop.runUntilIdle();
  const std::vector<WorkOrderReport> list = world.container.read(workOrderReportControllerProvider);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, "r-new");
  // w-done has two reports, so this also checks that the lookup picks the newest one.
  EXPECT_EQ(reports->reportFor(WorkOrderId::require("w-done"))->id, "r-new");
  EXPECT_FALSE(reports->reportFor(WorkOrderId::require("w-open")));

  // A member without the view capability reads nothing and sees no error.
  world.actAs("o1", "member", {"customers.view"});
  world.loop.runUntilIdle();
  EXPECT_TRUE(world.container.read(workOrderReportControllerProvider).empty());
  // A failed read is published as a failure (no report is known then), and the next read clears it.
  world.actAs("o1", "owner");
  world.loop.runUntilIdle();
  // Sets the baseline for the failure below: two reports and no failure flag.
  EXPECT_EQ(world.container.read(workOrderReportControllerProvider).size(), 2u);
  EXPECT_FALSE(reports->loadFailed());
  // The failure hits one request only, which is why the retry further down succeeds without
  // removing it.
  world.backend->inject("GET", "/rest/v1/work_order_reports", InjectedFailure::httpStatus(503));
  auto reload = reports->loadReports();
  world.loop.runUntilIdle();
  EXPECT_TRUE(reload.isReady());
  // The two reports from before are dropped, because a failed load replaces the list instead of
  // keeping old entries.
  EXPECT_TRUE(world.container.read(workOrderReportControllerProvider).empty());
  EXPECT_TRUE(reports->loadFailed());
  auto retry = reports->loadReports();
  world.loop.runUntilIdle();
  EXPECT_FALSE(reports->loadFailed());
  EXPECT_EQ(world.container.read(workOrderReportControllerProvider).size(), 2u);
}

// Every case is built so that the checks ahead of the expected one pass. The post count then
// proves that the refused completion wrote nothing.
TEST(WorkOrderReports, ACompletionIsRefusedByTheFirstCheckThatFails) {
  struct Case {
    const char* name;
    std::string role;
    std::vector<std::string> keys;
    std::string order;
    std::string error;
  };
  // The member case holds the view capability, so only the missing manage capability can refuse
  // it. The remaining cases use the owner role and differ in the order alone.
  const std::vector<Case> cases = {
      {"a member without manage",
       "member",
       {kWorkOrdersViewCapability},
       "w-open",
       refused(WorkOrderRefusal::reportNotAllowed)},
      {"an unknown order", "owner", {}, "w-none", refused(WorkOrderRefusal::notInOrganization)},
      {"an order of an archived customer",
       "owner",
       {},
       "w-archived-customer",
       refused(WorkOrderRefusal::notInOrganization)},
      {"a device of another customer",
       "owner",
       {},
       "w-foreign-device",
       refused(WorkOrderRefusal::deviceNotOfCustomer)},
      {"an archived device",
       "owner",
       {},
       "w-archived-device",
       refused(WorkOrderRefusal::deviceNotOfCustomer)},
      {"a cancelled order", "owner", {}, "w-cancelled", refused(WorkOrderRefusal::cancelledNotReportable)},
      {"an order with a report", "owner", {}, "w-done", refused(WorkOrderRefusal::alreadyReported)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per case keeps tables, call log and context of one case out of the next.
    SectionsWorld world;
    world.actAs("o1", c.role, c.keys);
    (void)world.reports();
    world.loop.runUntilIdle();
    EXPECT_EQ(world.complete(c.order), c.error);
    EXPECT_EQ(world.reportPosts(), 0u);
  }
  // A cancelled order is refused before its reports are read.
  SectionsWorld world;
  world.actAs("o1", "owner");
  (void)world.reports();
  world.loop.runUntilIdle();
  // Taken after the first load, which reads this table too, so that the comparison covers only the
  // completion.
  const std::size_t reads = world.backend->callsTo("GET", "/rest/v1/work_order_reports").size();
  world.complete("w-cancelled");
  EXPECT_EQ(world.backend->callsTo("GET", "/rest/v1/work_order_reports").size(), reads);
}

// Uses a member holding the two capabilities instead of an owner, so the path through the
// capability keys is proven to allow a completion.
TEST(WorkOrderReports, ACompletionInsertsTheReportAndReloadsBothLists) {
  SectionsWorld world;
  world.actAs("o1", "member", {kWorkOrdersViewCapability, kWorkOrdersManageCapability});
  (void)world.reports();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.complete("w-open"), "");
  const auto posts = world.backend->callsTo("POST", "/rest/v1/work_order_reports");
  ASSERT_EQ(posts.size(), 1u);
  const Json sent = Json::parse(posts[0].body);
  EXPECT_EQ(sent["work_order_id"], Json("w-open"));
  EXPECT_FALSE(sent.contains("id"));
  // The new report can only come from the reload, as nothing adds it to the published list
  // directly.
  EXPECT_TRUE(world.reports()->reportFor(WorkOrderId::require("w-open")).has_value());
  EXPECT_EQ(world.listRefreshes, 1);
  // A second completion is refused by the fresh read.
  EXPECT_EQ(world.complete("w-open"), refused(WorkOrderRefusal::alreadyReported));
}

// For each request of a completion, holds the reply back, switches to another organization, then
// releases it. The outcome must be the stale-context error, and the two counters show how far the
// completion got.
TEST(WorkOrderReports, EveryAwaitOfACompletionIsFollowedByAContextCheck) {
  struct Step {
    const char* name;
    std::string method;
    std::string path;
    // The insert counts as one post even though its context went stale, since the request had
    // already left.
    std::size_t postsAfter;
    // Zero throughout, because a stale completion stops ahead of the list refresh.
    int refreshesAfter;
  };
  // In the order the completion makes them; the context changes while each one is in flight.
  const std::vector<Step> steps = {
      {"the work order", "GET", "/rest/v1/work_orders", 0, 0},
      {"its customer", "GET", "/rest/v1/customers", 0, 0},
      {"its device", "GET", "/rest/v1/devices", 0, 0},
      {"its reports", "GET", "/rest/v1/work_order_reports", 0, 0},
      {"the insert", "POST", "/rest/v1/work_order_reports", 1, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    SectionsWorld world;
    world.actAs("o1", "owner");
    (void)world.reports();
    world.loop.runUntilIdle();
    // Injected only after the first load has finished. That load requests customers, work orders
    // and reports as well and would otherwise take the held reply meant for the completion.
    world.backend->inject(step.method, step.path, InjectedFailure::timeout());
    auto done = world.reports()->completeWorkOrder(world.newReport("w-open"));
    world.loop.runUntilIdle();
    // Exactly one held request proves that the completion is waiting at the step under test when
    // the context changes.
    ASSERT_EQ(world.backend->pendingCount(), 1u);
    world.actAs("o2", "owner");
    world.backend->releasePending();
    world.loop.runUntilIdle();
    ASSERT_TRUE(done.isReady());
    EXPECT_EQ(talvaris::testing::failureText(done), StaleActiveOrganizationContextException::text);
    EXPECT_EQ(world.reportPosts(), step.postsAfter);
    EXPECT_EQ(world.listRefreshes, step.refreshesAfter);
  }
  // A refused call in a context that moved on reports the staleness, not the refusal.
  SectionsWorld world;
  world.actAs("o1", "owner");
  (void)world.reports();
  world.loop.runUntilIdle();
  world.backend->inject("GET", "/rest/v1/devices", InjectedFailure::timeout());
  // The device of this order belongs to another customer, so without the context change the
  // completion would end in deviceNotOfCustomer.
  auto done = world.reports()->completeWorkOrder(world.newReport("w-foreign-device"));
  world.loop.runUntilIdle();
  world.actAs("o2", "owner");
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_EQ(talvaris::testing::failureText(done), StaleActiveOrganizationContextException::text);
}

// Walks one controller through ready, failure, retry, a missing capability, a late reply and a new
// epoch. The steps build on each other, so their order matters.
TEST(WorkOrderPartUsages, LoadsFollowTheContextTheCapabilityAndTheEpoch) {
  using Phase = kit::LoadPhase;
  SectionsWorld world;
  world.actAs("o1", "owner");
  auto usages = world.usageController();
  world.loop.runUntilIdle();
  // Reads the provider anew on each call, because a stored copy would not show later changes.
  auto state = [&] { return world.container.read(workOrderPartUsageControllerProvider); };
  ASSERT_EQ(state().phase, Phase::ready);
  EXPECT_EQ(state().items().size(), 3u);
  EXPECT_EQ(workOrderPartUsageTotalCost({state().items()[0], state().items()[1]}),
            kit::Decimal::parse("58.5"));

  // A failed read is an error with a retry, not an empty list.
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + kUsagesRpc, InjectedFailure::httpStatus(503));
  // No result is awaited here; the outcome appears in the state after the loop has run.
  usages->refresh();
  world.loop.runUntilIdle();
  EXPECT_EQ(state().phase, Phase::failure);
  usages->refresh();
  world.loop.runUntilIdle();
  EXPECT_EQ(state().phase, Phase::ready);

  // A member without the view capability: the empty list.
  world.actAs("o1", "member", {"customers.view"});
  world.loop.runUntilIdle();
  EXPECT_EQ(state().phase, Phase::ready);
  EXPECT_TRUE(state().items().empty());

  // A read that ends after the context moved on publishes nothing.
  world.actAs("o1", "owner");
  world.backend->inject("POST", std::string("/rest/v1/rpc/") + kUsagesRpc, InjectedFailure::timeout());
  usages->refresh();
  world.loop.runUntilIdle();
  // Swapped while the read is held back. The new single row also lets the epoch step below
  // recognize a fresh load by its size.
  world.usages = Json::array({sectionUsageRow("u-9", "w-x", "p-1", 1, 1)});
  world.actAs("o2", "member", {"customers.view"});
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_TRUE(state().items().empty());

  // A new auth epoch empties the list without a read.
  world.actAs("o1", "owner");
  // The list must hold something before the epoch changes, or finding it empty afterwards would
  // prove nothing.
  EXPECT_EQ(state().items().size(), 1u);
  const std::size_t reads = world.backend->callsTo("POST", std::string("/rest/v1/rpc/") + kUsagesRpc).size();
  // Only the epoch moves; the organization and the role stay as they were.
  world.container.read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
  world.loop.runUntilIdle();
  EXPECT_EQ(state().phase, Phase::ready);
  EXPECT_TRUE(state().items().empty());
  // An unchanged call count shows that the list was emptied locally and not by an empty reply.
  EXPECT_EQ(world.backend->callsTo("POST", std::string("/rest/v1/rpc/") + kUsagesRpc).size(), reads);
}

// Runs the store directly on its own world, without a controller, so the outcomes are those of the
// store alone.
TEST(WorkOrderPartUsages, TheStoreRunsTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc(kUsagesRpc, [](const Json&, const auto&) {
    return Json::array({sectionUsageRow("u-1", "w-1", "p-1", 1, 2)});
  });
  // A refusal is the store's keyed read failure; a row's organization is the backend's to filter.
  const auto refused = talvaris::testing::failsWithCode<ReadFailure>("partUsageUnreadable");
  RepositoryWorkOrderPartUsageStore store(std::make_shared<const WorkOrderPartUsageRepository>(world.client));
  // Starts from a default in which a fault still ends in success, then overrides the five faults
  // that must surface as the keyed read failure. The foreign reply is not among them, so a row of
  // another order is passed on.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = std::string("/rest/v1/rpc/") + kUsagesRpc,
       .foreignReply = Json::array({sectionUsageRow("u-2", "w-2", "p-1", 1, 2)}),
       .call =
           [&] {
             return talvaris::testing::discard(store.readForOrganization(OrganizationId::require("o1")));
           }},
      talvaris::testing::withOutcomes(
          talvaris::testing::passThroughFaults(talvaris::testing::FaultOutcome::succeeds()),
          {{talvaris::testing::StoreFault::serverError, refused},
           {talvaris::testing::StoreFault::insufficientPrivilege, refused},
           {talvaris::testing::StoreFault::jwtExpired, refused},
           {talvaris::testing::StoreFault::serializationFailure, refused},
           {talvaris::testing::StoreFault::invalidParameter, refused}}));
}

// Adds what a billing load takes as arguments, since the load is a free function and not a
// controller.
struct BillingWorld : SectionsWorld {
  // The repositories are new on each call but share one client, so their requests all land in the
  // same call log.
  WorkOrderBillingReads reads() {
    return {std::make_shared<const customers::CustomerRepository>(client),
            std::make_shared<const devices::DeviceRepository>(client),
            std::make_shared<const WorkOrderReportRepository>(client),
            std::make_shared<const WorkOrderPartUsageRepository>(client),
            std::make_shared<const inventory::PartRepository>(client)};
  }
  // Built in memory and not looked up, so a test can pair an order id with any customer or device,
  // even ones that do not exist.
  WorkOrder order(const std::string& id, const std::string& customer, const std::string& device) {
    return testing::workOrderWithIds(id, customer, device);
  }
};

TEST(WorkOrderBilling, TheSummaryReadsInOrderAndAddsUpTheCosts) {
  BillingWorld world;
  world.actAs("o1", "owner");
  // p-1 appears twice, to show that a part is read once, and p-missing has no row in the parts
  // table.
  world.usages = Json::array({sectionUsageRow("u-1", "w-done", "p-1", 3, 12.5),
                              sectionUsageRow("u-2", "w-done", "p-missing", 2, 10.5),
                              sectionUsageRow("u-3", "w-done", "p-1", 1, 1)});
  int checks = 0;
  auto load = loadWorkOrderBillingSummary(world.reads(), world.order("w-done", "c-1", "d-1"),
                                          OrganizationId::require("o1"), [&] { ++checks; });
  world.loop.runUntilIdle();
  ASSERT_EQ(talvaris::testing::failureText(load), "");
  const WorkOrderBillingSummaryData& data = load.value();
  EXPECT_EQ(data.customerName, "Piekarnia c-1");
  EXPECT_EQ(data.deviceLabel, "Atlas Copco GA 30 (SN-d-1)");
  EXPECT_EQ(data.report->id, WorkOrderReportId::require("r-new"));
  ASSERT_EQ(data.partsById.size(), 2u);  // each distinct part read once
  EXPECT_EQ(data.partsById.at(inventory::PartId::require("p-1"))->name, "Filtr powietrza");
  // A part that was not found keeps its entry with no value, so a reader can tell it from a part
  // that was never asked for.
  EXPECT_FALSE(data.partsById.at(inventory::PartId::require("p-missing")).has_value());
  EXPECT_EQ(data.partsTotal(), kit::Decimal::parse("59.5"));        // 37.5 + 21 + 1
  EXPECT_EQ(data.totalRepairCost(), kit::Decimal::parse("279.5"));  // 200 + 15.5 + 4.5 + 59.5
  // One check before the first read, one after each of the four reads for customer, device,
  // reports and usages, and one for each of the two distinct parts, which makes seven.
  EXPECT_EQ(checks, 1 + 4 + 2);
  // Three usage rows lead to only two part reads.
  EXPECT_EQ(world.backend->callsTo("GET", "/rest/v1/parts").size(), 2u);

  // No report: no total; an archived customer still shows; a device of another customer reads none.
  auto open = loadWorkOrderBillingSummary(world.reads(), world.order("w-open", "c-old", "d-1"),
                                          OrganizationId::require("o1"), [] {});
  world.loop.runUntilIdle();
  ASSERT_EQ(talvaris::testing::failureText(open), "");
  EXPECT_FALSE(open.value().totalRepairCost());
  EXPECT_EQ(open.value().customerName, "Piekarnia c-old");
  // d-1 belongs to c-1 while this order names c-old, so the label stays empty and the load still
  // succeeds.
  EXPECT_FALSE(open.value().deviceLabel);

  // A customer that does not exist ends the load with a refusal, unlike a mismatched device, which
  // only leaves a gap.
  auto missing = loadWorkOrderBillingSummary(world.reads(), world.order("w-open", "c-none", "d-1"),
                                             OrganizationId::require("o1"), [] {});
  world.loop.runUntilIdle();
  ASSERT_TRUE(missing.hasError());
  EXPECT_EQ(testing::shownFailure(missing.error()), "Zlecenie nie należy do aktywnej organizacji.");
  EXPECT_EQ(workOrderRefusalOf(missing.error()), WorkOrderRefusal::billingCustomerMissing);

  // A check that fails after the third read stops the load there.
  int calls = 0;
  // Read beforehand because the loads above have already called the same RPC.
  const std::size_t usageReads =
      world.backend->callsTo("POST", std::string("/rest/v1/rpc/") + kUsagesRpc).size();
  auto stopped = loadWorkOrderBillingSummary(
      world.reads(), world.order("w-done", "c-1", "d-1"), OrganizationId::require("o1"), [&] {
        // The first call comes before any read, so the fourth follows customer, device and
        // reports. The usages are next in line and must not be requested.
        if (++calls == 4) throw workOrderRefusal(WorkOrderRefusal::billingContextChanged);
      });
  world.loop.runUntilIdle();
  ASSERT_TRUE(stopped.hasError());
  EXPECT_EQ(testing::shownFailure(stopped.error()), "Kontekst organizacji zmienił się podczas odczytu.");
  EXPECT_EQ(world.backend->callsTo("POST", std::string("/rest/v1/rpc/") + kUsagesRpc).size(), usageReads);
}

TEST(WorkOrderBilling, CostsThatOverflowTheirSumsAreRefused) {
  // Each amount reads exactly; a line total or a sum past kit::Decimal's 38 digits could not be shown.
  struct Case {
    const char* name;
    Json usages;
    Json labourCost;
    Json materialCost;
    std::string error;
  };
  // A line total that overflows is reported under the name of the RPC, unlike an overflow in the
  // billing sum, which has a text of its own.
  const std::string partsOutOfRange = std::string(kUsagesRpc) + ": costs out of range";
  // 9e37 has 38 digits and fits on its own. Doubling it gives 1.8e38 with 39 digits, so the cases
  // overflow in turn through the quantity, through labour plus parts, and through labour plus
  // material without any parts.
  const std::vector<Case> cases = {
      {"line total", Json::array({sectionUsageRow("u-1", "w-done", "p-1", 2, 9e37)}), Json(200), Json(15.5),
       partsOutOfRange},
      {"labour and parts", Json::array({sectionUsageRow("u-1", "w-done", "p-1", 1, 9e37)}), Json(9e37),
       Json(15.5), kBillingAmountOutOfRange},
      {"report costs alone", Json::array(), Json(9e37), Json(9e37), kBillingAmountOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BillingWorld world;
    world.actAs("o1", "owner");
    world.usages = c.usages;
    // Starts from the usual report row and replaces two costs, so the additional cost stays at
    // 4.5.
    kit::JsonObjectBuilder report(sectionReportRow("r-new", "w-done", "2026-03-01T00:00:00Z"));
    report.set("labor_cost", c.labourCost);
    report.set("manual_material_cost", c.materialCost);
    // Replaces the two seeded reports, so the changed costs are certain to belong to the newest
    // report of w-done.
    world.backend->setTable("work_order_reports", Json::array({report.build()}));
    auto load = loadWorkOrderBillingSummary(world.reads(), world.order("w-done", "c-1", "d-1"),
                                            OrganizationId::require("o1"), [] {});
    world.loop.runUntilIdle();
    EXPECT_EQ(talvaris::testing::failureText(load), c.error);
    // Checks the error type as well as its text, since callers may catch by type.
    EXPECT_THROW(std::rethrow_exception(load.error()), kit::FormatError);
  }
  // Large amounts that still add up are kept.
  BillingWorld world;
  world.actAs("o1", "owner");
  // One tenth of the full range: a single line of 1e37 plus the report's 220 still fits.
  world.usages = Json::array({sectionUsageRow("u-1", "w-done", "p-1", 1, 1e37)});
  auto load = loadWorkOrderBillingSummary(world.reads(), world.order("w-done", "c-1", "d-1"),
                                          OrganizationId::require("o1"), [] {});
  world.loop.runUntilIdle();
  ASSERT_EQ(talvaris::testing::failureText(load), "");
  EXPECT_EQ(load.value().partsTotal(), kit::Decimal::fromDouble(1e37));
}

// Starts from a state that passes and spoils one condition per case, so each error can be traced
// to a single cause.
TEST(WorkOrderBilling, TheCurrencyCheckTestsItsConditionsInOrder) {
  const PlatformContext ownerContext = talvaris::testing::OrganizationContextTestWorld::context(
      talvaris::testing::testOrganization("o1"), "owner");
  const PlatformContext memberContext = talvaris::testing::OrganizationContextTestWorld::context(
      talvaris::testing::testOrganization("o1"), "member");
  // Dereferenced without a test, since both contexts are complete and must yield a fingerprint.
  const ActiveOrganizationContextFingerprint owner =
      *ActiveOrganizationContextFingerprint::tryFrom(&ownerContext);
  const ActiveOrganizationContextFingerprint member =
      *ActiveOrganizationContextFingerprint::tryFrom(&memberContext);
  const ActiveOrganizationContextSnapshot snapshot{owner, 3};
  // Snapshot and current are equal and the bound fingerprint matches them. The capability list is
  // empty, which the owner role passes.
  const WorkOrderBillingCurrency sound{true, true, snapshot, snapshot, owner, {}};
  const std::string changed = "Kontekst organizacji zmienił się podczas odczytu.";
  struct Case {
    const char* name;
    std::function<void(WorkOrderBillingCurrency&)> change;
    std::string error;
  };
  // Only a changed snapshot, here epoch 4 against 3, gives the stale-context text; the other
  // failures share the billing text. The two member cases set snapshot, current and bound alike,
  // so nothing but the capability keys decides between them.
  const std::vector<Case> cases = {
      {"current", [](WorkOrderBillingCurrency&) {}, ""},
      {"no longer shown", [](WorkOrderBillingCurrency& c) { c.mounted = false; }, changed},
      {"a newer load", [](WorkOrderBillingCurrency& c) { c.newestLoad = false; }, changed},
      {"a new snapshot", [](WorkOrderBillingCurrency& c) { c.current.epoch = 4; },
       StaleActiveOrganizationContextException::text},
      {"another bound fingerprint", [member](WorkOrderBillingCurrency& c) { c.bound = member; }, changed},
      {"a member without a work-order screen",
       [member](WorkOrderBillingCurrency& c) {
         c.snapshot = c.current = {member, 3};
         c.bound = member;
         c.capabilityKeys = {"customers.view"};
       },
       changed},
      {"a member who may view",
       [member](WorkOrderBillingCurrency& c) {
         c.snapshot = c.current = {member, 3};
         c.bound = member;
         c.capabilityKeys = {kWorkOrdersViewCapability};
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy, so no change leaks into the next one.
    WorkOrderBillingCurrency currency = sound;
    c.change(currency);
    std::string error;
    std::optional<WorkOrderRefusal> refusal;
    try {
      requireWorkOrderBillingCurrent(currency);
    } catch (...) {
      error = testing::shownFailure(std::current_exception());
      refusal = workOrderRefusalOf(std::current_exception());
    }
    EXPECT_EQ(error, c.error);
    // The stale-context case is left out because it ends in a different exception, and the passing
    // cases have no refusal at all.
    if (c.error == changed) EXPECT_EQ(refusal, WorkOrderRefusal::billingContextChanged);
  }
}

// Compares complete texts, so the place of the currency code, the separators and the non-breaking
// space before or after the code are all fixed per language.
TEST(WorkOrderBilling, AmountsCarryTheCodeAndMinutesReadAsHours) {
  EXPECT_EQ(kit::intl::formatAmount(kit::Decimal::parse("37.5"), kit::Currency::of("PLN"), "en",
                                    kBillingAmountShown),
            "PLN\u00a037.50");
  // A four-digit Polish amount is shown without a grouping separator.
  EXPECT_EQ(kit::intl::formatAmount(kit::Decimal::parse("1234.5"), kit::Currency::of("PLN"), "pl",
                                    kBillingAmountShown),
            "1234,50\u00a0PLN");
  EXPECT_EQ(kit::intl::formatAmount(kit::Decimal::parse("12.5"), kit::Currency::of("PLN"), "de",
                                    kBillingAmountShown),
            "12,50\u00a0PLN");
  // Rounded once, half up, from the exact amount.
  EXPECT_EQ(kit::intl::formatAmount(kit::Decimal::parse("1.005"), kit::Currency::of("PLN"), "en",
                                    kBillingAmountShown),
            "PLN\u00a01.01");
  struct Case {
    std::string language;
    std::int64_t minutes;
    std::string text;
  };
  // Below 60 minutes the hours are left out, while a full hour keeps its zero minutes. 135 minutes
  // split into 2 hours and 15 minutes, and 74,040 minutes give 1,234 hours, which shows that the
  // hours are grouped.
  const std::vector<Case> cases = {
      {"en", 59, "59 min"},          {"en", 60, "1 h 0 min"}, {"en", 135, "2 h 15 min"},
      {"pl", 135, "2 godz. 15 min"}, {"de", 45, "45 Min."},   {"en", 60 * 1234, "1,234 h 0 min"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(workOrderBillingMinutes(c.language, c.minutes), c.text) << c.language << " " << c.minutes;
  }
}

}  // namespace
}  // namespace talvaris::work_orders
