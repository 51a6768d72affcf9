// The work-orders area seeds a fake backend that the work-order controller reads and changes through the
// real client: demo orders on the demo customers, devices and service requests, the edit conditional on
// the read version, and the customer card's records with their caller checks.
#include <gtest/gtest.h>
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"

#include <cstdio>
#include <set>

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/work_orders/data/work_order_repository.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;

// Puts the real service-request store over the provider, built on the watched client, so the
// orders' request data comes from the seeded backend through the same client as the orders. The
// cast to a pointer to the const interface gives the lambda the type the provider hands out.
std::vector<kit::Override> workOrderAreaStores() {
  return {service_requests::organizationServiceRequestReadStoreProvider.overrideWith([](kit::Ref& ref) {
    return std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore>(
        std::make_shared<service_requests::SupabaseOrganizationServiceRequestReadStore>(
            ref.watch(backendClientProvider)));
  })};
}

// A signed-in owner's session over the seeded areas. The constructor's order matters: tables and
// trigger first, then sign-in, then the organization context, and only then the first read of the
// controller, so that its load finds the rows and a caller. The trigger captures `this`, so a
// world must stay where it was built.
struct WorkOrdersAreaWorld : testing::OrganizationContextTestWorld {
  WorkOrdersAreaWorld() : testing::OrganizationContextTestWorld(workOrderAreaStores()) {
    // The demo orders hold only ids of customers, devices and requests, so the areas that own
    // those rows are installed with them; without these the name and device lookups below would
    // find nothing.
    installLocalAreas(*backend, {"accounts", "devices", "service_requests", "work_orders"});
    // As the stand-in's tables do: a changed row gets a new version.
    backend->setUpdateTrigger(
        [this](const std::string&, const Json& before, Json after, const Json& changes) {
          // An update that changes nothing keeps its version, and one that sets `updated_at`
          // itself keeps the value it wrote.
          if (before == after || changes.contains("updated_at")) return after;
          char stamp[40];
          // The counter is raised before use, so the first change is stamped 00:01:00 and the
          // second 00:02:00. The minute wraps at 60: the sixtieth change gets 00:00:00 and the
          // sixty-first repeats the first stamp, so a test relying on distinct versions must stay
          // below that.
          std::snprintf(stamp, sizeof stamp, "2026-02-01T00:%02d:00.000000Z", ++versions % 60);
          return kit::JsonObjectBuilder(after).set("updated_at", std::string(stamp)).build();
        });
    localbackend::signInOnTheWire(*client, loop, "owner@demo.talvaris.test", "demo-owner-1");
    setContext(context(talvaris::testing::testOrganization(demo::kOrganizationId), "owner"));
    (void)container.read(work_orders::workOrderControllerProvider);
    // Runs the load started by the read above to its end, so tests see a settled state.
    loop.runUntilIdle();
  }
  std::shared_ptr<work_orders::WorkOrderController> controller() {
    return container.read(work_orders::workOrderControllerProvider.notifier());
  }
  // Settles the future and turns its outcome into text: "" for success, "pending" when the idle
  // loop left it open, otherwise the exception's message. Expecting "" therefore also catches a
  // call that never finished.
  std::string failureOf(const kit::Future<void>& future) {
    loop.runUntilIdle();
    if (!future.isReady()) return "pending";
    if (!future.hasError()) return "";
    try {
      std::rethrow_exception(future.error());
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  // Calls the customer card's RPC and returns either its page or, on a backend refusal, an object
  // with just "code", so a test can index both the same way. Any other exception passes through
  // and fails the test.
  Json records(const std::string& organization, const std::string& customer) {
    kit::JsonObjectBuilder params;
    params.set("organization_id_input", organization);
    params.set("customer_id_input", customer);
    // No cursor: the page starts from the first record.
    params.set("after_id_input", nullptr);
    auto reply = client->rpc("get_machine_work_orders_customer_records", params.build());
    loop.runUntilIdle();
    if (reply.hasError()) {
      try {
        std::rethrow_exception(reply.error());
      } catch (const kit::backend::BackendError& e) {
        return Json{{"code", e.code()}};
      }
    }
    return reply.value();
  }
  // Shared by every table, since the trigger ignores the table name.
  int versions = 0;
};

TEST(WorkOrdersArea, TheDemoOrdersLoadWithTheirCustomersDevicesAndRequests) {
  WorkOrdersAreaWorld world;
  const work_orders::WorkOrderListState state =
      world.container.read(work_orders::workOrderControllerProvider);
  ASSERT_EQ(state.phase, kit::LoadPhase::ready);
  ASSERT_EQ(state.items().size(), 7u);
  // Seven orders giving seven distinct statuses means that no two demo orders share one; a
  // duplicate would shrink the set.
  std::set<work_orders::WorkOrderStatus> statuses;
  for (const work_orders::WorkOrder& order : state.items()) {
    statuses.insert(order.status);
    SCOPED_TRACE(order.title);
    EXPECT_TRUE(world.controller()->customerName(order.customerId).has_value());
    EXPECT_TRUE(world.controller()->deviceDescription(order.deviceId).has_value());
  }
  EXPECT_EQ(statuses.size(), 7u);  // every state
  // The fixed ids must match the seed's numbering: the first demo order is the one in progress and
  // the fifth the completed one. Reordering the seed breaks this.
  const std::optional<work_orders::WorkOrder> running =
      world.controller()->workOrderById(WorkOrderId::require(demo::kWorkOrderInProgressId));
  ASSERT_TRUE(running.has_value());
  EXPECT_EQ(running->status, work_orders::WorkOrderStatus::inProgress);
  EXPECT_EQ(world.controller()->workOrderById(WorkOrderId::require(demo::kWorkOrderCompletedId))->status,
            work_orders::WorkOrderStatus::completed);
}

TEST(WorkOrdersArea, EditsPassTheChecksAndAStaleVersionIsNotConfirmed) {
  WorkOrdersAreaWorld world;
  // Every demo order passes the edit's organization checks as it is stored.
  const std::vector<work_orders::WorkOrder> orders =
      world.controller()->allWorkOrders();  // each edit reloads the list
  for (const work_orders::WorkOrder& order : orders) {
    if (order.status == work_orders::WorkOrderStatus::completed ||
        order.status == work_orders::WorkOrderStatus::cancelled)
      continue;
    SCOPED_TRACE(order.title);
    // Edits the controller's current copy and leaves `orders` alone, because the versions read
    // there before any edit serve as the stale ones below.
    work_orders::WorkOrder edited = *world.controller()->workOrderById(order.id);
    edited.notes = "Sprawdzone";
    EXPECT_EQ(world.failureOf(world.controller()->updateWorkOrder(edited)), "");
  }
  // A write of a version that has changed since is not confirmed and changes nothing.
  work_orders::WorkOrderRepository repository(world.client);
  // The first order must be one the loop edited. Were it a closed one, its version would still be
  // current and the write below would be confirmed.
  const work_orders::WorkOrder read = orders.front();
  work_orders::WorkOrder edited = read;
  edited.title = "Pierwszy zapis";
  EXPECT_EQ(world.failureOf(repository.updateWorkOrder(edited, read.updatedAt)),
            "Work order update not confirmed");
  // The controller reloaded after its own edits and the refused write changed no row, so this copy
  // carries the stored version.
  const work_orders::WorkOrder fresh = *world.controller()->workOrderById(read.id);
  expectColumns(storedRow(*world.backend, "work_orders", read.id.value()), {{"title", fresh.title}});
  // This write goes past the controller, straight to the repository. It lands and the trigger
  // moves the version on, which makes `fresh.updatedAt` stale for the next attempt.
  EXPECT_EQ(world.failureOf(repository.updateWorkOrder(edited, fresh.updatedAt)), "");
  expectColumns(storedRow(*world.backend, "work_orders", read.id.value()), {{"title", "Pierwszy zapis"}});
  edited.title = "Drugi zapis";
  EXPECT_EQ(world.failureOf(repository.updateWorkOrder(edited, fresh.updatedAt)),
            "Work order update not confirmed");
  expectColumns(storedRow(*world.backend, "work_orders", read.id.value()), {{"title", "Pierwszy zapis"}});
  EXPECT_EQ(world.failureOf(world.controller()->updateStatus(
                work_orders::WorkOrderStatus::assigned, WorkOrderId::require(demo::kWorkOrderInProgressId))),
            "");
  expectColumns(storedRow(*world.backend, "work_orders", demo::kWorkOrderInProgressId),
                {{"status", "assigned"}});
  auto reopen = world.controller()->updateStatus(work_orders::WorkOrderStatus::planned,
                                                 WorkOrderId::require(demo::kWorkOrderCompletedId));
  // `failureOf` has to come first: it runs the loop, and only then does `reopen` hold the error
  // read next.
  EXPECT_NE(world.failureOf(reopen), "");
  EXPECT_EQ(work_orders::workOrderRefusalOf(reopen.error()),
            work_orders::WorkOrderRefusal::closedStatusFixed);
}

TEST(WorkOrdersArea, TheCustomerRecordsCheckTheirCaller) {
  WorkOrdersAreaWorld world;
  const Json own = world.records(demo::kOrganizationId, demo::kPortalCustomerId);
  ASSERT_TRUE(own.contains("records")) << kit::json::compact(own);
  EXPECT_EQ(own["sourceModule"], "machine_service_work_orders");
  // Of the demo orders only the first belongs to the portal customer, hence one record with that
  // order's id.
  EXPECT_EQ(own["records"].elements().size(), 1u);
  EXPECT_EQ(own["records"][0]["sourceRecordId"], demo::kWorkOrderInProgressId);
  // A customer of another organization, and an organization the caller is not staff of.
  EXPECT_EQ(world.records(demo::kSecondOrganizationId, demo::kPortalCustomerId)["code"], "42501");
  // The RPC checks membership before it looks at the customer, and both refusals carry the same
  // code, so the code alone doesn't tell which check refused.
  EXPECT_EQ(world.records("5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c99", demo::kPortalCustomerId)["code"], "42501");
  auto signedOut = world.client->auth().signOut();
  // The sign-out must finish before the next call, or that call could still go out with the
  // session.
  world.loop.runUntilIdle();
  EXPECT_EQ(world.records(demo::kOrganizationId, demo::kPortalCustomerId)["code"], "PGRST301");
}

TEST(WorkOrdersArea, TheCallsRefuseWhomTheyMust) {
  // Each row gives a label, the account that calls, the RPC, its parameters and the expected code,
  // "none" standing for a call that passes. The portal and member rows send identical parameters,
  // so only the caller's membership decides between them.
  expectCalls({
      {"a portal member", "portal", "get_machine_work_orders_customer_records",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"customer_id_input", demo::kPortalCustomerId}},
       "42501"},
      {"another organization's customer", "owner", "get_machine_work_orders_customer_records",
       kit::Json{{"organization_id_input", demo::kSecondOrganizationId},
                 {"customer_id_input", demo::kPortalCustomerId}},
       "42501"},
      {"the member", "member", "get_machine_work_orders_customer_records",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"customer_id_input", demo::kPortalCustomerId}},
       "none"},
  });
}

}  // namespace
}  // namespace talvaris::localbackend
