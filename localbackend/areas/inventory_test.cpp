// The inventory demo data through the application's controllers: the demo organization's parts,
// categories, suppliers, movements and offered catalogue load, and the strict readers accept every row.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/inventory/logic/global_inventory_parts.h"
#include "src/modules/inventory/logic/inventory_category_controller.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/logic/stock_movement_controller.h"
#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {
namespace {

// Runs the whole path from seeded tables through the calls to the controllers' state, so a row
// that a reader rejects shows up as a wrong phase or count.
TEST(InventoryArea, TheDemoOrganizationsInventoryLoadsThroughTheControllers) {
  talvaris::testing::OrganizationContextTestWorld world;
  // Without this flag, an inventory area missing from localAreas() would only show later as
  // confusing load failures.
  bool found = false;
  for (LocalArea& area : localAreas()) {
    // The inventory seed writes no users or memberships, yet its calls check membership, so the
    // accounts area is needed too.
    if (area.name != "accounts" && area.name != "inventory") continue;
    found = found || area.name == "inventory";
    area.seed(*world.backend);
    area.install(*world.backend);
  }
  ASSERT_TRUE(found);
  // The organization's calls answer its members only: sign in as the demo owner on the wire.
  localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");
  world.setContext(world.context(talvaris::testing::testOrganization(demo::kOrganizationId), "owner"));
  // The five handles are kept until the end of the test, so the providers are still listened to
  // when their state is read.
  auto parts = world.container.listen(inventory::inventoryControllerProvider, [] {});
  auto categories = world.container.listen(inventory::inventoryCategoryControllerProvider, [] {});
  auto suppliers = world.container.listen(inventory::supplierControllerProvider, [] {});
  auto movements = world.container.listen(inventory::stockMovementControllerProvider, [] {});
  auto catalogue = world.container.listen(inventory::activeGlobalInventoryPartsProvider, [] {});
  // The loads finish only as the loop runs. Reading the states before this would see them
  // incomplete.
  world.loop.runUntilIdle();

  const kit::ListLoad<inventory::Part> partState =
      world.container.read(inventory::inventoryControllerProvider);
  EXPECT_EQ(partState.phase, kit::LoadPhase::ready);
  EXPECT_EQ(partState.items().size(), 40u);
  EXPECT_EQ(world.container.read(inventory::inventoryCategoryControllerProvider).items().size(), 8u);
  EXPECT_EQ(world.container.read(inventory::supplierControllerProvider).items().size(), 5u);
  const kit::ListLoad<inventory::StockMovement> movementState =
      world.container.read(inventory::stockMovementControllerProvider);
  EXPECT_EQ(movementState.phase, kit::LoadPhase::ready);
  // Forty opening balances plus a receipt and an issue for each of ten parts: 40 + 2 * 10.
  EXPECT_EQ(movementState.items().size(), 60u);
  const auto& offered = world.container.read(inventory::activeGlobalInventoryPartsProvider);
  // Stops the test here on failure, because requireValue() below needs a value.
  ASSERT_TRUE(offered.hasValue());
  EXPECT_EQ(offered.requireValue().size(), 8u);
  // Every part's stock is the sum of its movements.
  for (const inventory::Part& part : partState.items()) {
    std::int64_t sum = 0;
    for (const inventory::StockMovement& movement : movementState.items()) {
      if (movement.partId == part.id) sum += movement.quantityChange;
    }
    EXPECT_EQ(sum, part.currentStock) << part.name;
  }
  auto inventory = world.container.read(inventory::inventoryControllerProvider.notifier());
  // Only two of the eight catalogue entries have a local copy, so this relies on the first one
  // offered being among them.
  EXPECT_TRUE(inventory->localPartForGlobalPart(offered.requireValue()[0].id).has_value());
}

TEST(InventoryArea, TheCallsRefuseWhomTheyMust) {
  const kit::Json organization{{"organization_id_input", demo::kOrganizationId}};
  // Each entry gives a label, the caller, the call, its parameters and the expected error code,
  // with "none" for success. The last two differ only in the caller, which shows that the refusal
  // comes from membership and not from the parameters.
  expectCalls({
      {"suppliers: a portal member", "portal", "get_active_global_inventory_suppliers_for_organization",
       organization, "42501"},
      {"parts: a stranger", "stranger", "get_active_global_inventory_parts_for_organization", organization,
       "42501"},
      {"movements: the operator, a member of none", "operator",
       "get_inventory_stock_movements_for_organization", organization, "42501"},
      {"movements: the member", "member", "get_inventory_stock_movements_for_organization", organization,
       "none"},
  });
}

}  // namespace
}  // namespace talvaris::localbackend
