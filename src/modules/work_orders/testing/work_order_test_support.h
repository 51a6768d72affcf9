// Test world of the work-order tests: organization o1 with an active customer c-1 (two devices, one
// archived), an archived customer c-2, the service request r-1 of c-1, and work orders of every kind.
//
//   testing::WorkOrdersWorld world;
//   world.actAs("owner");
//   co_await world.controller()->updateStatus(WorkOrderStatus::assigned, "w-1");
#pragma once

#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "src/modules/customers/testing/customer_row_json.h"
#include "src/modules/devices/testing/device_row_json.h"
#include "src/modules/service_requests/testing/service_request_test_support.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/logic/work_order_service_request_read.h"
#include "src/modules/work_orders/testing/work_order_row_json.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::work_orders::testing {

// The Polish text the screens show for a refusal.
inline std::string refused(WorkOrderRefusal refusal) {
  // Goes through the same key lookup as the screens, so a test compares with the text table and
  // does not repeat the sentence.
  return std::string(WorkOrdersTexts("pl").text(workOrderRefusalKey(refusal)));
}

// What a failure shows: a refusal's Polish text as WorkOrdersTexts::failure gives it, any other error's
// message.
inline std::string shownFailure(const std::exception_ptr& error) {
  // Refusals are taken first because their text comes from the table and not from the exception's
  // message.
  if (workOrderRefusalOf(error)) return std::string(WorkOrdersTexts("pl").failure(error));
  try {
    // Rethrowing is the way to get at the exception inside an exception_ptr, so `error` must hold
    // one. A type not derived from std::exception is not caught here and goes on to the caller.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// With archivedAt left null the customer is active; a timestamp makes it archived.
inline kit::Json workOrderCustomerRow(const std::string& id, const std::string& name,
                                      kit::Json archivedAt = nullptr) {
  return customers::testing::customerRowJson({.id = id,
                                              .name = name,
                                              .createdAt = "2026-01-01T00:00:00.000000Z",
                                              .updatedAt = "2026-01-01T00:00:00.000000Z",
                                              .archivedAt = std::move(archivedAt)});
}

// The customer id is what ties the device to a row of workOrderCustomerRow; archivedAt works as it
// does there.
inline kit::Json workOrderDeviceRow(const std::string& id, const std::string& customer,
                                    const std::string& model, kit::Json archivedAt = nullptr) {
  return devices::testing::deviceRowJson({.id = id,
                                          .customer = customer,
                                          .manufacturer = "Atlas Copco",
                                          .model = model,
                                          .createdAt = "2026-01-01T00:00:00.000000Z",
                                          .updatedAt = "2026-01-01T00:00:00.000000Z",
                                          .archivedAt = std::move(archivedAt)});
}

// The order of the bases matters: C++ builds them as listed, and withStores, which needs the
// stores, runs to make the argument of the second base.
struct WorkOrdersWorld : service_requests::testing::ServiceRequestStoresHolder,
                         talvaris::testing::OrganizationContextTestWorld {
  explicit WorkOrdersWorld(std::vector<kit::Override> extra = {})
      : talvaris::testing::OrganizationContextTestWorld(withStores(std::move(extra))) {
    // c-3 is a second active customer with a device of its own, for cases where an order and a
    // request belong to different customers.
    backend->setTable(
        "customers",
        kit::Json::array({workOrderCustomerRow("c-1", "Mleczarnia Łowicz"),
                          workOrderCustomerRow("c-2", "Piekarnia Stara", "2026-01-05T00:00:00.000000Z"),
                          workOrderCustomerRow("c-3", "Tartak Bór")}));
    // d-2 is itself active but belongs to the archived customer c-2, while d-3 is archived under
    // the active c-1, so the two reasons for turning a device down can be tested apart.
    backend->setTable(
        "devices", kit::Json::array({workOrderDeviceRow("d-1", "c-1", "GA 30"),
                                     workOrderDeviceRow("d-2", "c-2", "ZR 55"),
                                     workOrderDeviceRow("d-3", "c-1", "GX 7", "2026-01-06T00:00:00.000000Z"),
                                     workOrderDeviceRow("d-4", "c-3", "SF 4")}));
    // Each row names only what sets it apart and takes the rest from WorkOrderRowSpec. The
    // creation times all differ, w-3 having the default of 1 February, so newest first has a
    // single outcome: w-1, w-2, w-4, w-5, w-3. w-2 comes from a maintenance plan, hence no service
    // request, and it has no planned times.
    backend->setTable(
        "work_orders",
        kit::Json::array({workOrderRowOf({.id = "w-1", .created = "2026-02-05T00:00:00.000000Z"}),
                          workOrderRowOf({.id = "w-2",
                                          .source = "maintenance_plan",
                                          .serviceRequest = nullptr,
                                          .plannedStart = nullptr,
                                          .plannedEnd = nullptr,
                                          .title = "Przegląd okresowy",
                                          .created = "2026-02-04T00:00:00.000000Z"}),
                          workOrderRowOf({.id = "w-3", .customer = "c-2", .device = "d-2", .title = "Piec"}),
                          workOrderRowOf({.id = "w-4",
                                          .status = "completed",
                                          .title = "Naprawa zaworu",
                                          .created = "2026-02-03T00:00:00.000000Z"}),
                          workOrderRowOf({.id = "w-5",
                                          .status = "cancelled",
                                          .title = "Wymiana paska",
                                          .created = "2026-02-02T00:00:00.000000Z"})}));
    // The orders above other than w-2 name r-1 by default. r-2 has a blank device id, and r-3
    // belongs to the other active customer. Filling the store here, after the override was made,
    // still works because both hold the same object.
    store->requests["o1"] = {service_requests::testing::makeServiceRequest("r-1", "o1", "c-1", "d-1"),
                             service_requests::testing::makeServiceRequest("r-2", "o1", "c-1", " "),
                             service_requests::testing::makeServiceRequest("r-3", "o1", "c-3", "d-4")};
    // Signing in comes last, so whatever it sets off finds the tables and the requests filled.
    signIn(talvaris::testing::testProfile("p1"));
  }
  // Adds the request store behind the caller's own overrides. It is handed over as a pointer to
  // const, a read-only view of the store the tests go on changing through `store`.
  std::vector<kit::Override> withStores(std::vector<kit::Override> extra) {
    extra.push_back(service_requests::organizationServiceRequestReadStoreProvider.overrideWithValue(
        std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore>(store)));
    return extra;
  }

  // The keys go in before the context, so that what reacts to the new context finds the keys that
  // belong to it. Left out, `keys` clears those of an earlier call.
  void actAs(const std::string& role, std::vector<std::string> keys = {}) {
    capabilityKeys["o1"] = std::move(keys);
    setContext(context(talvaris::testing::testOrganization("o1"), role));
    (void)container.read(workOrderControllerProvider);
    // The read above brings the controller into being; running the loop lets its loading finish,
    // so a test can look at the orders right after this call.
    loop.runUntilIdle();
  }
  std::shared_ptr<WorkOrderController> controller() {
    return container.read(workOrderControllerProvider.notifier());
  }
  // The state as it is now. The loop is not run, so work still under way does not show.
  WorkOrderListState orders() { return container.read(workOrderControllerProvider); }
  // Kept in the order of the state's items, so a test can check sorting and filtering with one
  // comparison.
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const WorkOrder& order : orders().items()) out.push_back(order.id.value());
    return out;
  }
  // Looks at the fake backend, not at the controller's state, and so shows what was really
  // written. An unknown id gives a null Json.
  kit::Json storedRow(const std::string& id) {
    for (const kit::Json& row : backend->rows("work_orders").elements()) {
      if (row["id"] == id) return row;
    }
    return kit::Json();
  }
  // Runs the loop first, so one call both drives an operation and reports on it: "pending" if it
  // is still waiting, an empty string if it succeeded, otherwise the text shown for the error.
  template <class T>
  std::string failureOf(const kit::Future<T>& future) {
    loop.runUntilIdle();
    if (!future.isReady()) return "pending";
    if (!future.hasError()) return "";
    return shownFailure(future.error());
  }
  // Counts from the creation of the world. A test that expects no write compares the number before
  // and after.
  std::size_t patches() { return backend->callsTo("PATCH", "/rest/v1/work_orders").size(); }
};

}  // namespace talvaris::work_orders::testing
