// WorkOrderController against the fake backend: the load of the active customers' orders and the search,
// failures published as failures, stale loads dropped, the status machine (including the refused reopen),
// the cancellation, and the edit: its validation order, the fields kept from the fresh read and the write
// conditional on the stored version.
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/modules/work_orders/data/work_order_rows.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/testing/work_order_sections_demo.h"
#include "src/modules/work_orders/testing/work_order_test_support.h"

namespace talvaris::work_orders {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using testing::refused;
using testing::WorkOrdersWorld;

// Covers both halves of the list: which orders a load brings in, and how a search narrows them
// without another load.
TEST(WorkOrderControllerLoad, ListsOrdersOfActiveCustomersNewestFirstAndSearchesFourFields) {
  WorkOrdersWorld world;
  world.actAs("owner");
  EXPECT_EQ(world.orders().phase, kit::LoadPhase::ready);
  // w-3 belongs to the archived customer c-2.
  EXPECT_EQ(world.ids(), (std::vector<std::string>{"w-1", "w-2", "w-4", "w-5"}));
  EXPECT_EQ(world.controller()->customerName(CustomerId::require("c-2")),
            "Piekarnia Stara");  // archived names are known
  EXPECT_EQ(world.controller()->deviceDescription(DeviceId::require("d-3")), "Atlas Copco GX 7 (SN-d-3)");
  struct Case {
    const char* query;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {"  ", {"w-1", "w-2", "w-4", "w-5"}},
      {"OKRESOWY", {"w-2"}},                      // title, another letter case
      {"filtrów", {"w-1", "w-2", "w-4", "w-5"}},  // description
      {"łowicz", {"w-1", "w-2", "w-4", "w-5"}},   // customer name
      {"ga 30", {"w-1", "w-2", "w-4", "w-5"}},    // only the device's model
      {"sn-d-9", {}},
  };
  // The queries run on one controller in a row, so they also show that each search starts from the
  // full load: after "OKRESOWY" has left w-2 alone, "filtrów" brings all four back. The blank
  // query is trimmed to nothing and filters nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    world.controller()->search(c.query);
    EXPECT_EQ(world.ids(), c.ids);
  }
  // The last query, "sn-d-9", has left the published list empty, so w-2 can be found in the
  // unfiltered rows alone.
  EXPECT_TRUE(world.controller()
                  ->workOrderById(WorkOrderId::require("w-2"))
                  .has_value());  // also outside the filtered list
}

// With no active customer the load has no ids to ask for. It must end as ready with no rows, not
// as a failure, and must not send a request without a customer filter.
TEST(WorkOrderControllerLoad, WithoutActiveCustomersNoWorkOrderQueryIsSent) {
  WorkOrdersWorld world;
  // Set before actAs, so that the load it sets off already finds the archived c-2 as the sole
  // customer.
  world.backend->setTable(
      "customers", Json::array({testing::workOrderCustomerRow("c-2", "Stara", "2026-01-05T00:00:00Z")}));
  world.actAs("owner");
  EXPECT_EQ(world.orders().phase, kit::LoadPhase::ready);
  EXPECT_TRUE(world.ids().empty());
  EXPECT_TRUE(world.backend->callsTo("GET", "/rest/v1/work_orders").empty());
}

// Breaks each of the three kinds of read in turn, then takes away the view capability. An empty
// list alone would look like an organization without orders, so the phase has to tell the
// difference.
TEST(WorkOrderControllerLoad, FailedAndRefusedLoadsPublishAFailureNotAnEmptyList) {
  struct Case {
    const char* name;
    const char* role;
    std::vector<std::string> keys;
    const char* failingPath;
    kit::LoadPhase status;
  };
  const std::vector<Case> cases = {
      {"orders fail", "owner", {}, "/rest/v1/work_orders", kit::LoadPhase::failure},
      {"customers fail", "owner", {}, "/rest/v1/customers", kit::LoadPhase::failure},
      {"devices fail", "owner", {}, "/rest/v1/devices", kit::LoadPhase::failure},
      {"member without view", "member", {"service_requests.view"}, nullptr, kit::LoadPhase::denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkOrdersWorld world;
    // Injected before actAs, so that the fault hits the first load. The member case has no path:
    // there the load stops at the capability check, before any read.
    if (c.failingPath) world.backend->inject("GET", c.failingPath, InjectedFailure::httpStatus(503));
    world.actAs(c.role, c.keys);
    EXPECT_EQ(world.orders().phase, c.status);
    // True for denied as well as for failure, so a screen can ask one question for both.
    EXPECT_TRUE(world.orders().loadFailed());
    EXPECT_TRUE(world.ids().empty());
    // A retry after the fault is gone lists the orders.
    world.capabilityKeys["o1"] = {kWorkOrdersViewCapability};
    world.container.read(organizationMemberCapabilityRefreshTickProvider.notifier())->update([](int t) {
      return t + 1;
    });
    world.loop.runUntilIdle();
    kit::spawn(world.controller()->loadWorkOrders());
    world.loop.runUntilIdle();
    EXPECT_EQ(world.orders().phase, kit::LoadPhase::ready);
    // The four orders of active customers: w-1, w-2, w-4 and w-5.
    EXPECT_EQ(world.ids().size(), 4u);
  }
}

// The order of the steps is the point here: the load hangs in its customer read, the organization
// goes away, and the answer comes in last.
TEST(WorkOrderControllerLoad, ALoadOverTakenByAnOrganizationChangePublishesNothing) {
  WorkOrdersWorld world;
  world.actAs("owner");
  // The request stays open until releasePending(), which leaves time to change the context while
  // the load is waiting.
  world.backend->inject("GET", "/rest/v1/customers", InjectedFailure::timeout());
  kit::spawn(world.controller()->loadWorkOrders());
  world.loop.runUntilIdle();
  // No organization at all: the listener resets the list to idle and starts no new load, so
  // anything that appeared later could come from the old one alone.
  world.setContext(std::nullopt);
  world.loop.runUntilIdle();
  // Now the old read ends. Its ticket is no longer current, so neither rows nor a failure may
  // replace the idle state.
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.orders().phase, kit::LoadPhase::idle);
  EXPECT_TRUE(world.ids().empty());
  // This snapshot is the current one, so it passes the staleness check and is refused for its
  // missing workspace. An outdated snapshot would give the stale-context error instead.
  const ActiveOrganizationContextSnapshot none =
      world.container.read(activeOrganizationContextSnapshotProvider);
  EXPECT_EQ(world.failureOf(world.controller()->refreshForSnapshot(none)),
            refused(WorkOrderRefusal::notAllowed));
}

// The status machine: which changes the controller makes and which it refuses, from each stored state.
TEST(WorkOrderStatusMachine, OpenStatesMoveFreelyClosedOnesNeverReopen) {
  // For a cancel the target status serves the trace text alone, as cancelWorkOrder takes no
  // status. The stored value is what the row must hold afterwards, whether the call succeeded or
  // not.
  struct Case {
    const char* order;  // w-1 planned, w-4 completed, w-5 cancelled
    const char* operation;
    WorkOrderStatus to;
    std::string failure;  // empty: done
    const char* stored;
  };
  const std::vector<Case> cases = {
      {"w-1", "status", WorkOrderStatus::assigned, "", "assigned"},
      {"w-1", "status", WorkOrderStatus::waitingForCustomer, "", "waiting_for_customer"},
      {"w-1", "status", WorkOrderStatus::completed, refused(WorkOrderRefusal::statusNotManual), "planned"},
      {"w-1", "status", WorkOrderStatus::cancelled, refused(WorkOrderRefusal::statusNotManual), "planned"},
      {"w-4", "status", WorkOrderStatus::inProgress, refused(WorkOrderRefusal::closedStatusFixed),
       "completed"},  // reopen
      {"w-5", "status", WorkOrderStatus::planned, refused(WorkOrderRefusal::closedStatusFixed),
       "cancelled"},  // reopen
      {"w-1", "cancel", WorkOrderStatus::cancelled, "", "cancelled"},
      {"w-4", "cancel", WorkOrderStatus::cancelled, refused(WorkOrderRefusal::completedNotCancellable),
       "completed"},
      {"w-5", "cancel", WorkOrderStatus::cancelled, "", "cancelled"},  // again
      {"w-3", "status", WorkOrderStatus::assigned, refused(WorkOrderRefusal::notInOrganization),
       "planned"},  // archived customer
      {"w-3", "cancel", WorkOrderStatus::cancelled, refused(WorkOrderRefusal::notInOrganization), "planned"},
      {"w-404", "status", WorkOrderStatus::assigned, refused(WorkOrderRefusal::notInOrganization), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " " + c.operation + " -> " +
                 std::string(workOrderStatusLabelKey(c.to)));
    // A new world for each case, because a successful change would alter the starting state of the
    // next one: w-1 has to be planned each time.
    WorkOrdersWorld world;
    world.actAs("owner");
    auto call = std::string(c.operation) == "cancel"
                    ? world.controller()->cancelWorkOrder(WorkOrderId::require(c.order))
                    : world.controller()->updateStatus(c.to, WorkOrderId::require(c.order));
    EXPECT_EQ(world.failureOf(call), c.failure);
    // An empty expectation stands for a row that does not exist, as for w-404, whose status reads
    // as JSON null.
    EXPECT_EQ(world.storedRow(c.order)["status"], std::string(c.stored).empty() ? Json() : Json(c.stored));
    if (c.failure.empty()) {
      // The list was reloaded with the stored status.
      EXPECT_EQ(workOrderStatusWire(world.controller()->workOrderById(WorkOrderId::require(c.order))->status),
                c.stored);
    } else {
      // The unchanged row is not enough: a refusal must come before the write, so no PATCH may
      // have been sent at all.
      EXPECT_EQ(world.patches(), 0u);
    }
  }
}

// Looks at the controller's rows and not at the backend's, so it fails if the write succeeds but
// the reload is left out.
TEST(WorkOrderStatusMachine, ASuccessfulChangeReloadsTheList) {
  WorkOrdersWorld world;
  world.actAs("owner");
  EXPECT_EQ(world.failureOf(
                world.controller()->updateStatus(WorkOrderStatus::inProgress, WorkOrderId::require("w-1"))),
            "");
  EXPECT_EQ(world.controller()->workOrderById(WorkOrderId::require("w-1"))->status,
            WorkOrderStatus::inProgress);
}

// Viewing is not enough for a write. The member who also holds manage goes through, which shows
// that the capability decides and not the role.
TEST(WorkOrderWrites, NeedTheManageCapability) {
  struct Case {
    const char* name;
    const char* role;
    std::vector<std::string> keys;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"member with view only", "member", {kWorkOrdersViewCapability}, refused(WorkOrderRefusal::notAllowed)},
      {"member with manage", "member", {kWorkOrdersViewCapability, kWorkOrdersManageCapability}, ""},
      {"customer of the organization", "customer", {}, refused(WorkOrderRefusal::notAllowed)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkOrdersWorld world;
    world.actAs(c.role, c.keys);
    EXPECT_EQ(world.failureOf(
                  world.controller()->updateStatus(WorkOrderStatus::assigned, WorkOrderId::require("w-1"))),
              c.failure);
    // The remaining two writes are tried for the refused cases alone; each has to be stopped by
    // the same check.
    if (c.failure.empty()) continue;
    EXPECT_EQ(world.failureOf(world.controller()->cancelWorkOrder(WorkOrderId::require("w-1"))), c.failure);
    // Made from ids alone, not taken from the list: the refusal comes before any field of the
    // order is looked at.
    WorkOrder edited = testing::workOrderWithIds("w-1");
    EXPECT_EQ(world.failureOf(world.controller()->updateWorkOrder(edited)), c.failure);
    // Covers all three attempts above, since the count runs over the life of this world.
    EXPECT_EQ(world.patches(), 0u);
  }
}

TEST(WorkOrderWrites, ARefusalOfTheBackendPassesUnchangedAndLeavesTheList) {
  WorkOrdersWorld world;
  world.actAs("owner");
  // 42501 is PostgreSQL's code for insufficient privilege. The controller's own checks all pass
  // here, so the refusal comes from the write itself.
  world.backend->inject("PATCH", "/rest/v1/work_orders", InjectedFailure::postgres("42501", "denied"));
  const std::string failure = world.failureOf(
      world.controller()->updateStatus(WorkOrderStatus::assigned, WorkOrderId::require("w-1")));
  // The backend's own wording must still be in the error, which would be lost if the controller
  // turned it into one of its refusals.
  EXPECT_NE(failure.find("denied"), std::string::npos) << failure;
  // A failed write ends before the reload, so the list goes on showing w-1 as planned.
  EXPECT_EQ(world.controller()->workOrderById(WorkOrderId::require("w-1"))->status, WorkOrderStatus::planned);
}

TEST(WorkOrderWrites, AContextChangeDuringAWriteEndsItStaleWithoutWriting) {
  WorkOrdersWorld world;
  world.actAs("owner");
  // Injected after the first load, so it holds the fresh read of the order with which the write
  // begins.
  world.backend->inject("GET", "/rest/v1/work_orders", InjectedFailure::timeout());
  auto call = world.controller()->updateStatus(WorkOrderStatus::assigned, WorkOrderId::require("w-1"));
  world.loop.runUntilIdle();
  // The owner role is the same in o2, so it is the change of organization and not a missing right
  // that ends the write.
  world.setContext(world.context(talvaris::testing::testOrganization("o2"), "owner"));
  world.loop.runUntilIdle();
  world.backend->releasePending();
  const std::string failure = world.failureOf(call);
  // The read is answered after the change, and the guard around it checks the snapshot before the
  // result is used. The write therefore fails before it reaches its own PATCH.
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(world.patches(), 0u);
}

// The order as a form would hold it: a copy from the loaded list with a new title. The id must be
// in the last load, because the result is dereferenced unchecked; w-3 of the archived customer
// would not do.
WorkOrder editedOrder(WorkOrdersWorld& world, const std::string& id) {
  WorkOrder order = *world.controller()->workOrderById(WorkOrderId::require(id));
  order.title = "Przegląd po zmianie";
  return order;
}

// The edit's rules in their order: the first that fails names the failure, later ones are not reached.
TEST(WorkOrderEdit, ValidationRunsInItsOrder) {
  // Several edits break two rules at once, and the expected failure is that of the earlier one.
  // Swapping two checks in the controller changes the result of such a case even though each rule
  // still works alone.
  struct Case {
    const char* name;
    std::function<void(WorkOrder&)> edit;
    std::string failure;
  };
  const kit::DateTime start = kit::DateTime::utc(2026, 3, 2, 10);
  const std::vector<Case> cases = {
      {"manual source before anything else",
       [](WorkOrder& o) {
         o.source = WorkOrderSource::manual;
         o.serviceRequestId.reset();
         o.customerId = CustomerId::require("c-404");
       },
       refused(WorkOrderRefusal::manualSource)},
      {"request order without a request",
       [](WorkOrder& o) {
         o.serviceRequestId.reset();
         o.plannedEnd.reset();
       },
       refused(WorkOrderRefusal::requestRequired)},
      {"request order without an end", [](WorkOrder& o) { o.plannedEnd.reset(); },
       refused(WorkOrderRefusal::planRequired)},
      {"end equal to start",
       [start](WorkOrder& o) {
         // Equal times, 10:00 and 10:00, are the edge of the rule: the start is not before the
         // end, so the edit is refused. The unknown customer c-404 would be refused too, but that
         // check is not reached.
         o.plannedStart = start;
         o.plannedEnd = start;
         o.customerId = CustomerId::require("c-404");
       },
       refused(WorkOrderRefusal::endAfterStart)},
      {"customer of no active organization",
       [](WorkOrder& o) {
         // The archived c-2 is refused here like an unknown customer. The device d-404 does not
         // exist either, which shows that the customer is judged first.
         o.customerId = CustomerId::require("c-2");
         o.deviceId = DeviceId::require("d-404");
       },
       refused(WorkOrderRefusal::customerNotInOrganization)},
      {"device of another customer", [](WorkOrder& o) { o.deviceId = DeviceId::require("d-4"); },
       refused(WorkOrderRefusal::deviceNotOfCustomer)},
      {"archived device", [](WorkOrder& o) { o.deviceId = DeviceId::require("d-3"); },
       refused(WorkOrderRefusal::deviceNotOfCustomer)},
      {"request of another customer",
       [](WorkOrder& o) { o.serviceRequestId = ServiceRequestId::require("r-3"); },
       refused(WorkOrderRefusal::requestNotInOrganization)},
      {"unknown request", [](WorkOrder& o) { o.serviceRequestId = ServiceRequestId::require("r-404"); },
       refused(WorkOrderRefusal::requestNotInOrganization)},
      {"valid", [](WorkOrder&) {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkOrdersWorld world;
    world.actAs("owner");
    WorkOrder order = editedOrder(world, "w-1");
    c.edit(order);
    EXPECT_EQ(world.failureOf(world.controller()->updateWorkOrder(order)), c.failure);
    // One PATCH for the valid edit and none for the others: the whole validation runs before the
    // write.
    EXPECT_EQ(world.patches(), c.failure.empty() ? 1u : 0u);
  }
}

// The request read back for the edit must be of the organization and the order's customer it was asked for.
TEST(WorkOrderEdit, ARequestReadBackForAnotherOrganizationOrCustomerIsRefused) {
  // The answer is what the store hands out, whatever its own fields say. The edit must compare
  // those fields itself instead of relying on the store to have filtered by organization.
  struct Row {
    const char* name;
    service_requests::ServiceRequestReadModel answer;
    std::string failure;
  };
  const std::vector<Row> rows = {
      {"as asked", service_requests::testing::makeServiceRequest("r-9", "o1", "c-1", "d-1"), ""},
      {"another organization", service_requests::testing::makeServiceRequest("r-9", "o2", "c-1", "d-1"),
       refused(WorkOrderRefusal::requestNotInOrganization)},
      {"another customer", service_requests::testing::makeServiceRequest("r-9", "o1", "c-2", "d-1"),
       refused(WorkOrderRefusal::requestNotInOrganization)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkOrdersWorld world;
    world.store->requests["o1"].push_back(row.answer);  // what the store hands back when asked for o1
    world.actAs("owner");
    WorkOrder order = editedOrder(world, "w-1");
    // The customer of w-1 stays as loaded, so the rows differ from one another in the request's
    // own organization or customer alone.
    order.serviceRequestId = ServiceRequestId::require("r-9");
    EXPECT_EQ(world.failureOf(world.controller()->updateWorkOrder(order)), row.failure);
    EXPECT_EQ(world.patches(), row.failure.empty() ? 1u : 0u);
  }
}

// The request and the planned times are demanded of service request orders alone. With both times
// missing the comparison of start and end is skipped as well.
TEST(WorkOrderEdit, AMaintenancePlanOrderNeedsNeitherTimesNorRequest) {
  WorkOrdersWorld world;
  world.actAs("owner");
  WorkOrder order = editedOrder(world, "w-2");
  EXPECT_EQ(world.failureOf(world.controller()->updateWorkOrder(order)), "");
  EXPECT_EQ(world.storedRow("w-2")["title"], "Przegląd po zmianie");
  // The missing start must be written back as null, not filled with some default time.
  EXPECT_EQ(world.storedRow("w-2")["planned_start"], Json());
}

TEST(WorkOrderEdit, KeepsTheExecutionFieldsOfTheFreshReadAndWritesOnlyTheReadVersion) {
  WorkOrdersWorld world;
  world.actAs("owner");
  WorkOrder order = editedOrder(world, "w-1");
  // Meanwhile the order was started elsewhere; the edit was opened on the older list.
  world.backend->setTable("work_orders", Json::array({kit::JsonObjectBuilder(world.storedRow("w-1"))
                                                          .set("status", "in_progress")
                                                          .set("labor_minutes", 30)
                                                          .set("finished_at", "2026-03-02T11:00:00.000000Z")
                                                          .build()}));
  order.status = WorkOrderStatus::cancelled;  // a stale or forged status never reaches the row
  // Differs from the 30 minutes now in the row, so the check below can tell which of the two was
  // written: 30 means the fresh read won over the form.
  order.laborTime = std::chrono::minutes(5);
  EXPECT_EQ(world.failureOf(world.controller()->updateWorkOrder(order)), "");
  const Json stored = world.storedRow("w-1");
  EXPECT_EQ(stored["title"], "Przegląd po zmianie");
  EXPECT_EQ(stored["status"], "in_progress");
  EXPECT_EQ(stored["labor_minutes"], 30);
  EXPECT_EQ(stored["finished_at"], "2026-03-02T11:00:00.000000Z");
  const auto patches = world.backend->callsTo("PATCH", "/rest/v1/work_orders");
  // Asserted, not merely expected, because the next check reads the first element.
  ASSERT_EQ(patches.size(), 1u);
  // The write carries the version as a filter on the row, which lets the backend match no row if
  // it has changed in the meantime.
  EXPECT_NE(patches[0].url.find("updated_at=eq."), std::string::npos);
}

TEST(WorkOrderEdit, ARowChangedBetweenReadAndWriteIsNotConfirmed) {
  WorkOrdersWorld world;
  world.actAs("owner");
  WorkOrder order = editedOrder(world, "w-1");
  // The version changes while the edit checks the customer.
  world.backend->inject("GET", "/rest/v1/customers", InjectedFailure::timeout());
  auto call = world.controller()->updateWorkOrder(order);
  world.loop.runUntilIdle();
  // The row gets a new version while the edit waits. The write still filters by the earlier one,
  // matches nothing and must be told as not confirmed instead of passing for a success.
  world.backend->setTable("work_orders", Json::array({kit::JsonObjectBuilder(world.storedRow("w-1"))
                                                          .set("updated_at", "2026-02-06T00:00:00.000000Z")
                                                          .build()}));
  world.backend->releasePending();
  EXPECT_EQ(world.failureOf(call), "Work order update not confirmed");
  // The title is still the one from before the edit, so nothing of it was stored.
  EXPECT_EQ(world.storedRow("w-1")["title"], "Przegląd sprężarki");
}

TEST(WorkOrderModules, KeysAndEntries) {
  // Compares addresses, not values: both functions have to return the very same key object.
  EXPECT_EQ(&workOrdersModuleKey(), &machineServiceWorkOrdersModuleKey());
  EXPECT_EQ(machineServiceWorkOrdersModuleKey().value(), "machine_service_work_orders");
  EXPECT_EQ(machineServiceWorkOrdersPrimaryNavigationItem().targetKey(), "machine_service_work_orders.list");
  EXPECT_EQ(machineServiceWorkOrdersPrimaryNavigationItem().sortOrder(), 400);
  EXPECT_EQ(reportsModule()->displayNameKey(), "moduleReportsName");
  // Waiting for the customer counts as open, so such an order can still be moved by updateStatus;
  // completed is closed and cannot.
  EXPECT_TRUE(isOpenWorkOrderStatus(WorkOrderStatus::waitingForCustomer));
  EXPECT_FALSE(isOpenWorkOrderStatus(WorkOrderStatus::completed));
}

}  // namespace
}  // namespace talvaris::work_orders
