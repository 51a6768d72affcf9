// The access refresh reads the active organization's modules again, and only for that organization; the
// receipt is read again after a change of organization context.
#include "src/modules/commerce/logic/commerce_access_refresh.h"

#include <gtest/gtest.h>

#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/testing/commerce_fakes.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::commerce {
namespace {

// Runs the refresh and the receipt provider in a test container whose commerce source is a fake
// that records its calls. Each test sets an organization context, starts a listener, lets the loop
// run until idle and then counts reads after a trigger. The counts are meaningful only once the
// loop is idle, because the reads are asynchronous.
struct AccessRefreshWorld : talvaris::testing::OrganizationContextTestWorld {
  std::shared_ptr<fakes::FakeOrganizationCommerceSource> commerce;
  AccessRefreshWorld() : AccessRefreshWorld(std::make_shared<fakes::FakeOrganizationCommerceSource>()) {}
  // The base class is built before the members, so the fake arrives as a parameter: the base gets
  // a copy of the pointer for its override, and only then is it moved into `commerce`. Both point
  // to the same object.
  explicit AccessRefreshWorld(std::shared_ptr<fakes::FakeOrganizationCommerceSource> source)
      : OrganizationContextTestWorld({organizationCommerceSourceProvider.overrideWithValue(
            std::static_pointer_cast<OrganizationCommerceSource>(source))}),
        commerce(std::move(source)) {
    // Both organizations are configured, so zero extra reads for org-2 cannot come from a missing
    // configuration.
    configure("org-1", {module("customers", {"commercially_entitled"})});
    configure("org-2", {module("customers", {"commercially_entitled"})});
  }
};

TEST(CommerceAccessRefresh, ReadsTheActiveOrganizationsModulesAgainOnlyForIt) {
  struct Case {
    const char* name;
    const char* organization;
    std::size_t extraReads;
  };
  const std::vector<Case> cases = {{"the active organization", "org-1", 1},
                                   {"another organization", "org-2", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AccessRefreshWorld world;
    world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
    // The listener keeps the provider in use, so an invalidation leads to a new read without
    // anyone asking for the value.
    auto watch = world.container.listen(currentOrganizationModuleResolutionProvider, [](const auto&) {});
    world.loop.runUntilIdle();
    // Taken after the first load has settled, so that load is not counted as an extra read.
    const std::size_t before = world.configurationReads();
    world.container.read(commerceAccessRefreshProvider)(OrganizationId::require(c.organization));
    world.loop.runUntilIdle();
    EXPECT_EQ(world.configurationReads() - before, c.extraReads);
  }
}

TEST(CheckoutReceipt, IsReadAgainAfterAContextChange) {
  AccessRefreshWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  // The receipt provider disposes itself when unused, so this handle must live through both
  // context changes.
  auto watch = world.container.listen(checkoutReceiptProvider(SubscriptionOrderId::require("order-1")),
                                      [](const auto&) {});
  world.loop.runUntilIdle();
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  world.loop.runUntilIdle();
  // One read under org-1 and one after the switch to org-2, both for the same order.
  EXPECT_EQ(world.commerce->callsTo("receipt").size(), 2u);
  EXPECT_EQ(world.commerce->callsTo("receipt").back().params["orderId"], kit::Json("order-1"));
}

}  // namespace
}  // namespace talvaris::commerce
