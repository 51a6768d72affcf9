// The inventory module's constants and their place in a composition.
#include "src/modules/inventory/logic/inventory_definitions.h"

#include <gtest/gtest.h>

#include "src/platform/platform_composition.h"

namespace talvaris::inventory {
namespace {

TEST(InventoryModule, DefinitionNavigationAndExtension) {
  EXPECT_EQ(inventoryModuleKey().value(), "inventory");
  EXPECT_EQ(inventoryModule()->displayNameKey(), "moduleInventoryName");
  EXPECT_TRUE(inventoryModule()->preferenceWritable());
  EXPECT_TRUE(inventoryModule()->dependencies().empty());
  EXPECT_EQ(inventoryModule()->optionalIntegrationKeys().items(),
            (std::vector<ModuleKey>{ModuleKey("machine_service_work_orders"), ModuleKey("costs")}));
  const ModuleNavigationItem& item = inventoryPrimaryNavigationItem();
  EXPECT_EQ(item.key().value(), "inventory_primary");
  EXPECT_EQ(item.targetKey(), "inventory.home");
  EXPECT_EQ(item.iconKey(), "inventory");
  EXPECT_EQ(item.sectionKey(), "resources");
  EXPECT_EQ(item.sortOrder(), 500);
  // An optional integration that is not registered does not keep the module out of a composition.
  auto composition = PlatformComposition::fromExtensions({inventoryExtension()});
  ASSERT_NE(composition, nullptr);
}

}  // namespace
}  // namespace talvaris::inventory
