// The work-order screens' service requests: the compatibility value, the load per snapshot and view
// right, and failures published as failures.
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "src/modules/work_orders/testing/work_order_test_support.h"

namespace talvaris::work_orders {
namespace {

using testing::WorkOrdersWorld;

// Checks the conversion and lookup helpers on hand-made models, then drives the provider through a
// fake world with its own event loop. Loads advance only when that loop runs, so the tests can
// look at the state before and after completion. The store's `fail` and `hold` switches choose
// between an answer, an error and a pending read.
TEST(WorkOrderServiceRequest, CompatibilityValueNeedsCustomerAndDevice) {
  struct Case {
    const char* name;
    std::optional<std::string> customer;
    std::optional<std::string> device;
    std::optional<ServiceRequest> expected;
  };
  // The conversion itself does no trimming, so the first and second rows rely on the model's ids
  // being normalized before it sees them: " c-1 " arrives as c-1, and a device of two spaces
  // arrives as no device.
  const std::vector<Case> cases = {
      {"both, trimmed", " c-1 ", "d-1 ",
       ServiceRequest{ServiceRequestId::require("r-1"), CustomerId::require("c-1"), DeviceId::require("d-1"),
                      "Zgłoszenie r-1"}},
      {"blank device", "c-1", "  ", std::nullopt},
      {"no device", "c-1", std::nullopt, std::nullopt},
      {"no customer", std::nullopt, "d-1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compatibilityServiceRequestFromReadModel(
                  service_requests::testing::makeServiceRequest("r-1", "o1", c.customer, c.device)),
              c.expected);
  }
  const std::vector<service_requests::ServiceRequestReadModel> loaded = {
      service_requests::testing::makeServiceRequest("r-1", "o1", "c-1", "d-1")};
  EXPECT_TRUE(workOrderRequestFor(loaded, ServiceRequestId::require("r-1")).has_value());
  // The list holds only r-1, so r-9 runs through the whole loop and falls out as none.
  EXPECT_FALSE(workOrderRequestFor(loaded, ServiceRequestId::require("r-9")).has_value());
  EXPECT_FALSE(workOrderRequestFor(loaded, std::nullopt).has_value());
}

TEST(WorkOrderServiceRequest, LoadsPerRightAndPublishesFailures) {
  struct Case {
    const char* name;
    const char* role;
    std::vector<std::string> keys;
    bool storeFails;
    kit::LoadPhase status;
    std::size_t count;
  };
  // Rows two and three differ only in the view capability, which isolates its effect for a member;
  // the owner rows pass no keys at all. A failed read must end in `failure`, not in `ready` with
  // an empty list.
  const std::vector<Case> cases = {
      {"owner", "owner", {}, false, kit::LoadPhase::ready, 3},
      {"member with view", "member", {kWorkOrdersViewCapability}, false, kit::LoadPhase::ready, 3},
      {"member without view", "member", {}, false, kit::LoadPhase::denied, 0},
      {"failed read", "owner", {}, true, kit::LoadPhase::failure, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkOrdersWorld world;
    // Set before the first provider read, since that read is what starts the load.
    if (c.storeFails) world.store->fail = true;
    world.actAs(c.role, c.keys);
    (void)world.container.read(workOrderServiceRequestReadProvider);
    world.loop.runUntilIdle();
    const WorkOrderServiceRequestsState state = world.container.read(workOrderServiceRequestReadProvider);
    EXPECT_EQ(state.phase, c.status);
    EXPECT_EQ(state.items().size(), c.count);
  }
}

TEST(WorkOrderServiceRequest, AnOrganizationChangeEmptiesTheListAtOnce) {
  WorkOrdersWorld world;
  world.actAs("owner");
  (void)world.container.read(workOrderServiceRequestReadProvider);
  world.loop.runUntilIdle();
  // Holding the store keeps the second organization's read pending, so the state seen next cannot
  // come from a finished load.
  world.store->hold = true;
  world.setContext(world.context(talvaris::testing::testOrganization("o2"), "owner"));
  // Read without running the loop first: the old organization's items must already be gone while
  // the phase is still `loading`.
  const WorkOrderServiceRequestsState switching = world.container.read(workOrderServiceRequestReadProvider);
  EXPECT_TRUE(switching.items().empty());
  EXPECT_EQ(switching.phase, kit::LoadPhase::loading);
  world.store->releaseAll();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.container.read(workOrderServiceRequestReadProvider).phase, kit::LoadPhase::ready);
}

}  // namespace
}  // namespace talvaris::work_orders
